#!/usr/bin/env bash
# Font linking in a Wine prefix: the faces Windows' own boxes draw in (message boxes,
# dialogs) lack Chinese glyphs, so they are linked to WenQuanYi Zen Hei, as Windows links
# its UI faces to its Chinese fonts. The faces our own controls name ("MS Sans Serif")
# stay unlinked: they ask for the Chinese character set and draw as they always have. No locale changes: the prefix stays an ordinary one.
# Run with WINEPREFIX (and the rest of the Wine environment) set; the wineserver may run.
set -euo pipefail

key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
link='wqy-zenhei.ttc,WenQuanYi Zen Hei'
for face in 'Tahoma' 'Tahoma Bold' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI'; do
    timeout 60 wine reg add "$key" /v "$face" /t REG_MULTI_SZ /d "$link" /f >/dev/null 2>&1 </dev/null || {
        echo "link_fonts: cannot write $key\\$face in $WINEPREFIX" >&2
        exit 1
    }
done
