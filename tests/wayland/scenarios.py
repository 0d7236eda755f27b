#!/usr/bin/python3
"""The built program in Wayland sessions without an X server, as a person
on Raspberry Pi OS (labwc, of the wlroots family) would use it, under the
headless compositors Debian ships: sway and weston.

    scenarios.py --program build/chargeur-accus --locales DIR --out DIR SCENARIO

  sway        no DISPLAY: the window opens on Qt's Wayland platform, its
              client area 442 x 480 (sway's frame around it), prints
              nothing (and QT_QPA_PLATFORM=xcb, the user's choice, still
              fails for want of an X display); at start and after both
              computations, typed and pressed by keyboard, its client area
              is pixel for pixel the one the same keys give on X11; the
              panels read on the accessibility bus; sway's close request
              ends it with status 0
  sway-errors the error box by keyboard, its text on the accessibility bus,
              Return closes it and the focus is back on the button
  sway-scale2 an output of scale 2: a buffer of twice the size (884 x 960),
              drawn at that size, not blown up
  xwayland    sway with XWayland: the program takes X11 and asks for its
              designed place (971, 163), which sway 1.7 does not honour (it
              centres every floating X11 window); the client area as on X11
  weston      no DISPLAY, no decorations from the compositor: Qt draws the
              frame and the title, inside the designed 442 x 480; the client
              area as on X11; both buttons pressed through the accessibility
              bus (weston's headless back end has no input device a test
              could type on), an error box closed by its OK button
  weston-scale2 an output of scale 2: Qt's frame and the window drawn at
              twice the size

Each scenario leaves its screenshots in OUT/SCENARIO/; an X11 reference of
the same state is taken on a private Xvfb beside it.
"""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "desktop"))
sys.path.insert(0, os.path.join(HERE, "..", "xvfb"))
from desktop import PATIENCE, Desktop, Failure, Rect, end_process, ran_through  # noqa: E402
from desktop import wait_until  # noqa: E402
from reader import ScreenReader  # noqa: E402
from wayland import Shot, Sway, Weston  # noqa: E402

from pictures import (  # noqa: E402
    check_buffers,
    check_outer_size,
    check_qt_frame,
    check_sharp,
    green_corner,
    wait_same,
)
from program import (  # noqa: E402
    CAPTION,
    CONTROLS_AREA,
    EDIT1,
    FIRST,
    KEYS,
    OUTER,
    SECOND,
    TITLE,
    button_named_after,
    drive,
    entry,
    expect_panels,
    main_window,
    showing,
    wait_focus,
)

KEYBOARD_WITHOUT_KEYMAP = "qt.qpa.wayland: unknown keymap format: 0\n"


class Run:
    def __init__(self, args, name):
        self.args = args
        self.name = name
        self.out = os.path.join(args.out, name)
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.env = {
            "LC_ALL": "fr_FR.UTF-8",
            "LOCPATH": args.locales,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }
        self.shots = 0

    def path(self, label):
        self.shots += 1
        return os.path.join(self.out, f"{self.shots:02d}-{label}.png")

    def launch(self, desktop, env=None):
        self.log = os.path.join(self.out, "program.log")
        return desktop.launch([self.args.program], env=dict(self.env, **(env or {})), log=self.log)

    def said(self):
        """What the program wrote, less the one line Qt 6.8 writes whenever a
        seat's keyboard has no keymap yet: headless sway 1.10 starts with no
        keyboard at all, which a session with a real keyboard never does."""
        with open(self.log, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines(keepends=True)
        return "".join(line for line in lines if line != KEYBOARD_WITHOUT_KEYMAP)


# --- the X11 reference -------------------------------------------------------


def x11_reference(run, label, typed=False):
    """The client area on Xvfb without a window manager (exactly the designed
    442 x 480) at start, or once KEYS are `typed`, taken by this script in a
    process of its own: the accessibility library connects to one session
    bus a process."""
    path = run.path(f"x11-{label}")
    argv = [
        sys.executable,
        "-B",
        os.path.abspath(__file__),
        "--program",
        run.args.program,
        "--locales",
        run.args.locales,
        "--out",
        run.out,
        "--reference",
        path,
    ]
    if typed:
        argv.append("--keys")
    done = subprocess.run(
        [*argv, "x11-reference"], capture_output=True, text=True, timeout=2 * PATIENCE
    )
    if done.returncode != 0:
        raise Failure(f"the X11 reference {label}: {done.stderr.strip()}")
    return Shot(path)


def x11_reference_here(args):
    work = os.path.join(args.out, "x11-work")
    env = {
        "LC_ALL": "fr_FR.UTF-8",
        "LOCPATH": args.locales,
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    }
    with Desktop(window_manager=False, work=work) as desktop:
        reader = ScreenReader(desktop)
        process = desktop.launch(
            [args.program], env=env, log=os.path.join(args.out, "x11-program.log")
        )
        try:
            wait_until("the window on X11", lambda: desktop.windows_named(f"^{CAPTION}$"))
            main = main_window(reader)
            wait_focus(reader, entry(reader, main, "NombreAccus"), "Edit1 on X11")
            drive(desktop, reader, main, KEYS if args.keys else [])
            # Two screenshots alike in a row: the window is painted (and the
            # caret in one phase for both).
            seen = {}

            def settled():
                previous = seen.get("crop")
                desktop.screenshot(args.reference)
                shot = Shot(args.reference)
                seen["crop"] = shot.crop(OUTER)
                return previous is not None and all(
                    previous.row(0, y, OUTER.width) == seen["crop"].row(0, y, OUTER.width)
                    for y in range(OUTER.height)
                )

            wait_until("the window on X11 to stay as it is", settled, interval=0.1)
            seen["crop"].save(args.reference)
        finally:
            end_process(process)
    shutil.rmtree(work, ignore_errors=True)


def sway_client(sway):
    """The client area of the main window on sway's screen."""
    window = sway.windows_named(CAPTION)[0]
    r, w = window["rect"], window["window_rect"]
    return Rect(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])


