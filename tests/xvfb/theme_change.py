#!/usr/bin/python3
"""The desktop's colours changed while the program runs, on a bare X server,
as a user changes them:

  - qt6ct: its configuration file replaced (qt6ct watches its folder and
    reads the file again a few seconds later), from the scheme "simple" to
    "darker" and back;
  - the GTK platform theme (qt6-gtk-platformtheme): GTK's theme switched by
    the XSETTINGS manager xsettingsd, from Adwaita to Adwaita-dark and back.

For each, the program is first started under each scheme, then started under
the first one and switched to the second and back. During the switch the
client area must be, pixel for pixel, that of a start under the second
scheme; after it, that of the start. Each look also passes the checks of
styles.py (the green, every text at least 4.5:1 on its background).
Screenshots in OUT/: <case>-start-<scheme>.png, then <case>-1-before.png,
<case>-2-during.png and <case>-3-after.png.

    theme_change.py --program build/chargeur-accus --out DIR [CASE...]
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import traceback

from styles import CAPTION, CLIENT, MONEY_GREEN, FREE_POINTS, check_scheme, hex_of
from desktop import PATIENCE, Failure, Desktop, end_process, wait_until

CLIENT_SIZE = (442, 480)
# qt6ct reads its file again 3 seconds after its folder changed: the switch
# has the desktop's patience (PATIENCE), as every wait here.


def qt6ct_configuration(scheme):
    return (
        "[Appearance]\n"
        f"color_scheme_path=/usr/share/qt6ct/colors/{scheme}.conf\n"
        "custom_palette=true\n"
        "style=Fusion\n"
    )


class Qt6ct:
    """qt6ct's scheme, chosen by its configuration file."""

    env = {"QT_QPA_PLATFORMTHEME": "qt6ct"}
    schemes = ("simple", "darker")
    dark = {"simple": False, "darker": True}

    def __init__(self, desktop):
        self.path = os.path.join(desktop.env["XDG_CONFIG_HOME"], "qt6ct", "qt6ct.conf")
        os.makedirs(os.path.dirname(self.path), exist_ok=True)

    def choose(self, scheme):
        # A new file in place of the old: qt6ct watches the folder, not the file.
        new = self.path + ".new"
        with open(new, "w") as f:
            f.write(qt6ct_configuration(scheme))
        os.replace(new, self.path)

    def stop(self):
        pass


class Gtk:
    """GTK's theme, served by xsettingsd as a GNOME desktop's settings daemon
    serves it; xsettingsd reads its file again on SIGHUP."""

    env = {"QT_QPA_PLATFORMTHEME": "gtk3"}
    schemes = ("Adwaita", "Adwaita-dark")
    dark = {"Adwaita": False, "Adwaita-dark": True}

    def __init__(self, desktop):
        self.path = os.path.join(desktop.work, "xsettingsd.conf")
        self.log = os.path.join(desktop.work, "xsettingsd.log")
        self.write(self.schemes[0])
        with open(self.log, "wb") as log:
            self.daemon = subprocess.Popen(
                ["xsettingsd", "-c", self.path],
                env=desktop.env,
                stdout=log,
                stderr=subprocess.STDOUT,
            )
        wait_until("xsettingsd to serve the settings", lambda: self.said("Took ownership"))

    def said(self, text):
        if self.daemon.poll() is not None:
            raise Failure(f"xsettingsd ended; see {self.log}")
        with open(self.log) as log:
            return log.read().count(text)

    def write(self, theme):
        with open(self.path, "w") as f:
            f.write(f'Net/ThemeName "{theme}"\n')

    def choose(self, theme):
        reloads = self.said("Reloading") if hasattr(self, "daemon") else 0
        self.write(theme)
        self.daemon.send_signal(signal.SIGHUP)
        wait_until(
            "xsettingsd to read its settings again", lambda: self.said("Reloading") > reloads
        )

    def stop(self):
        end_process(self.daemon)


CASES = {"qt6ct": Qt6ct, "gtk": Gtk}


def client_area(shot):
    x0, y0 = CLIENT
    width, height = CLIENT_SIZE
    rows = []
    for y in range(y0, y0 + height):
        start = 3 * (y * shot.width + x0)
        rows.append(shot.data[start : start + 3 * width])
    return b"".join(rows)


def differences(seen, expected):
    """How many pixels of the client area differ, and the first of them."""
    width = CLIENT_SIZE[0]
    count, first = 0, None
    for i in range(0, len(expected), 3):
        if seen[i : i + 3] != expected[i : i + 3]:
            count += 1
            if first is None:
                p = i // 3
                first = (
                    p % width,
                    p // width,
                    hex_of(seen[i : i + 3]),
                    hex_of(expected[i : i + 3]),
                )
    return count, first


