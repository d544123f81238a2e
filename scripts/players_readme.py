#!/usr/bin/env python3
"""Writes the release's README.txt from the players' part of README.md.

    players_readme.py README.md VERSION            plain text on standard output
    players_readme.py README.md VERSION --release  as UTF-8 with a BOM and CRLF line ends,
                                                   which Windows 7's Notepad reads

The players' part is marked in README.md: each "<!-- players: LANG -->" (zh-Hans, zh-Hant,
en) starts a block in that language, "<!-- players: skip -->" a stretch for the web page only
(pictures, links to other sections), "<!-- players: end -->" ends the part. The text gathers
every language's blocks in the order Simplified Chinese, Traditional Chinese, English, with
no Markdown marks left (headings underlined, code and emphasis plain, links as their words),
and every paragraph wrapped to at most 100 columns (a Chinese character takes two).
Markdown it cannot turn into plain text (a picture, a table, a code block inside the
players' part) stops it with an error rather than reaching a player half-converted.
"""

import re
import sys
import unicodedata

WIDTH = 100
LANGUAGES = ("zh-Hans", "zh-Hant", "en")
BANNERS = {"zh-Hans": "简体中文", "zh-Hant": "繁體中文", "en": "English"}
MARK = re.compile(r"^<!-- players: (zh-Hans|zh-Hant|en|skip|end) -->$")

# No line starts with these (closing punctuation) or ends with those (opening punctuation).
NO_START = set("，。、；：！？）」』”’》〉】…—,.;:!?)]}%·")
NO_END = set("（「『“‘《〈【([{")


class Unsupported(Exception):
    pass


def char_columns(c):
    if unicodedata.combining(c):
        return 0
    # Ambiguous-width characters (“ ” … —) are wide in a Chinese font.
    return 2 if unicodedata.east_asian_width(c) in ("W", "F", "A") else 1


def columns(text):
    return sum(char_columns(c) for c in text)


def is_wide(c):
    return char_columns(c) == 2


def players_blocks(lines):
    """README lines -> {language: [lines]}, the blocks of each language in README order."""
    blocks = {language: [] for language in LANGUAGES}
    current = None
    ended = False
    for number, line in enumerate(lines, 1):
        mark = MARK.match(line.strip())
        if mark:
            kind = mark.group(1)
            if kind == "end":
                ended = True
                break
            current = None if kind == "skip" else kind
            if current:
                blocks[current].append("")  # a block starts a paragraph of its own
            continue
        if line.lstrip().startswith("<!-- players"):
            raise Unsupported(f"line {number}: an unknown mark: {line.strip()}")
        if current:
            blocks[current].append(line)
    if not ended:
        raise Unsupported("README.md has no <!-- players: end --> mark")
    for language in LANGUAGES:
        if not any(line.strip() for line in blocks[language]):
            raise Unsupported(f"README.md's players' part has no {language} block")
    return blocks


def inline(text):
    """One paragraph's Markdown inline marks -> plain text."""
    if "![" in text:
        raise Unsupported(f"a picture in the players' part: {text.strip()[:60]}")

    def link(match):
        words, target = match.group(1), match.group(2)
        return words if target.startswith("#") else f"{words} ({target})"

    text = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", link, text)
    text = re.sub(r"\*\*(.+?)\*\*", r"\1", text)
    text = re.sub(r"`([^`]+)`", r"\1", text)
    if "`" in text or "**" in text or "<!--" in text:
        raise Unsupported(f"Markdown left that plain text cannot show: {text.strip()[:60]}")
    return text


def is_wide_punctuation(c):
    return is_wide(c) and unicodedata.category(c).startswith("P")


def join(parts):
    """Source lines of one paragraph -> one line. A line break between two Chinese characters,
    or next to Chinese punctuation, is no space; between words, or a Chinese character and a
    Latin one, it is one."""
    text = ""
    for part in parts:
        part = part.strip()
        if not part:
            continue
        if text:
            a, b = text[-1], part[0]
            if b == "`" and len(part) > 1:
                b = part[1]
            if a == "`" and len(text) > 1:
                a = text[-2]
            tight = (is_wide(a) and is_wide(b)) or is_wide_punctuation(a) or is_wide_punctuation(b)
            if not tight:
                text += " "
        text += part
    return text


