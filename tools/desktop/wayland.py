"""A private Wayland desktop for one run of a program: a headless compositor
(sway, of the wlroots family, or weston), a session D-Bus (where the AT-SPI
bus is started on demand), keys typed through the compositor (wtype, sway
only) and screenshots (grim under sway, weston-screenshooter under weston).

Each compositor runs in a runtime directory of its own (mode 0700) and is
ended when the desktop is left, whatever happened, and when the test's own
process dies. Compositors do not run as root (sway refuses to): when the
tests are root, the compositor runs as nobody, in folders nobody owns, and
the program, still root, keeps a runtime directory of its own and reaches
the compositor by the socket's full path.

    with Sway(work=folder) as sway:            # Weston(work=folder, scale=2)
        program = sway.launch(["build/chargeur-accus"])
        sway.type("4"); sway.key("Tab", "Return")
        shot = sway.screenshot(folder + "/shot.png")

Every wait is a bounded poll on a condition; nothing relies on a fixed sleep.
"""

import ctypes
import glob
import json
import os
import shutil
import signal
import subprocess
import tempfile

from desktop import (
    PATIENCE,
    Failure,
    Rect,
    Started,
    ToolError,
    end_process,
    read_image,
    start_session_bus,
    wait_until,
)

NOBODY = 65534


