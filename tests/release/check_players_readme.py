#!/usr/bin/env python3
"""The players' README.txt, as a player opens it in Notepad:

    check_players_readme.py SOURCE_DIR [RELEASE_README_TXT]

The text scripts/players_readme.py makes from README.md must be plain text (no Markdown
marks), Simplified Chinese first, then Traditional, then English, with lines of at most 100
columns (a Chinese character takes two), the refusal of StarCraft: Remastered in every
language, and every paragraph of README.md's players' part in it, word for word, in its
language's part. Given a release's README.txt, that file must be the same text as UTF-8 with
a BOM and CRLF line ends.
"""

import os
import re
import subprocess
import sys
import unicodedata

failures = []


def fail(message):
    failures.append(message)
    print(f"check_players_readme: {message}", file=sys.stderr)


def columns(line):
    return sum(
        0 if unicodedata.combining(c) else 2 if unicodedata.east_asian_width(c) in "WFA" else 1
        for c in line
    )


def squeezed(text):
    """Text without white space, for comparing wrapped with unwrapped words."""
    return re.sub(r"\s+", "", text)


def markdown_words(lines):
    """Markdown lines -> their words, as plain text shows them."""
    text = "\n".join(lines)
    text = re.sub(r"\[([^\]]+)\]\(#[^)]*\)", r"\1", text)
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1(\2)", text)
    text = re.sub(r"^#+\s*", "", text, flags=re.M)
    return squeezed(text.replace("**", "").replace("`", ""))


def readme_blocks(readme):
    """README.md's players' part -> [(language, [lines])], one entry per marked block."""
    blocks = []
    current = None
    for line in readme.split("\n"):
        mark = re.match(r"^<!-- players: (\S+) -->$", line.strip())
        if mark:
            if mark.group(1) == "end":
                return blocks
            current = None if mark.group(1) == "skip" else (mark.group(1), [])
            if current:
                blocks.append(current)
        elif current:
            current[1].append(line)
    fail("README.md has no <!-- players: end --> mark")
    return blocks


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    source = argv[1]
    with open(os.path.join(source, "README.md"), encoding="utf-8") as file:
        readme = file.read()
    made = subprocess.run(
        [sys.executable, os.path.join(source, "scripts", "players_readme.py"),
         os.path.join(source, "README.md"), "0.0.0-check"],
        capture_output=True)
    if made.returncode != 0:
        fail(f"players_readme.py failed: {made.stderr.decode('utf-8', 'replace').strip()}")
        return 1
    text = made.stdout.decode("utf-8")
    lines = text.split("\n")

    # Plain text: no Markdown mark a player would see in Notepad.
    marks = [("**", "bold"), ("`", "code"), ("](", "a link"), ("![", "a picture"),
             ("<!--", "a comment"), ("-->", "a comment")]
    for number, line in enumerate(lines, 1):
        for mark, what in marks:
            if mark in line:
                fail(f"line {number} holds Markdown ({what}, {mark}): {line}")
        if re.match(r"^\s*(#|\||```|>)", line):
            fail(f"line {number} starts with a Markdown mark: {line}")
        if columns(line) > 100:
            fail(f"line {number} is {columns(line)} columns wide: {line}")
        if line != line.rstrip() or "\t" in line:
            fail(f"line {number} has trailing white space or a tab")

    # The three parts, in this order, each found by its banner line.
    banners = {"zh-Hans": "简体中文", "zh-Hant": "繁體中文", "en": "English"}
    at = {}
    for language, banner in banners.items():
        found = [i for i, line in enumerate(lines) if line == banner]
        if len(found) != 1:
            fail(f"{len(found)} banner lines \"{banner}\", expected one")
            return 1
        at[language] = found[0]
    order = sorted(at, key=at.get)
    if order != ["zh-Hans", "zh-Hant", "en"]:
        fail(f"the parts come in the order {order}")
        return 1
    parts = {
        "zh-Hans": "\n".join(lines[at["zh-Hans"]:at["zh-Hant"]]),
        "zh-Hant": "\n".join(lines[at["zh-Hant"]:at["en"]]),
        "en": "\n".join(lines[at["en"]:]),
    }
    # The index at the top names the banners' lines.
    index = re.findall(r"\d+", lines[2]) if len(lines) > 2 else []
    if index != [str(at[language] + 1) for language in ("zh-Hans", "zh-Hant", "en")]:
        fail(f"the index line \"{lines[2] if len(lines) > 2 else ''}\" does not name the "
             f"parts' lines {[at[language] + 1 for language in at]}")

    # What the window says of StarCraft: Remastered, in each language.
    for language, words in (("zh-Hans", ["重制版", "从不转换"]), ("zh-Hant", ["重製版", "從不轉換"]),
                            ("en", ["Remastered", "never converted"])):
        for word in words:
            if word not in parts[language]:
                fail(f"the {language} part does not say \"{word}\" (StarCraft: Remastered)")

    # No drift: every block of README.md's players' part is there, word for word.
    for language, block in readme_blocks(readme):
        for paragraph in re.split(r"\n\s*\n", "\n".join(block)):
            words = markdown_words(paragraph.split("\n"))
            if words and words not in squeezed(parts.get(language, "")):
                fail(f"the {language} part lacks README.md's paragraph: {paragraph.strip()[:80]}")

    if len(argv) == 3:
        with open(argv[2], "rb") as file:
            shipped = file.read()
        title = re.match(rb"\xef\xbb\xbfKorvelle ([0-9A-Za-z.-]+)\r\n", shipped)
        if not title:
            fail(f"{argv[2]} does not start with a BOM and \"Korvelle VERSION\"")
        else:
            again = subprocess.run(
                [sys.executable, os.path.join(source, "scripts", "players_readme.py"),
                 os.path.join(source, "README.md"), title.group(1).decode(), "--release"],
                capture_output=True)
            if again.returncode != 0 or again.stdout != shipped:
                fail(f"{argv[2]} is not the players' part of README.md as UTF-8 with a BOM and "
                     "CRLF line ends")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