# --- the scenarios -----------------------------------------------------------


def start_on_sway(run, sway, env=None):
    reader = ScreenReader(sway)
    process = run.launch(sway, env)
    wait_until(
        "the window on sway",
        lambda: sway.windows_named(CAPTION)
        or (process.poll() is not None and fail_ended(run, process)),
    )
    window = sway.windows_named(CAPTION)[0]
    if (
        window.get("shell") != "xdg_shell"
        or window.get("app_id") != "org.chargeuraccus.ChargeurAccus"
    ):
        raise Failure(
            f"the window is {window.get('shell')} {window.get('app_id')!r}, "
            "expected a Wayland window of org.chargeuraccus.ChargeurAccus"
        )
    return reader, process


def fail_ended(run, process):
    raise Failure(f"the program ended with status {process.returncode}: {run.said()!r}")


def close_by_sway(run, sway, process):
    """sway's close request, as its user's would be: the program must end on
    it with status 0, having printed nothing."""
    sway.close(CAPTION)
    wait_until("the program to end", lambda: process.poll() is not None)
    if process.returncode != 0:
        raise Failure(f"closed by sway, the program ended with status {process.returncode}")
    if run.said():
        raise Failure(f"the program printed {run.said()!r}")


def sway_session(run):
    """Start without DISPLAY, both computations by keyboard, the close request."""
    start = x11_reference(run, "start")
    end = x11_reference(run, "end", typed=True)
    with Sway(work=os.path.join(run.out, "work")) as sway:
        # The platform the user chose is the one asked for, even where another
        # would work.
        chosen = subprocess.run(
            [run.args.program],
            env=dict(sway.env, QT_QPA_PLATFORM="xcb"),
            capture_output=True,
            text=True,
            timeout=PATIENCE,
        )
        line = (
            f"{TITLE} : aucun affichage X11 (la variable DISPLAY n'est pas définie) : la "
            "fenêtre ne peut pas s'ouvrir.\n"
        )
        if (chosen.returncode, chosen.stderr) != (1, line):
            raise Failure(
                f"with QT_QPA_PLATFORM=xcb under sway: status {chosen.returncode}, "
                f"standard error {chosen.stderr!r}, expected 1 and {line!r}"
            )
        reader, process = start_on_sway(run, sway)
        try:
            main = main_window(reader)
            wait_focus(reader, entry(reader, main, "NombreAccus"), "Edit1 at start")
            # sway draws its frame around a client area of the whole designed
            # size: the program cannot know that frame's size.
            if (sway_client(sway).width, sway_client(sway).height) != (442, 480):
                raise Failure(f"under sway the client area is {sway_client(sway)}")

            def take(label):
                return lambda: sway.screenshot(run.path(label))

            wait_same(
                take("start"),
                lambda shot: sway_client(sway),
                start,
                Rect(0, 0, 442, 480),
                "the client area at start to be the X11 one",
            )
            expect_panels(reader, main, drive(sway, reader, main, KEYS))
            wait_same(
                take("end"),
                lambda shot: sway_client(sway),
                end,
                Rect(0, 0, 442, 480),
                "the client area after both computations to be the X11 one",
            )
            close_by_sway(run, sway, process)
        finally:
            end_process(process)


