#!/usr/bin/python3
"""Runs Orca as a screen reader of one test desktop only:

    orca_alone.py /usr/bin/orca ARGUMENTS...

Orca refuses to start while any process named "orca" of the same user runs
(on any desktop: a test run beside this one, or the user's own screen
reader), names itself "orca", and `orca --replace` ends every process of that
name. Here Orca's own script runs unchanged but for those two steps, so that
this Orca neither sees the others nor is seen by them: it keeps the name of
the interpreter. What Orca reads and speaks is untouched.
"""

import sys

script = sys.argv[1]
sys.argv = [script] + sys.argv[2:]
with open(script, encoding="utf-8") as source:
    code = compile(source.read(), script, "exec")
orca = {"__name__": "orca_alone", "__file__": script}
exec(code, orca)  # defines Orca's start-up, runs nothing yet
orca["otherOrcas"] = lambda: []
orca["setProcessName"] = lambda name: False
sys.exit(orca["main"]())
