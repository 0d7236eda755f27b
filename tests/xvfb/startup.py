#!/usr/bin/python3
"""How the program starts where the window system is not what it expects,
run as a user would run it:

  - without a display (many times at once too), with a display that refuses
    the connection, with a Wayland display where no compositor listens, and
    with an unknown QT_QPA_PLATFORM: exit status 1 and one French line on
    standard error saying what failed (no box: there is no display), control
    characters of the names it quotes shown as \\xHH;
  - in a Wayland session whose X display answers (WAYLAND_DISPLAY and
    DISPLAY set, QT_QPA_PLATFORM not): the program asks for X11, prints
    nothing and opens at its place; a platform the user chose is still the
    one asked for (a Wayland session without X11 is tests/wayland/);
  - an executable named ".cache": its error box's caption is what the title
    rule gives, the empty text, not Qt's substitute (the executable's name);
  - a session bus that accepts and never answers, no session bus at all with
    a read-only home, an accessibility service that never answers and an
    accessibility bus that never answers: the window still shows (it once
    never did, or after dbus-launch's three seconds), and one French line
    says that the screen reader could not be reached.

    startup.py --program build/chargeur-accus --out DIR
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import traceback

# The test desktop is shared with the measurements: tools/desktop/.
sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "desktop")
)
from desktop import PATIENCE, Desktop, Failure, end_process, wait_until  # noqa: E402

CAPTION = "DerodErovi_1Devuzi_ZurorivIrodedor"
END = " : la fenêtre ne peut pas s'ouvrir."


def bare_env(work, **extra):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": work,
        "LC_ALL": "C",
        "XDG_RUNTIME_DIR": work,
    }
    env.update(extra)
    return env


def expect_failure(program, env, line, what):
    done = subprocess.run([program], env=env, capture_output=True, timeout=PATIENCE)
    stderr = done.stderr.decode("utf-8", "replace")
    if done.returncode != 1:
        raise Failure(f"{what}: exit status {done.returncode}, expected 1; stderr: {stderr!r}")
    if stderr != line + "\n":
        raise Failure(f"{what}: standard error reads {stderr!r}, expected {line!r}")
    print(f"ok {what}: {line}")


def many_at_once(program, env, line, what, starts=160, together=8):
    """The same failing start, `together` at a time: a start-up that races
    with itself (a helper thread reading the environment while it is
    changed) fails now and then, not on every run."""
    from concurrent.futures import ThreadPoolExecutor

    def start(_):
        done = subprocess.run([program], env=env, capture_output=True, timeout=PATIENCE)
        return done.returncode, done.stderr.decode("utf-8", "replace")

    with ThreadPoolExecutor(together) as pool:
        seen = list(pool.map(start, range(starts)))
    wrong = [(code, said) for code, said in seen if (code, said) != (1, line + "\n")]
    if wrong:
        raise Failure(f"{what}: {len(wrong)} of {starts} starts went wrong, as {wrong[0]!r}")
    print(f"ok {what}: {starts} starts, {together} at a time, each with status 1 and the line")


def failures(args, work):
    program = args.program
    name = os.path.basename(program)
    os.makedirs(work, mode=0o700, exist_ok=True)
    many_at_once(
        program,
        bare_env(work, WAYLAND_DISPLAY="wayland-9"),
        f"{name} : aucun affichage X11 (la variable DISPLAY n'est pas définie) ; l'affichage "
        f"Wayland « wayland-9 » refuse la connexion ou n'existe pas{END}",
        "no display, many starts at once",
    )
    expect_failure(
        program,
        bare_env(work),
        f"{name} : aucun affichage X11 (la variable DISPLAY " f"n'est pas définie){END}",
        "no display",
    )
    expect_failure(
        program,
        bare_env(work, DISPLAY=":4097"),
        f"{name} : l'affichage « :4097 » refuse la connexion ou n'existe pas{END}",
        "a display that does not exist",
    )
    no_x11 = f"{name} : aucun affichage X11 (la variable DISPLAY n'est pas définie)"
    expect_failure(
        program,
        bare_env(work, WAYLAND_DISPLAY="wayland-9"),
        f"{no_x11} ; l'affichage Wayland « wayland-9 » refuse la connexion ou "
        f"n'existe pas{END}",
        "a Wayland display where no compositor listens",
    )
    expect_failure(
        program,
        bare_env(work, DISPLAY=":4097", WAYLAND_DISPLAY="/nowhere/\x1b[2Jw"),
        f"{name} : l'affichage « :4097 » refuse la connexion ou n'existe pas ; "
        f"l'affichage Wayland « /nowhere/\\x1b[2Jw » refuse la connexion ou n'existe "
        f"pas{END}",
        "neither display answering, a control character in the Wayland display's name",
    )
    # The user's texts in the line cannot drive the terminal.
    expect_failure(
        program,
        bare_env(work, DISPLAY="\x1b]0;TITRE\x07\x1b[2J:5"),
        f"{name} : l'affichage « \\x1b]0;TITRE\\x07\\x1b[2J:5 » refuse la connexion "
        f"ou n'existe pas{END}",
        "a display name with control characters",
    )
    expect_failure(
        program,
        bare_env(work, QT_QPA_PLATFORM="nowhere", DISPLAY=":0"),
        f"{name} : la plateforme graphique « nowhere » (QT_QPA_PLATFORM) n'est pas "
        f"installée ; plateformes installées : {installed_platforms()}{END}",
        "an unknown QT_QPA_PLATFORM",
    )

    # A server with access control, whose cookie the program is not given.
    cookies = os.path.join(work, "cookies")
    cookie = subprocess.run(["mcookie"], capture_output=True, text=True, check=True).stdout
    subprocess.run(
        ["xauth", "-f", cookies, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie.strip()],
        check=True,
        capture_output=True,
    )
    with RefusingServer(cookies, work) as display:
        env = bare_env(work, DISPLAY=display, XAUTHORITY=os.path.join(work, "none"))
        expect_failure(
            program,
            env,
            f"{name} : l'affichage « {display} » refuse la " f"connexion ou n'existe pas{END}",
            "a display that refuses",
        )
        # The program tries it itself, to choose between X11 and Wayland.
        env["WAYLAND_DISPLAY"] = "wayland-9"
        expect_failure(
            program,
            env,
            f"{name} : l'affichage « {display} » refuse la "
            f"connexion ou n'existe pas ; l'affichage Wayland « wayland-9 » refuse "
            f"la connexion ou n'existe pas{END}",
            "a display that refuses, a Wayland display where no compositor listens",
        )


class RefusingServer:
    """Xvfb with access control on (-auth): a client without the cookie is
    refused. Gives its display name."""

    def __init__(self, cookies, work):
        self.cookies = cookies
        self.work = work
        self.process = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.work, "Xvfb-refusing.log"), "wb") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-auth", self.cookies, "-nolisten", "tcp"],
                pass_fds=[write_end],
                stdout=subprocess.DEVNULL,
                stderr=log,
            )
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().decode().strip()
        if not number:
            end_process(self.process)
            raise Failure("Xvfb with -auth gave no display number")
        return ":" + number

    def __exit__(self, *exc):
        end_process(self.process)
        return False


def installed_platforms():
    """The platform plugins of this Qt, as Qt lists them, in name order: the
    keys each plugin declares in its metadata, not its file name
    (libqwayland-generic.so is "wayland")."""
    root = subprocess.run(["qtpaths6", "--plugin-dir"], capture_output=True, text=True).stdout
    folder = os.path.join(root.strip() or "/usr/lib/x86_64-linux-gnu/qt6/plugins", "platforms")
    names = []
    for f in os.listdir(folder):
        if f.endswith(".so"):
            with open(os.path.join(folder, f), "rb") as plugin:
                names += plugin_keys(plugin.read())
    return ", ".join(sorted(names))


def plugin_keys(binary):
    """The "Keys" of a Qt 6 plugin's metadata, stored in CBOR: the text
    "Keys" (0x64), then an array (0x80 + n) of short texts (0x60 + length)."""
    at = binary.find(b"\x64Keys")
    if at < 0 or binary[at + 5] & 0xE0 != 0x80:
        return []
    count, at, keys = binary[at + 5] & 0x1F, at + 6, []
    for _ in range(count):
        length = binary[at] & 0x1F
        keys.append(binary[at + 1 : at + 1 + length].decode())
        at += 1 + length
    return keys


def wayland_session(args, work):
    with Desktop(window_manager=True, work=os.path.join(work, "wayland")) as desktop:
        session = {"WAYLAND_DISPLAY": "wayland-0", "XDG_SESSION_TYPE": "wayland"}
        log = os.path.join(work, "wayland.log")
        process = desktop.launch([args.program], env=session, log=log)
        try:
            window = wait_until(
                "the window in a Wayland session", lambda: desktop.windows_named(f"^{CAPTION}$")
            )[0]
            frame = wait_until(
                "the frame at (971, 163)",
                lambda: (lambda g: (g.x, g.y) == (971, 163) and g)(
                    desktop.geometry(desktop.top_level_of(window))
                ),
            )
            desktop.x.ask_manager_to_close(window)
            code = (
                wait_until("the program to end", lambda: process.poll() is not None)
                and process.returncode
            )
        finally:
            end_process(process)
        with open(log, encoding="utf-8", errors="replace") as f:
            said = f.read()
        if code != 0 or said:
            raise Failure(f"in a Wayland session: exit status {code}, output {said!r}")
        print(f"ok a Wayland session: the window at {frame} on X11, nothing printed")

        # No Wayland compositor runs here: the chosen platform cannot start.
        chosen = dict(desktop.env, **session, QT_QPA_PLATFORM="wayland")
        name = os.path.basename(args.program)
        if "wayland" in installed_platforms().split(", "):
            line = f"{name} : la plateforme graphique « wayland » n'a pas pu démarrer{END}"
        else:
            line = (
                f"{name} : la plateforme graphique « wayland » (QT_QPA_PLATFORM) n'est pas "
                f"installée ; plateformes installées : {installed_platforms()}{END}"
            )
        expect_failure(args.program, chosen, line, "a Wayland session where the user chose wayland")


def hidden_name(args, work):
    folder = os.path.join(work, "hidden")
    os.makedirs(folder, exist_ok=True)
    program = os.path.join(folder, ".cache")
    shutil.copy(args.program, program)
    with Desktop(window_manager=True, work=os.path.join(work, "hidden-desktop")) as desktop:
        process = desktop.launch(
            [program], env={"QT_QPA_PLATFORM": "xcb"}, log=os.path.join(work, "hidden.log")
        )
        try:
            window = wait_until(
                "the window of .cache", lambda: desktop.windows_named(f"^{CAPTION}$")
            )[0]
            client = desktop.geometry(window)
            wait_until(
                "the window to take the keyboard", lambda: desktop.focused_window() == window
            )
            desktop.click(client.x + 104 + 28, client.y + 24 + 12)  # Calcul
            box = wait_until(
                "the error box to take the keyboard",
                lambda: (
                    lambda f: f != window
                    and "WM_TRANSIENT_FOR" in desktop.run("xprop", "-id", str(f))
                    and f
                )(desktop.focused_window()),
            )
            properties = desktop.run("xprop", "-id", str(box), "_NET_WM_NAME", "WM_NAME")
            # xprop shows an empty text as nothing after the "= ".
            for expected in ("_NET_WM_NAME(UTF8_STRING) = ", "WM_NAME(STRING) = "):
                if expected not in properties.splitlines():
                    raise Failure(
                        f"the box of .cache is captioned {properties!r}, expected "
                        "the empty title"
                    )
            desktop.screenshot(os.path.join(args.out, "hidden-name-box.png"))
            desktop.key("Return")
            print("ok an executable named .cache: its box's caption is empty")
        finally:
            end_process(process)


class SilentBus:
    """A Unix socket that accepts every connection and never answers, as a
    hung session bus does. Gives its D-Bus address."""

    def __init__(self, work):
        self.path = os.path.join(work, "silent-bus")
        self.server = None
        self.held = []

    def __enter__(self):
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(16)
        threading.Thread(target=self._hold, daemon=True).start()
        return f"unix:path={self.path}"

    def _hold(self):
        while True:
            try:
                self.held.append(self.server.accept()[0])
            except OSError:
                return

    def __exit__(self, *exc):
        self.server.close()
        for connection in self.held:
            connection.close()
        return False


def shows_and_says(desktop, args, env, what, line, work):
    """The program started on `desktop` with `env` shows its window, closes
    with status 0, and has written `line` alone."""
    log = os.path.join(work, what.replace(" ", "-") + ".log")
    with open(log, "wb") as out:
        process = subprocess.Popen([args.program], env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        # Generous: a busy machine; the hang it guards against never ends.
        window = wait_until(
            f"the window with {what}", lambda: desktop.windows_named(f"^{CAPTION}$"), timeout=60
        )[0]
        desktop.x.ask_manager_to_close(window)
        code = (
            wait_until("the program to end", lambda: process.poll() is not None, timeout=60)
            and process.returncode
        )
    finally:
        end_process(process)
    with open(log, encoding="utf-8", errors="replace") as f:
        said = [x for x in f.read().splitlines() if not x.startswith("QStandardPaths")]
    if code != 0 or said != [line]:
        raise Failure(f"{what}: exit status {code}, output {said!r}, expected {line!r}")
    print(f"ok {what}: the window shows; {line}")


def without_a_bus_that_answers(args, work):
    name = os.path.basename(args.program)
    unreachable = " : le lecteur d'écran ne peut pas être joint."
    home = os.path.join(work, "read-only-home")
    os.makedirs(home, exist_ok=True)
    os.chmod(home, 0o500)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    with Desktop(
        window_manager=True, dbus=False, work=os.path.join(work, "no-bus")
    ) as desktop, SilentBus(work) as silent:
        bare = {k: v for k, v in desktop.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        shows_and_says(
            desktop,
            args,
            dict(bare, DBUS_SESSION_BUS_ADDRESS=silent),
            "a session bus that never answers",
            f"{name} : le bus de session D-Bus ne répond pas ({silent}){unreachable}",
            work,
        )
        shows_and_says(
            desktop,
            args,
            dict(bare, HOME=home, XDG_RUNTIME_DIR=runtime),
            "no session bus and a read-only home",
            f"{name} : aucun bus de session D-Bus n'est ouvert{unreachable}",
            work,
        )
        shows_and_says(
            desktop,
            args,
            dict(bare, AT_SPI_BUS_ADDRESS=silent),
            "an accessibility bus named by AT_SPI_BUS_ADDRESS that never answers",
            f"{name} : le bus d'accessibilité ne répond pas ({silent}){unreachable}",
            work,
        )

    # The session bus answers, the X server's root window names an
    # accessibility bus that does not.
    with Desktop(
        window_manager=True, work=os.path.join(work, "a11y-display")
    ) as desktop, SilentBus(os.path.join(work, "a11y-display")) as silent:
        desktop.run("xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS", silent)
        shows_and_says(
            desktop,
            args,
            desktop.env,
            "an accessibility bus named on the display that never answers",
            f"{name} : le bus d'accessibilité ne répond pas ({silent}){unreachable}",
            work,
        )

    # The session bus answers, its accessibility service does not, or names a
    # bus that does not.
    for mode, line in [
        ("mute", "le service d'accessibilité org.a11y.Bus ne répond pas"),
        ("silent", "le bus d'accessibilité ne répond pas"),
    ]:
        with Desktop(
            window_manager=True, work=os.path.join(work, f"a11y-{mode}")
        ) as desktop, SilentBus(os.path.join(work, f"a11y-{mode}")) as silent:
            service = subprocess.Popen(
                [
                    sys.executable,
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "a11y_service.py"),
                    mode,
                    silent,
                ],
                env=desktop.env,
                stdout=subprocess.PIPE,
                text=True,
            )
            try:
                if service.stdout.readline().strip() != "ready":
                    raise Failure(f"the stand-in accessibility service ({mode}) did not start")
                said = line + (f" ({silent})" if mode == "silent" else "")
                shows_and_says(
                    desktop,
                    args,
                    desktop.env,
                    f"an accessibility service that is {mode}",
                    f"{name} : {said}{unreachable}",
                    work,
                )
            finally:
                end_process(service)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="startup-", dir=args.out)
    try:
        failures(args, work)
        wayland_session(args, work)
        hidden_name(args, work)
        without_a_bus_that_answers(args, work)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"logs: {work}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        print(f"logs: {work}", file=sys.stderr)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
