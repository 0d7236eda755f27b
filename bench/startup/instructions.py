#!/usr/bin/python3
"""Instructions from launch to the first painted frame of the program and of
a bare Qt Widgets window, counted by callgrind on one Xvfb server: every
thread of the process, the dynamic linker included. The count stops where
Qt has painted the first frame and handed it to the X server (the end of
QWidgetRepaintManager::paintAndFlush, callgrind's first dump); unlike the
clocks of measure.py it does not move with the machine's load, so that a
change of a few per cent shows.

Besides the whole, the stages both programs go through, each with what it
calls (callgrind's inclusive cost):
  - dynamic linking at start: the libraries loaded and linked before main
    (_dl_start);
  - fontconfig's initialisation: its configuration read (FcInit, on the
    program's warm-up thread or inside Qt's font database);
  - the application object: QApplication's constructor (the X11 platform
    plug-in loaded, the connection, the screens, the keymap);
  - the rest: fonts, widgets, layout and the first paint.

    instructions.py --program build/chargeur-accus --bare build/bench/startup/bare-window
                    [--summary FILE]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "desktop")
)
from desktop import Desktop, Failure, wait_until  # noqa: E402

FIRST_FRAME = "QWidgetRepaintManager::paintAndFlush*"
STAGES = (
    ("dynamic linking at start", r"_dl_start"),
    ("fontconfig's initialisation", r"FcInit"),
    ("the application object", r"QApplication::QApplication\(int&, char\*\*, int\)"),
)
# Under callgrind a start-up takes seconds.
TIMEOUT = 120


def count(desktop, argv, work, name):
    """The callgrind profile of `argv` up to its first frame: the file."""
    out = os.path.join(work, f"{name}.callgrind")
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
    command = [
        "valgrind",
        "--tool=callgrind",
        f"--callgrind-out-file={out}",
        f"--dump-after={FIRST_FRAME}",
        "--dump-instr=no",
    ] + argv
    with open(os.path.join(work, f"{name}.log"), "w") as log:
        process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    first = out + ".1"

    def dumped():
        if process.poll() is not None:
            raise Failure(
                f"{name} ended ({process.returncode}) before its first frame; "
                f"see {work}/{name}.log"
            )
        return os.path.exists(first)

    def complete():
        with open(first) as profile:
            return "\ntotals:" in profile.read()

    try:
        wait_until(f"{name}'s first frame under callgrind", dumped, timeout=TIMEOUT, interval=0.05)
        # The dump is complete once callgrind has written its totals.
        wait_until(f"callgrind's totals for {name}", complete, timeout=TIMEOUT, interval=0.05)
    finally:
        process.kill()
        process.wait()
    return first


def stages(profile):
    """{stage: instructions} from `profile`, and the whole."""
    text = subprocess.run(
        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    inclusive = {}
    total = None
    for line in text.splitlines():
        match = re.match(r"\s*([\d,]+)\s+\([^)]*\)\s+(.*)$", line)
        if not match:
            continue
        value = int(match.group(1).replace(",", ""))
        if match.group(2).startswith("PROGRAM TOTALS"):
            total = value
        inclusive.setdefault(match.group(2), value)
    if total is None:
        raise Failure(f"no totals in {profile}")
    found = {}
    for stage, pattern in STAGES:
        named = [
            value
            for function, value in inclusive.items()
            if re.search(r"(^|[ :])" + pattern + r"( \[|$)", function)
        ]
        if not named:
            raise Failure(f"{profile}: no function for the stage {stage!r} ({pattern})")
        found[stage] = max(named)
    found["the rest"] = total - sum(found.values())
    return total, found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--summary")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="startup-instructions-")
    subjects = {"chargeur-accus": [args.program], "bare window": [args.bare]}
    with Desktop(window_manager=False, work=work, extra_server_args=["-noreset"]) as desktop:
        profiles = {
            name: count(desktop, argv, work, name.replace(" ", "-"))
            for name, argv in subjects.items()
        }
    results = {name: stages(profile) for name, profile in profiles.items()}

    print("instructions to the first frame (callgrind, every thread), millions:")
    print(f"  {'':30}{'chargeur-accus':>16}{'bare window':>14}")
    program_total, program_stages = results["chargeur-accus"]
    bare_total, bare_stages = results["bare window"]
    print(f"  {'in all':30}{program_total / 1e6:16.1f}{bare_total / 1e6:14.1f}")
    for stage in program_stages:
        print(f"  {stage:30}{program_stages[stage] / 1e6:16.1f}{bare_stages[stage] / 1e6:14.1f}")
    print(f"  (profiles in {work})")

    line = (
        "start-up instructions to first frame, chargeur-accus over bare window: "
        f"{program_total / bare_total:.2f}x"
    )
    if args.summary:
        with open(args.summary, "a") as f:
            f.write(line + "\n")
    print(line)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        sys.exit(f"startup instructions: {failure}")