def chunks(text, chinese):
    """(chunk, space_before) pieces between which a line may break: at a space, and in Chinese
    text next to a Chinese character (not before closing or after opening punctuation).
    English text breaks at spaces only, so a quoted Chinese text stays whole."""
    pieces = []
    current = ""
    space = False
    for i, c in enumerate(text):
        if c == " ":
            if current:
                pieces.append((current, space))
                current = ""
            space = True
            continue
        if current:
            a = current[-1]
            if chinese and (is_wide(a) or is_wide(c)) and c not in NO_START and a not in NO_END:
                pieces.append((current, space))
                current = ""
                space = False
        current += c
    if current:
        pieces.append((current, space))
    return pieces


def wrap(text, first_prefix, rest_prefix, chinese):
    lines = []
    line = first_prefix
    bare = True  # nothing but the prefix on the line yet
    for chunk, space in chunks(text, chinese):
        candidate = line + (" " if space and not bare else "") + chunk
        if bare or columns(candidate) <= WIDTH:
            line, bare = candidate, False
            continue
        lines.append(line)
        line, bare = rest_prefix + chunk, False
    lines.append(line)
    for made in lines:
        if columns(made) > WIDTH:
            raise Unsupported(f"a word longer than {WIDTH} columns: {made.strip()[:60]}")
    return lines


LIST_ITEM = re.compile(r"^(\s*)([-*]|\d+\.)\s+(.*)$")
HEADING = re.compile(r"^(#{2,4})\s+(.*?)\s*$")


def render(block_lines, chinese):
    """One language's Markdown lines -> plain-text lines."""
    out = []
    pending = None  # (first prefix, rest prefix, [source lines])

    def flush():
        nonlocal pending
        if pending:
            first, rest, parts = pending
            out.extend(wrap(inline(join(parts)), first, rest, chinese))
            pending = None

    def blank():
        if out and out[-1] != "":
            out.append("")

    for line in block_lines:
        stripped = line.strip()
        if not stripped:
            flush()
            blank()
            continue
        if stripped.startswith(("```", "|", "<")) or line.startswith("    ") and not pending:
            raise Unsupported(f"a code block, table or HTML in the players' part: {stripped[:60]}")
        heading = HEADING.match(line)
        if heading:
            flush()
            blank()
            title = inline(heading.group(2))
            out.append(title)
            out.append(("=" if len(heading.group(1)) == 2 else "-") * columns(title))
            out.append("")
            continue
        item = LIST_ITEM.match(line)
        if item:
            flush()
            indent, marker, rest = item.groups()
            pending = (indent + marker + " ", " " * len(indent + marker + " "), [rest])
            continue
        if pending:
            pending[2].append(line)
        else:
            pending = ("", "", [line])
    flush()
    while out and out[-1] == "":
        out.pop()
    while out and out[0] == "":
        out.pop(0)
    return out


def players_text(readme_text, version):
    blocks = players_blocks(readme_text.split("\n"))
    sections = {
        language: render(blocks[language], language.startswith("zh")) for language in LANGUAGES
    }
    rule = "=" * 78
    head = [f"Korvelle {version}", "", None, ""]  # the index, once the line numbers are known
    body = []
    starts = {}
    for language in LANGUAGES:
        body += [rule, BANNERS[language]]
        starts[language] = len(head) + len(body)  # the banner's line number (1-based)
        body += [rule, ""] + sections[language] + ["", ""]
    head[2] = (
        f"简体中文：第 {starts['zh-Hans']} 行起。繁體中文：第 {starts['zh-Hant']} 行起。"
        f"English: from line {starts['en']}."
    )
    lines = head + body
    while lines and lines[-1] == "":
        lines.pop()
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--release"):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as readme:
        text = readme.read()
    try:
        plain = players_text(text, argv[2])
    except Unsupported as problem:
        print(f"players_readme: {argv[1]}: {problem}", file=sys.stderr)
        return 1
    if len(argv) == 4:
        sys.stdout.buffer.write(b"\xef\xbb\xbf" + plain.replace("\n", "\r\n").encode("utf-8"))
    else:
        sys.stdout.buffer.write(plain.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