def sway_errors(run):
    """An error box by keyboard, closed with Return."""
    with Sway(work=os.path.join(run.out, "work")) as sway:
        reader, process = start_on_sway(run, sway)
        try:
            main = main_window(reader)
            wait_focus(reader, entry(reader, main, "NombreAccus"), "Edit1 at start")
            sway.key("Tab")
            calcul = button_named_after(reader, main, 0)
            wait_focus(reader, calcul, "Calcul")
            sway.key("Return")
            box = wait_until("the error box on sway", lambda: sway.windows_named(TITLE))[0]
            app = reader.application(TITLE)
            alert = wait_until(
                "the error box on the accessibility bus", lambda: reader.alerts(app, TITLE)
            )[0]
            texts = [
                a.name
                for a in reader.descendants(alert)
                if reader.role(a) == reader.at.ROLE_LABEL and a.name
            ]
            message = "'Nb ?' n'est pas une valeur en virgule flottante correcte."
            if message not in texts:
                raise Failure(f"the error box reads {texts!r}, expected {message!r}")
            if not box.get("focused"):
                raise Failure("the error box does not have the keyboard")
            sway.screenshot(run.path("error-box"))
            sway.key("Return")
            wait_until("the error box to close", lambda: not sway.windows_named(TITLE))
            wait_focus(reader, calcul, "Calcul after the box")
            sway.screenshot(run.path("after-box"))
        finally:
            end_process(process)


def sway_scale2(run):
    """Scale 2: the buffer's size and what it shows."""
    start = x11_reference(run, "start")
    with Sway(work=os.path.join(run.out, "work"), width=2400, height=1600, scale=2) as sway:
        reader, process = start_on_sway(run, sway, {"WAYLAND_DEBUG": "client"})
        try:
            main = main_window(reader)
            wait_focus(reader, entry(reader, main, "NombreAccus"), "Edit1 at start")
            logical = sway_client(sway)
            if (logical.width, logical.height) != (442, 480):
                raise Failure(f"at scale 2 the window is {logical} in the layout's units")
            shot = wait_until(
                "a screenshot at scale 2", lambda: sway.screenshot(run.path("scale2"))
            )
            client = Rect(2 * logical.x, 2 * logical.y, 884, 960)
            crop = shot.crop(client)
            crop.save(os.path.join(run.out, "client-scale2.png"))
            check_sharp(crop, start)
            check_buffers(run.said())
        finally:
            end_process(process)