def end_with_this_process():
    """In a child before it runs its program: SIGTERM when the test that
    started it dies, even killed (PR_SET_PDEATHSIG)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def private_dir(path, owner=None):
    os.makedirs(path, mode=0o700, exist_ok=True)
    os.chmod(path, 0o700)
    if owner is not None:
        os.chown(path, owner, owner)
    return path


class Shot:
    """A screenshot saved as PNG for a person and read as RGB for the checks."""

    def __init__(self, path):
        self.path = path
        self.width, self.height, self.data = read_image(path)

    def pixel(self, px, py):
        i = 3 * (py * self.width + px)
        return tuple(self.data[i : i + 3])

    def row(self, px, py, width):
        i = 3 * (py * self.width + px)
        return self.data[i : i + 3 * width]

    def find(self, picture):
        """Where `picture` (a Shot, or any object with width, height and a
        row method) stands in this screenshot, as the Rect it covers; None when
        it is nowhere. Its middle row is looked for first, then the rest is
        compared at each place that row was found."""
        middle = picture.height // 2
        needle = picture.row(0, middle, picture.width)
        for y in range(middle, self.height - (picture.height - middle) + 1):
            line = self.data[3 * y * self.width : 3 * (y + 1) * self.width]
            start = line.find(needle)
            while start >= 0:
                if start % 3 == 0:
                    x = start // 3
                    if x + picture.width <= self.width and all(
                        self.row(x, y - middle + j, picture.width)
                        == picture.row(0, j, picture.width)
                        for j in range(picture.height)
                    ):
                        return Rect(x, y - middle, picture.width, picture.height)
                start = line.find(needle, start + 1)
        return None

    def crop(self, rect):
        return Crop(self, rect)


class Crop:
    """A rectangle of a screenshot, read as the screenshot is."""

    def __init__(self, shot, rect):
        self.shot, self.rect = shot, rect
        self.width, self.height = rect.width, rect.height

    def row(self, px, py, width):
        return self.shot.row(self.rect.x + px, self.rect.y + py, width)

    def pixel(self, px, py):
        return self.shot.pixel(self.rect.x + px, self.rect.y + py)

    def save(self, path):
        subprocess.run(
            [
                "convert",
                self.shot.path,
                "-crop",
                f"{self.width}x{self.height}+{self.rect.x}+{self.rect.y}",
                "+repage",
                path,
            ],
            check=True,
        )


class Compositor(Started):
    """What sway and weston share: the folders, the session D-Bus, the
    environment the program is started in, and the end of it all."""

    name = None

    def __init__(self, work=None, width=1600, height=1000, scale=1):
        self.work = work or tempfile.mkdtemp(prefix=f"{self.name}-desktop-")
        self.width, self.height, self.scale = width, height, scale
        self.processes = []
        self.env = None
        self.compositor_env = None
        self.root = os.geteuid() == 0

    def _start(self):
        os.makedirs(self.work, exist_ok=True)
        owner = NOBODY if self.root else None
        # In /tmp: nobody can reach it there, and the socket's path stays
        # within the 108 bytes a Unix socket's name may have.
        self.home = private_dir(tempfile.mkdtemp(prefix=f"{self.name}-"), owner)
        self.runtime = private_dir(os.path.join(self.home, "runtime"), owner)
        self.compositor_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": private_dir(os.path.join(self.home, "config"), owner),
            "LC_ALL": "C",
        }
        self._launch_compositor()
        socket = wait_until(f"{self.name} to listen", self._socket)
        program_runtime = (
            private_dir(os.path.join(self.work, "program-runtime")) if self.root else self.runtime
        )
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": private_dir(os.path.join(self.work, "program-home")),
            "XDG_RUNTIME_DIR": program_runtime,
            "XDG_CONFIG_HOME": private_dir(os.path.join(self.work, "program-config")),
            "XDG_CACHE_HOME": private_dir(os.path.join(self.work, "program-cache")),
            "XDG_DATA_HOME": private_dir(os.path.join(self.work, "program-data")),
            "WAYLAND_DISPLAY": socket if self.root else os.path.basename(socket),
            "XDG_SESSION_TYPE": "wayland",
            "LC_ALL": "C",
        }
        self._start_dbus()

    def _socket(self):
        sockets = [
            s for s in glob.glob(os.path.join(self.runtime, "wayland-*")) if not s.endswith(".lock")
        ]
        for process_name, process in self.processes:
            if process.poll() is not None:
                raise Failure(
                    f"{process_name} ended with status {process.returncode}; see "
                    f"{self._log(process_name)}"
                )
        return sockets[0] if sockets else None

    def _start_dbus(self):
        def spawn(name, argv, **options):
            return self._spawn(name, argv, self.env, **options)

        self.env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(spawn)

    def _as_compositor_user(self, argv):
        if not self.root:
            return argv
        # A change of user clears the parent-death signal: setpriv sets it again.
        return [
            "setpriv",
            f"--reuid={NOBODY}",
            f"--regid={NOBODY}",
            "--clear-groups",
            "--pdeathsig",
            "TERM",
            *argv,
        ]

    def _write_config(self, name, text):
        path = os.path.join(self.home, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        if self.root:
            os.chown(path, NOBODY, NOBODY)
        return path

    def _log(self, name):
        return os.path.join(self.work, name + ".log")

    def _spawn(self, name, argv, env, **options):
        with open(self._log(name), "wb") as log:
            process = subprocess.Popen(
                argv,
                env=env,
                stdout=subprocess.DEVNULL,
                stderr=log,
                preexec_fn=end_with_this_process,
                **options,
            )
        self.processes.append((name, process))
        return process

    def stop(self):
        for _name, process in reversed(self.processes):
            end_process(process)
        self.processes = []
        if getattr(self, "home", None):
            shutil.rmtree(self.home, ignore_errors=True)

    def launch(self, argv, env=None, log=None):
        """Starts `argv` on this desktop; returns its Popen."""
        full_env = dict(self.env)
        full_env.update(env or {})
        with open(log or self._log(os.path.basename(argv[0])), "wb") as out:
            return subprocess.Popen(argv, env=full_env, stdout=out, stderr=subprocess.STDOUT)

    def tool_env(self):
        """The compositor's own environment, for the tools that talk to it."""
        return dict(self.compositor_env)

    def run(self, *argv, check=True):
        done = subprocess.run(list(argv), env=self.tool_env(), capture_output=True, text=True)
        if check and done.returncode != 0:
            raise ToolError(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout


class Sway(Compositor):
    """sway on wlroots' headless back end, one output of `width` x `height`
    pixels at `scale`, no input devices but the keyboards wtype makes. Every
    window floats, at the size it asks for, as on a stacking desktop such as
    labwc. With `xwayland`, XWayland runs as it does on such a desktop,
    started when its first client connects; `x_display` names it."""

    name = "sway"

    def __init__(self, xwayland=False, **options):
        super().__init__(**options)
        self.xwayland = xwayland
        self.x_display = None

    def _launch_compositor(self):
        config = self._write_config(
            "sway.conf",
            "\n".join(
                [
                    f"xwayland {'enable' if self.xwayland else 'disable'}",
                    f"output HEADLESS-1 resolution {self.width}x{self.height} position 0 0 "
                    f"scale {self.scale}",
                    "output HEADLESS-1 background #000000 solid_color",
                    'for_window [title=".*"] floating enable',
                    "focus_on_window_activation focus",
                    "",
                ]
            ),
        )
        env = dict(
            self.compositor_env,
            WLR_BACKENDS="headless",
            WLR_LIBINPUT_NO_DEVICES="1",
            WLR_RENDERER="pixman",
        )
        self._spawn("sway", self._as_compositor_user(["sway", "--config", config]), env)

    def _start(self):
        super()._start()
        # A keyboard for the whole run: a window has the keyboard focus (and
        # is active) only while the seat has a keyboard, and each wtype's own
        # keyboard lives only as long as that wtype.
        self._spawn("keyboard", ["wtype", "-s", "86400000", "-k", "Shift_L"], self.tool_env())
        if self.xwayland:
            # What sway gives the programs it starts, once XWayland listens.
            said = os.path.join(self.home, "display")
            self.message("exec", f'echo "$DISPLAY" > {said}.part && mv {said}.part {said}')
            self.x_display = wait_until(
                "sway to name its XWayland display",
                lambda: (os.path.exists(said) and open(said, encoding="utf-8").read().strip()),
            )
            if self.root:
                # XWayland lets in its own user only, here nobody.
                self._grant_x11_to_root()

    def _grant_x11_to_root(self):
        env = dict(self.compositor_env, DISPLAY=self.x_display)
        wait_until(
            "XWayland to let root in",
            lambda: subprocess.run(
                self._as_compositor_user(["xhost", "+si:localuser:root"]),
                env=env,
                capture_output=True,
            ).returncode
            == 0,
        )

    def tool_env(self):
        env = dict(self.compositor_env)
        env["WAYLAND_DISPLAY"] = self.env["WAYLAND_DISPLAY"] if self.env else ""
        env["SWAYSOCK"] = (glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock")) or [""])[0]
        return env

    def message(self, *command):
        return self.run("swaymsg", *command)

    def tree(self):
        return json.loads(self.run("swaymsg", "-t", "get_tree", "-r"))

    def windows(self):
        """The views sway shows, each as its IPC node."""
        found = []

        def walk(node):
            if node.get("pid") and node.get("type") in ("con", "floating_con"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.tree())
        return found

    def windows_named(self, title):
        return [w for w in self.windows() if w.get("name") == title]

    def close(self, title):
        """What a click on the close box does: sway asks the window to close."""
        self.message(f'[title="^{title}$"] kill')

    def key(self, *keys):
        """Keys by their names ("Tab", "Return", "shift+Tab")."""
        for key in keys:
            *modifiers, name = key.split("+")
            argv = ["wtype"]
            for modifier in modifiers:
                argv += ["-M", modifier]
            argv += ["-k", name]
            for modifier in reversed(modifiers):
                argv += ["-m", modifier]
            self.run(*argv)

    def type(self, text):
        self.run("wtype", "-d", "20", text)

    def screenshot(self, path):
        self.run("grim", path)
        return Shot(path)


class Weston(Compositor):
    """weston's desktop shell on its headless back end, drawn by pixman: no
    XWayland, no decorations of its own (Qt draws the window's frame and
    title), no input devices at all, a black background. Screenshots need
    its debugging protocols (--debug)."""

    name = "weston"

    def _launch_compositor(self):
        config = self._write_config(
            "weston.ini",
            "\n".join(
                [
                    "[core]",
                    "xwayland=false",
                    "idle-time=0",
                    "[shell]",
                    "background-color=0xff000000",
                    "panel-position=none",
                    "locking=false",
                    "animation=none",
                    "startup-animation=none",
                    "[keyboard]",
                    "vt-switching=false",
                    "",
                ]
            ),
        )
        self._spawn(
            "weston",
            self._as_compositor_user(
                [
                    "weston",
                    "--backend=headless-backend.so",
                    self._pixman(),
                    f"--width={self.width}",
                    f"--height={self.height}",
                    f"--scale={self.scale}",
                    f"--config={config}",
                    "--socket=wayland-1",
                    "--debug",
                ]
            ),
            self.compositor_env,
        )

    @staticmethod
    def _pixman():
        """weston 12 (Debian 13 has 14) names the renderer; weston 10
        (Debian 12) has a switch for pixman."""
        said = subprocess.run(["weston", "--version"], capture_output=True, text=True).stdout
        major = int(said.split()[-1].split(".")[0]) if said.split() else 10
        return "--renderer=pixman" if major >= 12 else "--use-pixman"

    def tool_env(self):
        return dict(self.env)

    def screenshot(self, path):
        """weston-screenshooter writes into its working folder under a name
        of its own; the picture is moved to `path`."""
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.work)
        subprocess.run(
            ["weston-screenshooter"],
            env=self.tool_env(),
            cwd=folder,
            check=True,
            capture_output=True,
            timeout=PATIENCE,
        )
        taken = glob.glob(os.path.join(folder, "*.png"))
        if len(taken) != 1:
            raise Failure(f"weston-screenshooter left {taken}")
        shutil.move(taken[0], path)
        shutil.rmtree(folder, ignore_errors=True)
        return Shot(path)
