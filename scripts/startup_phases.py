#!/usr/bin/env python3
"""Cuts the message trace of scripts/trace-startup.sh into the phases of each start.

Reads a Wine debug log taken with WINEDEBUG=+timestamp,+pid,+process,+message (the
prefix's SpyInclude limiting the messages traced) while korvelle_startup_bench started
korvelle.exe and the skeleton in turn, and prints, for each program, the median of each
phase over the starts after the warm-up ones, in milliseconds.

Usage: startup_phases.py LOG WARM_UP_STARTS
"""
import re
import statistics
import sys

LINE = re.compile(r"^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:trace:(\w+):(\w+)\s*(.*)$")
# spy_enter_message (0x1234) L"{Class}" [0081] WM_NCCREATE sent from self ...
SPY = re.compile(r'\((0x[0-9a-f]+)\)\s+L"(.*?)"\s+\[([0-9a-f]{4})\]\s+(\w+)')
CREATE = re.compile(r'CreateProcessInternalW app L"[^"]*\\([^"\\]+)"', re.IGNORECASE)

PHASES = {
    "korvelle.exe": [
        ("process start to its first window", "start", "first_window"),
        ("the application window, shown", "first_window", "main_window"),
        ("the main window made", "main_window", "first_child"),
        ("its controls made", "first_child", "last_child"),
        ("FormCreate (recovery, identification, backup check)", "last_child", "show"),
        ("ShowWindow to the first activation", "show", "activate"),
        ("the first activation (focus, input method)", "activate", "activated"),
        ("the frame and the controls' erase", "activated", "shown"),
        ("the controls' first paint", "shown", "painted"),
        ("total, start to the last paint", "start", "painted"),
    ],
    "korvelle_skeleton_window.exe": [
        ("process start to its window", "start", "first_window"),
        ("its window made", "first_window", "first_child"),
        ("its child windows made", "first_child", "last_child"),
        ("ShowWindow to the first activation", "show", "activate"),
        ("the first activation (focus, input method)", "activate", "activated"),
        ("the frame's erase", "activated", "shown"),
        ("the children's first paint (with their erase)", "shown", "painted"),
        ("total, start to the last paint", "start", "painted"),
    ],
}
# The trace cuts class names after 13 characters.
MAIN_CLASSES = {"TForm1", "KorvelleEmpty"}
TOP_CLASSES = MAIN_CLASSES | {"TApplication"}
SYSTEM_CLASSES = {"IME", "OleMainThread", "#32769", "Message"}


def main():
    log, warm_up = sys.argv[1], int(sys.argv[2])
    starts = {}  # pid -> {"exe":, "marks": {}, "classes": {hwnd: class}}
    pending = []  # programs started, waiting for their first line
    order = []
    with open(log, errors="replace") as lines:
        for line in lines:
            match = LINE.match(line)
            if not match:
                continue
            stamp, pid, channel, function, rest = match.groups()
            ms = float(stamp) * 1000.0
            if channel == "process":
                created = CREATE.search(line)
                if created:
                    pending.append((created.group(1).lower(), ms))
                continue
            if channel != "message" or not function.startswith("spy_"):
                continue
            spy = SPY.search(rest)
            if not spy:
                continue
            if pid not in starts:
                if not pending:
                    continue
                # The bench starts one program at a time: the last one started.
                exe, started = pending[-1]
                pending.clear()
                starts[pid] = {"exe": exe, "marks": {"start": started}, "classes": {}}
                order.append(pid)
            note(starts[pid], ms, function == "spy_enter_message", *spy.groups())
    for exe, phases in PHASES.items():
        runs = [starts[p] for p in order if starts[p]["exe"] == exe][warm_up:]
        runs = [r for r in runs if all(k in r["marks"] for _, a, b in phases for k in (a, b))]
        print(f"{exe}: {len(runs)} starts (median ms)")
        for label, begin, end in phases:
            values = [r["marks"][end] - r["marks"][begin] for r in runs]
            if values:
                print(f"  {label:<52} {statistics.median(values):6.1f}")


def note(start, ms, entering, hwnd, text, _number, name):
    classes, marks = start["classes"], start["marks"]
    if text.startswith("{") and text.endswith("}") and hwnd not in classes:
        classes[hwnd] = text[1:-1]
    kind = classes.get(hwnd, "")
    if kind in SYSTEM_CLASSES:
        return
    top = kind in TOP_CLASSES

    def first(key):
        marks.setdefault(key, ms)

    def last(key):
        marks[key] = ms

    if name == "WM_NCCREATE" and entering:
        if top:
            first("first_window")
            if kind in MAIN_CLASSES:
                first("main_window")
        else:
            first("first_child")
    elif name == "WM_SHOWWINDOW" and not entering and not top and "show" not in marks:
        last("last_child")
    elif name == "WM_SHOWWINDOW" and entering and kind in MAIN_CLASSES:
        first("show")
    elif name == "WM_ACTIVATE" and kind in MAIN_CLASSES and "show" in marks:
        first("activate" if entering else "activated")
    elif name == "WM_WINDOWPOSCHANGED" and not entering and kind in MAIN_CLASSES and "activated" in marks:
        first("shown")
    elif name == "WM_PAINT" and not entering and not top and "shown" in marks:
        last("painted")


if __name__ == "__main__":
    main()