def xwayland(run):
    """sway with XWayland: the program takes X11 and asks for its designed
    place and size. sway 1.7 centres every floating X11 window whatever it
    asks (labwc, like X11 window managers, honours the request): the place
    asked for is checked in the window's size hints, the place shown is only
    reported."""
    start = x11_reference(run, "start")
    with Sway(work=os.path.join(run.out, "work"), xwayland=True) as sway:
        reader = ScreenReader(sway)
        process = run.launch(sway, env={"DISPLAY": sway.x_display})
        try:
            window = wait_until(
                "the window on sway",
                lambda: sway.windows_named(CAPTION)
                or (process.poll() is not None and fail_ended(run, process)),
            )[0]
            if window.get("shell") != "xwayland":
                raise Failure(f"the window went to {window.get('shell')}, not XWayland")
            x = {"DISPLAY": sway.x_display, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
            hints = subprocess.run(
                ["xprop", "-id", str(window["window"]), "WM_NORMAL_HINTS"],
                env=x,
                capture_output=True,
                text=True,
            ).stdout
            for asked in ("user specified location: 971, 163", "user specified size: 442 by 480"):
                if asked not in hints:
                    raise Failure(f"the X11 window does not ask for {asked!r}: {hints!r}")
            main = main_window(reader)
            wait_focus(reader, entry(reader, main, "NombreAccus"), "Edit1 at start")
            _, client = wait_same(
                lambda: sway.screenshot(run.path("xwayland")),
                lambda shot: sway_client(sway),
                start,
                Rect(0, 0, 442, 480),
                "the client area on XWayland to be the X11 one",
            )
            close_by_sway(run, sway, process)
        finally:
            end_process(process)
    print(f"ok XWayland: the window asks for {OUTER}; sway shows its client area at {client}")


def weston_session(run):
    """Qt's own frame and title; the buttons through the accessibility bus."""
    start = x11_reference(run, "start")
    with Weston(work=os.path.join(run.out, "work")) as weston:
        reader = ScreenReader(weston)
        process = run.launch(weston)
        try:
            main = main_window(reader)
            # The window is placed where weston likes: found by its content,
            # all but Edit1, whose selection shows only in an active window
            # (nothing gives weston's window the keyboard).
            sample = start.crop(Rect(0, 160, 421, 273))

            def locate(shot):
                found = shot.find(sample)
                return found and Rect(found.x, found.y - 160, 421, 433)

            shot, client = wait_same(
                lambda: weston.screenshot(run.path("start")),
                locate,
                start,
                CONTROLS_AREA,
                "the client area at start to be the X11 one",
                skip=EDIT1,
            )
            check_qt_frame(shot, client)
            check_outer_size(shot, Rect(442, 480, 442, 480))

            edit1 = entry(reader, main, "NombreAccus")
            edit1.queryEditableText().setTextContents("4")
            button_named_after(reader, main, 0).queryAction().doAction(0)
            expect_panels(reader, main, FIRST)
            edit3 = entry(reader, main, "Capacite en Ampère")
            edit3.queryEditableText().setTextContents("1,2")
            button_named_after(reader, main, 1).queryAction().doAction(0)
            expect_panels(reader, main, SECOND)
            weston.screenshot(run.path("computed"))

            edit3.queryEditableText().setTextContents("0")
            button_named_after(reader, main, 1).queryAction().doAction(0)
            alert = wait_until(
                "the error box on the accessibility bus",
                lambda: reader.alerts(reader.application(TITLE), TITLE),
            )[0]
            texts = [
                a.name
                for a in reader.descendants(alert)
                if reader.role(a) == reader.at.ROLE_LABEL and a.name
            ]
            if "Division par zéro en virgule flottante." not in texts:
                raise Failure(f"the error box reads {texts!r}")
            weston.screenshot(run.path("error-box"))
            ok = reader.find_all(alert, lambda a: reader.role(a) == reader.at.ROLE_PUSH_BUTTON)
            if [b.name for b in ok] != ["OK"]:
                raise Failure(f"the error box's buttons are {[b.name for b in ok]!r}")
            ok[0].queryAction().doAction(0)
            wait_until("the error box to close", lambda: not showing(reader, alert))
            weston.screenshot(run.path("after-box"))
            if process.poll() is not None:
                raise Failure(f"the program ended with status {process.returncode}")
        finally:
            end_process(process)
    if run.said():
        raise Failure(f"the program printed {run.said()!r}")


def weston_scale2(run):
    """Scale 2 under weston: Qt's frame and the client area at twice the
    size, in buffers of 884 x 960 (frame included), drawn at that size."""
    start = x11_reference(run, "start")
    with Weston(work=os.path.join(run.out, "work"), scale=2) as weston:
        reader = ScreenReader(weston)
        process = run.launch(weston, {"WAYLAND_DEBUG": "client"})
        try:
            main_window(reader)
            found = {}

            def painted():
                shot = weston.screenshot(run.path("scale2"))
                found["client"] = green_corner(shot)
                return found["client"] and shot

            shot = wait_until("the window painted at scale 2", painted, interval=0.2)
            client = found["client"]
            check_qt_frame(shot, Rect(client.x, client.y, 842, 866), above=24)
            check_outer_size(shot, Rect(442, 480, 884, 960))
            crop = shot.crop(Rect(client.x, client.y, 842, 866))
            crop.save(os.path.join(run.out, "client-scale2.png"))
            check_sharp(crop, start.crop(CONTROLS_AREA))
            check_buffers(run.said())
        finally:
            end_process(process)


SCENARIOS = {
    "sway": sway_session,
    "sway-errors": sway_errors,
    "sway-scale2": sway_scale2,
    "xwayland": xwayland,
    "weston": weston_session,
    "weston-scale2": weston_scale2,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--locales", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--reference", help=argparse.SUPPRESS)
    parser.add_argument("--keys", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("scenario", choices=sorted(SCENARIOS) + ["x11-reference"])
    args = parser.parse_args()
    if args.scenario == "x11-reference":
        x11_reference_here(args)
        return 0
    run = Run(args, args.scenario)
    if not ran_through(lambda: SCENARIOS[args.scenario](run), args.scenario):
        print(f"screenshots and logs: {run.out}", file=sys.stderr)
        return 1
    shutil.rmtree(os.path.join(run.out, "work"), ignore_errors=True)
    print(f"ok {args.scenario}: screenshots in {run.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