class Run:
    """One run of the program, its window on the screen and painted."""

    def __init__(self, args, desktop, case, label):
        self.desktop = desktop
        self.out = args.out
        self.process = desktop.launch(
            [args.program],
            env=dict(case.env, LC_ALL="C", QT_QPA_PLATFORM="xcb"),
            log=os.path.join(args.out, f"{label}.log"),
        )
        try:
            window = wait_until(
                "the window", lambda: self._alive() and desktop.windows_named(f"^{CAPTION}$")
            )[0]
            wait_until(
                "the window to take the keyboard", lambda: desktop.focused_window() == window
            )
            # Tab takes the focus, and with it the selection, out of Edit1.
            desktop.key("Tab")
        except BaseException:
            end_process(self.process)
            raise

    def _alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with exit code {self.process.returncode}")
        return True

    def settled(self, name):
        """The screen once the client area shows the green and stays the same
        from one screenshot to the next."""
        path = os.path.join(self.out, f"{name}.png")
        last = [None]

        def same_twice():
            self._alive()
            shot = self.desktop.screenshot(path)
            area = client_area(shot)
            green = all(
                shot.pixel(CLIENT[0] + x, CLIENT[1] + y) == MONEY_GREEN for x, y in FREE_POINTS
            )
            steady = green and area == last[0]
            last[0] = area
            return shot if steady else None

        return wait_until(f"the window to settle ({name})", same_twice, interval=0.2)

    def until_looks_like(self, name, expected, what):
        """Screenshots until the client area is `expected`; fails with how
        much it differs after PATIENCE seconds."""
        path = os.path.join(self.out, f"{name}.png")
        seen = [None]

        def looks_like():
            self._alive()
            seen[0] = self.desktop.screenshot(path)
            return client_area(seen[0]) == expected and seen[0]

        try:
            return wait_until(what, looks_like, timeout=PATIENCE, interval=0.2)
        except Failure:
            count, first = differences(client_area(seen[0]), expected)
            raise Failure(
                f"{what}: {count} pixels differ after {PATIENCE} s, the first "
                f"at {first[:2]}: {first[2]} where a start shows {first[3]}; "
                f"{path}"
            )

    def end(self):
        end_process(self.process)


def run_case(args, name):
    with Desktop(window_manager=False, work=os.path.join(args.out, f"work-{name}")) as desktop:
        case = CASES[name](desktop)
        try:
            first, second = case.schemes
            starts = {}
            for scheme in case.schemes:
                case.choose(scheme)
                run = Run(args, desktop, case, f"{name}-start-{scheme}")
                try:
                    shot = run.settled(f"{name}-start-{scheme}")
                finally:
                    run.end()
                least = check_scheme(shot, f"{name} {scheme}", case.dark[scheme])
                starts[scheme] = client_area(shot)
                print(
                    f"ok {name}: a start under {scheme}: least contrast labels "
                    f"{least['labels']:.2f}:1, entries {least['entries']:.2f}:1, panels "
                    f"{least['panels']:.2f}:1"
                )

            case.choose(first)
            run = Run(args, desktop, case, f"{name}-switched")
            try:
                shot = run.settled(f"{name}-1-before")
                if client_area(shot) != starts[first]:
                    count, where = differences(client_area(shot), starts[first])
                    raise Failure(
                        f"{name}: a second start under {first} differs from the "
                        f"first in {count} pixels, the first at {where}"
                    )
                case.choose(second)
                shot = run.until_looks_like(
                    f"{name}-2-during",
                    starts[second],
                    f"{name}: the window switched to {second} to look " f"as a start under it",
                )
                least = check_scheme(shot, f"{name} switched to {second}", case.dark[second])
                print(
                    f"ok {name}: switched to {second}, the look of a start under it; least "
                    f"contrast labels {least['labels']:.2f}:1, entries "
                    f"{least['entries']:.2f}:1, panels {least['panels']:.2f}:1"
                )
                case.choose(first)
                run.until_looks_like(
                    f"{name}-3-after",
                    starts[first],
                    f"{name}: the window switched back to {first} to look " f"as at its start",
                )
                print(f"ok {name}: switched back to {first}, the start look pixel for pixel")
            finally:
                run.end()
        finally:
            case.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("cases", nargs="*", default=sorted(CASES))
    args = parser.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    failed = []
    for name in args.cases:
        try:
            run_case(args, name)
            shutil.rmtree(os.path.join(args.out, f"work-{name}"), ignore_errors=True)
        except Failure as failure:
            print(f"FAIL {failure}", file=sys.stderr)
            failed.append(name)
        except Exception:
            traceback.print_exc()
            failed.append(name)
    if failed:
        print(f"failed: {' '.join(failed)}; screenshots and logs in {args.out}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
