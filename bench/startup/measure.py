#!/usr/bin/python3
"""Start-up of the program against a bare Qt Widgets window (one label), in
one run, on one Xvfb server started with -noreset (no window manager, a
private session D-Bus):

  - time from launch to the first painted frame: the clock starts just
    before the process is spawned and stops when the screen shows the
    window's own colour at a point of its client area that no control
    covers, polled pixel by pixel through libX11;
  - processor time to that frame of the whole process, threads that have
    already ended included, from the process's CPU-time clock
    (clock_getcpuclockid) read as soon as the frame shows (less disturbed by
    other load than the wall-clock time);
  - peak resident memory, from /usr/bin/time -f %M, each program asked to
    close (WM_DELETE_WINDOW) once its first frame is up;
  - processor time used while idle, from /proc/PID/stat, over 3 seconds
    once the caret has stopped blinking (10 s after the last input).

The two programs alternate run by run, after one warm-up run each; medians
are compared.

    measure.py --program build/chargeur-accus --bare build/bench/startup/bare-window
               [--runs N] [--summary FILE]
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "desktop")
)
from desktop import PATIENCE, Desktop, Failure, wait_until  # noqa: E402

GOAL = 1.05
# Both windows stand with their top-left client corner at (971, 163), no
# window manager drawing a frame. The probe lies below the pictures of the
# program and away from the label's text of the bare window.
PROBE = (971 + 430, 163 + 470)
PROGRAM_COLOUR = (0xC0, 0xDC, 0xC0)
CARET_REST_SECONDS = 10
IDLE_SECONDS = 3.0


class _Timespec(ctypes.Structure):
    _fields_ = [("tv_sec", ctypes.c_long), ("tv_nsec", ctypes.c_long)]


_libc = ctypes.CDLL("libc.so.6", use_errno=True)


class Runner:
    def __init__(self, desktop, work):
        self.desktop = desktop
        self.work = work
        self.x = desktop.x
        # -br: the root is black, and shows again where a window has gone.
        self.background = self.x.pixel(*PROBE)

    def wait_background(self):
        wait_until(
            "the probe to show the root's background again",
            lambda: self.x.pixel(*PROBE) == self.background,
            interval=0.005,
        )

    def spawn(self, argv, timed):
        env = dict(self.desktop.env, QT_QPA_PLATFORM="xcb")
        memory = os.path.join(self.work, "rss.txt")
        if timed:
            argv = ["/usr/bin/time", "-f", "%M", "-o", memory] + argv
        start = time.perf_counter()
        process = subprocess.Popen(
            argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        return start, process, memory

    def first_frame(self, start, process, colour):
        """Seconds from `start` until the probe shows `colour`."""
        deadline = start + 20
        while True:
            now = time.perf_counter()
            if self.x.pixel(*PROBE) == colour:
                return now - start
            if process.poll() is not None:
                raise Failure(f"the program ended ({process.returncode}) before its first frame")
            if now > deadline:
                raise Failure(f"no frame with #{bytes(colour).hex()} at {PROBE} within 20 s")
            time.sleep(0.0002)

    @staticmethod
    def program_pid(process, timed):
        if not timed:
            return process.pid
        # /usr/bin/time's only child.
        with open(f"/proc/{process.pid}/task/{process.pid}/children") as f:
            return int(f.read().split()[0])

    @staticmethod
    def cpu_seconds(pid):
        """The processor time of the whole process: every thread, ended ones
        included (the per-thread counters under /proc/PID/task lose a thread
        once it has ended)."""
        clock = ctypes.c_int()
        if _libc.clock_getcpuclockid(pid, ctypes.byref(clock)) != 0:
            raise Failure(f"no processor-time clock for process {pid}")
        now = _Timespec()
        if _libc.clock_gettime(clock, ctypes.byref(now)) != 0:
            raise Failure(f"cannot read the processor time of process {pid}")
        return now.tv_sec + now.tv_nsec / 1e9

    def window_of(self, title):
        return wait_until(
            f"the window {title!r}", lambda: self.desktop.windows_named(f"^{title}$")
        )[0]

    def close(self, process, title):
        self.x.ask_to_close(self.window_of(title))
        try:
            code = process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise Failure(f"{title} did not close when asked")
        if code != 0:
            raise Failure(f"{title} ended with exit code {code}")

    def once(self, argv, title, colour):
        """One timed run: (seconds to first frame, processor seconds by
        then, peak RSS in KiB)."""
        self.wait_background()
        start, process, memory = self.spawn(argv, timed=True)
        try:
            seconds = self.first_frame(start, process, colour)
            cpu = self.cpu_seconds(self.program_pid(process, timed=True))
        except BaseException:
            process.kill()
            process.wait()
            raise
        self.close(process, title)
        with open(memory) as f:
            peak = int(f.read().split()[-1])
        return seconds, cpu, peak

    def settled_colour(self, argv, title):
        """Warm-up: the colour the probe settles on once the window is up."""
        self.wait_background()
        _, process, _ = self.spawn(argv, timed=False)
        self.window_of(title)
        colour = wait_until(
            "the window to paint the probe",
            lambda: self.x.pixel(*PROBE) != self.background and self.x.pixel(*PROBE),
            interval=0.005,
        )
        self.close(process, title)
        return colour

    def idle(self, argv, title, colour):
        """Processor time, in clock ticks, used over IDLE_SECONDS once up."""
        self.wait_background()
        start, process, _ = self.spawn(argv, timed=False)
        self.first_frame(start, process, colour)
        self.window_of(title)
        # Idle means no input for a while: the entry's caret blinks for ten
        # seconds after the last input, as GTK's does, then rests.
        time.sleep(CARET_REST_SECONDS + 0.5)

        def ticks():
            with open(f"/proc/{process.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])  # utime + stime

        before = ticks()
        time.sleep(IDLE_SECONDS)
        used = ticks() - before
        self.close(process, title)
        return used


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--summary")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="startup-bench-")
    tick_ms = 1000 / os.sysconf("SC_CLK_TCK")
    subjects = {
        "chargeur-accus": ([args.program], "DerodErovi_1Devuzi_ZurorivIrodedor"),
        "bare window": ([args.bare], "bare-window"),
    }
    with Desktop(window_manager=False, work=work, extra_server_args=["-noreset", "-br"]) as desktop:
        runner = Runner(desktop, work)
        colours = {
            name: runner.settled_colour(argv, title) for name, (argv, title) in subjects.items()
        }
        if colours["chargeur-accus"] != PROGRAM_COLOUR:
            raise Failure(
                f"chargeur-accus shows #{bytes(colours['chargeur-accus']).hex()} "
                f"at {PROBE}, not its window colour"
            )
        times = {name: [] for name in subjects}
        cpus = {name: [] for name in subjects}
        peaks = {name: [] for name in subjects}
        for _ in range(args.runs):
            for name, (argv, title) in subjects.items():
                seconds, cpu, peak = runner.once(argv, title, colours[name])
                times[name].append(seconds)
                cpus[name].append(cpu)
                peaks[name].append(peak)
        idle = {
            name: runner.idle(argv, title, colours[name])
            for name, (argv, title) in subjects.items()
        }

    print(f"{args.runs} runs each, alternating, on one Xvfb (-noreset), no window manager")
    for name in subjects:
        t = sorted(times[name])
        print(
            f"  {name:15} first frame: median {1000 * statistics.median(t):6.1f} ms "
            f"(min {1000 * t[0]:.1f}, max {1000 * t[-1]:.1f})   "
            f"processor time by then: median {1000 * statistics.median(cpus[name]):5.1f} ms   "
            f"peak RSS: median {statistics.median(peaks[name]) / 1024:6.1f} MiB "
            f"(min {min(peaks[name]) / 1024:.1f}, max {max(peaks[name]) / 1024:.1f})"
        )
    for name in subjects:
        print(
            f"  {name:15} processor time while idle for {IDLE_SECONDS:g} s: "
            f"{idle[name] * tick_ms:.0f} ms"
        )

    frame = statistics.median(times["chargeur-accus"]) / statistics.median(times["bare window"])
    cpu = statistics.median(cpus["chargeur-accus"]) / statistics.median(cpus["bare window"])
    memory = statistics.median(peaks["chargeur-accus"]) / statistics.median(peaks["bare window"])
    for what, ratio in (
        ("first frame", frame),
        ("processor time to first frame", cpu),
        ("peak memory", memory),
    ):
        verdict = "within" if ratio <= GOAL else "beyond"
        print(f"  {what}: {verdict} the goal of {GOAL:g}x the bare window")
    busy = idle["chargeur-accus"] > 1
    if busy:
        print(
            f"  chargeur-accus is not idle: {idle['chargeur-accus'] * tick_ms:.0f} ms "
            f"of processor time in {IDLE_SECONDS:g} s without input"
        )

    lines = [
        f"start-up to first frame, chargeur-accus over bare window: {frame:.2f}x",
        f"start-up processor time to first frame, chargeur-accus over bare window: {cpu:.2f}x",
        f"start-up peak memory, chargeur-accus over bare window: {memory:.2f}x",
    ]
    if args.summary:
        with open(args.summary, "a") as f:
            f.write("".join(line + "\n" for line in lines))
    print("\n".join(lines))
    return 1 if busy else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        sys.exit(f"startup bench: {failure}")
