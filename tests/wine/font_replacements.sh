#!/usr/bin/env bash
# Gives the Wine prefix of the environment (WINEPREFIX and the rest already exported) the
# Traditional Chinese face of a Taiwan or Hong Kong system: the program asks for 新細明體
# (PMingLiU), which a prefix lacks; the Ming face of fonts-arphic-uming stands in.
# Usage: font_replacements.sh WORK_DIR      (the .reg file is written there)
# The names are not ASCII, so they go through a UTF-16 .reg file rather than the command line.
set -uo pipefail

work=$1
reg=$work/font-replacements.reg
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"新細明體"="AR PL UMing TW"' '"PMingLiU"="AR PL UMing TW"' |
    iconv -f UTF-8 -t UTF-16 >"$reg" || exit 1
windows_reg=Z:$(realpath -m "$reg" | sed 's|/|\\|g')
timeout 60 wine regedit /S "$windows_reg" >"$work/font-replacements.log" 2>&1 </dev/null ||
    { cat "$work/font-replacements.log" >&2; exit 1; }
