"""A private desktop for one run of a program: an Xvfb server, optionally the
openbox window manager, a session D-Bus (where the AT-SPI bus is started on
demand), and the X requests a person's actions turn into (xdotool), plus
screenshots and the few X calls that need no tool (ctypes on libX11).

Every wait is a bounded poll on a condition; nothing relies on a fixed sleep.
"""

import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import traceback


class Failure(AssertionError):
    pass


class ToolError(RuntimeError):
    """A tool that failed, perhaps for a moment (a window not there yet):
    retried inside `wait_until`."""


# How long any wait for the program, a tool or a server lasts before it
# fails. Only a failing test ever waits that long, and a program started
# under qemu on a machine whose every core is busy may take tens of seconds
# to show its window.
PATIENCE = 120.0


def wait_until(what, condition, timeout=PATIENCE, interval=0.02):
    """Polls `condition` until it returns a true value, which is returned.
    Fails with `what` and the last value seen after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = condition()
        except Failure:
            raise
        except Exception as error:  # a window or an object not there yet
            last = error
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what} (last: {last!r})")
        time.sleep(interval)


def within(condition, seconds, interval=0.02):
    """Polls `condition` for at most `seconds`: its first true value, or None."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Exception:  # not there yet
            value = None
        if value or time.monotonic() > deadline:
            return value or None
        time.sleep(interval)


def stays_false(what, condition, seconds, interval=0.02):
    """For something that must not happen: polls `condition` for `seconds`
    and fails as soon as it holds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            raise Failure(f"unexpected: {what}")
        time.sleep(interval)


def ran_through(body, name=None):
    """Runs `body`, printing rather than raising what stops it, so that a
    script can go on with its other cases and still say what went wrong: a
    failed check by its message, any other error by its traceback. True if
    `body` ran to its end."""
    try:
        body()
    except Failure as failure:
        print(f"FAIL {name}: {failure}" if name else f"FAIL {failure}", file=sys.stderr)
        return False
    except Exception:
        traceback.print_exc()
        return False
    return True


# --- X11 through libX11 -----------------------------------------------------


class _XClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


_ClientMessage = 33
_SubstructureRedirectMask = 1 << 20
_SubstructureNotifyMask = 1 << 19
_ZPixmap = 2


class XConnection:
    """One connection to an X display, for what xdotool cannot do or does too
    slowly: reading single pixels and asking a window to close."""

    def __init__(self, display):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        self.x = ctypes.CDLL(path)
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.c_int,
            ctypes.c_long,
            ctypes.POINTER(_XEvent),
        ]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_uint,
            ctypes.c_uint,
            ctypes.c_ulong,
            ctypes.c_int,
        ]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.c_int,
            ctypes.c_int,
            ctypes.c_uint,
            ctypes.c_uint,
            ctypes.c_uint,
            ctypes.c_ulong,
            ctypes.c_ulong,
        ]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XQueryTree.argtypes = [
            ctypes.c_void_p,
            ctypes.c_ulong,
            ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_void_p),
            ctypes.POINTER(ctypes.c_uint),
        ]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.restype = ctypes.c_void_p
        # A window that is gone between a search and a request is not fatal.
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0
        )
        x.XSetErrorHandler(self._ignore)
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure(f"cannot open X display {display}")
        self.root = x.XDefaultRootWindow(self.dpy)

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        return self.x.XInternAtom(self.dpy, name.encode(), 0)

    def pixel(self, px, py):
        """The colour shown on the screen at (px, py), as (r, g, b)."""
        image = self.x.XGetImage(self.dpy, self.root, px, py, 1, 1, 0xFFFFFFFF, _ZPixmap)
        if not image:
            return None
        value = self.x.XGetPixel(image, 0, 0)
        self.x.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)

    def map_window(self):
        """A new 16 x 16 top-level window, mapped at once: its id."""
        window = self.x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, 16, 16, 0, 0, 0)
        self.x.XMapWindow(self.dpy, window)
        self.x.XSync(self.dpy, 0)
        return window

    def destroy_window(self, window):
        self.x.XDestroyWindow(self.dpy, window)
        self.x.XSync(self.dpy, 0)

    def parent(self, window):
        """The window's parent: the root, or a window manager's frame."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.c_void_p(), ctypes.c_uint()
        if not self.x.XQueryTree(
            self.dpy,
            window,
            ctypes.byref(root),
            ctypes.byref(parent),
            ctypes.byref(children),
            ctypes.byref(count),
        ):
            return None
        if children:
            self.x.XFree(children)
        return parent.value

    def _send(self, target, window, message_type, data, mask):
        event = _XEvent()
        event.xclient.type = _ClientMessage
        event.xclient.send_event = 1
        event.xclient.window = window
        event.xclient.message_type = message_type
        event.xclient.format = 32
        for i, value in enumerate(data):
            event.xclient.data[i] = value
        self.x.XSendEvent(self.dpy, target, 0, mask, ctypes.byref(event))
        self.x.XSync(self.dpy, 0)

    def ask_to_close(self, window):
        """What a window manager sends when its close box is clicked:
        WM_PROTOCOLS / WM_DELETE_WINDOW, straight to the window."""
        self._send(window, window, self.atom("WM_PROTOCOLS"), [self.atom("WM_DELETE_WINDOW"), 0], 0)

    def ask_manager_to_close(self, window):
        """_NET_CLOSE_WINDOW to the root: the window manager closes the window."""
        self._send(
            self.root,
            window,
            self.atom("_NET_CLOSE_WINDOW"),
            [0, 2],
            _SubstructureRedirectMask | _SubstructureNotifyMask,
        )


# --- geometry and screenshots ----------------------------------------------


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (
            other.x,
            other.y,
            other.width,
            other.height,
        )

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"

    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)


class Screenshot:
    """The whole screen as ImageMagick's `import` took it, saved as PNG for a
    person and read as RGB for the checks."""

    def __init__(self, display, path):
        env = dict(os.environ, DISPLAY=display)
        subprocess.run(
            ["import", "-window", "root", path],
            env=env,
            check=True,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
        )
        self.path = path
        self.width, self.height, self.data = read_image(path)

    def pixel(self, px, py):
        i = 3 * (py * self.width + px)
        return tuple(self.data[i : i + 3])

    def save_crop(self, rect, path):
        subprocess.run(
            [
                "convert",
                self.path,
                "-crop",
                f"{rect.width}x{rect.height}+{rect.x}+{rect.y}",
                "+repage",
                path,
            ],
            check=True,
        )


def read_image(path):
    """Any image ImageMagick reads, as (width, height, RGB bytes)."""
    ppm = subprocess.run(
        [
            "convert",
            path,
            "-alpha",
            "off",
            "-colorspace",
            "sRGB",
            "-type",
            "TrueColor",
            "-depth",
            "8",
            "ppm:-",
        ],
        check=True,
        stdout=subprocess.PIPE,
    ).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        match = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(ppm, pos)
        fields.append(match.group(2))
        pos = match.end()
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"unexpected image format from {path}: {fields}")
    width, height = int(fields[1]), int(fields[2])
    data = ppm[pos + 1 : pos + 1 + 3 * width * height]
    return width, height, data


# --- the desktop ----------------------------------------------------------


class Started:
    """A context manager for what starts in `_start` and ends in `stop`; a
    start that fails stops what it had started."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def start_session_bus(spawn):
    """Starts a session D-Bus of a desktop's own through `spawn(name, argv,
    pass_fds=...)`, which logs it and ends it with the desktop, and returns
    the bus's address, as the daemon writes it once it listens."""
    read_end, write_end = os.pipe()
    spawn(
        "dbus",
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}"],
        pass_fds=[write_end],
    )
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        address = pipe.readline().decode().strip()
    if not address:
        raise Failure("the session D-Bus gave no address; see dbus.log")
    return address


class Desktop(Started):
    """Xvfb at 1600 x 1000 x 24 and 96 dots per inch, with or without openbox,
    and a private session D-Bus. Use as a context manager."""

    def __init__(self, window_manager=True, dbus=True, work=None, extra_server_args=()):
        self.window_manager = window_manager
        self.want_dbus = dbus
        self.extra_server_args = list(extra_server_args)
        self.work = work or tempfile.mkdtemp(prefix="xvfb-desktop-")
        self.processes = []
        self.display = None
        self.env = None
        self.x = None

    def _private_dir(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        os.chmod(path, 0o700)
        return path

    def _start(self):
        runtime = self._private_dir("runtime")
        home = self._private_dir("home")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": self._private_dir("config"),
            "XDG_CACHE_HOME": self._private_dir("cache"),
            "XDG_DATA_HOME": self._private_dir("data"),
            "LC_ALL": "C",
        }
        # The server writes its display number once it accepts connections.
        read_end, write_end = os.pipe()
        self._spawn(
            "Xvfb",
            [
                "Xvfb",
                "-displayfd",
                str(write_end),
                "-screen",
                "0",
                "1600x1000x24",
                "-dpi",
                "96",
                "-nolisten",
                "tcp",
                *self.extra_server_args,
            ],
            pass_fds=[write_end],
        )
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb ended before giving its display number; see Xvfb.log")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        self.x = XConnection(self.display)

        if self.want_dbus:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(self._spawn)

        if self.window_manager:
            self._spawn("openbox", ["openbox", "--sm-disable"])
            self._wait_for_manager()

    def _wait_for_manager(self):
        """openbox announces itself on the root window before it manages new
        windows, and a window mapped in between is never shown at all. Only a
        window it has put into a frame of its own tells that it manages: a
        probe window, mapped anew, with more time each, while none is framed."""
        probe_seconds = [0.5]

        def framed():
            probe = self.x.map_window()
            try:
                return within(
                    lambda: self.x.parent(probe) not in (None, self.x.root), probe_seconds[0]
                )
            finally:
                self.x.destroy_window(probe)
                probe_seconds[0] *= 2

        wait_until("openbox to frame a window (see openbox.log)", framed, interval=0)

    def stop(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    # --- running a program on this desktop

    def launch(self, argv, env=None, log=None):
        """Starts `argv` on this desktop; returns its Popen."""
        full_env = dict(self.env)
        full_env.update(env or {})
        with open(log or self._log(os.path.basename(argv[0])), "wb") as out:
            return subprocess.Popen(argv, env=full_env, stdout=out, stderr=subprocess.STDOUT)

    def _log(self, name):
        return os.path.join(self.work, name + ".log")

    def _spawn(self, name, argv, **options):
        with open(self._log(name), "wb") as log:
            process = subprocess.Popen(
                argv, env=self.env, stdout=subprocess.DEVNULL, stderr=log, **options
            )
        self.processes.append((name, process))
        return process

    # --- xdotool and xwininfo

    def run(self, *argv, check=True):
        done = subprocess.run(list(argv), env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise ToolError(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def xdotool(self, *args):
        return self.run("xdotool", *args)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "20", text)

    def click(self, px, py, button=1):
        self.xdotool("mousemove", "--sync", str(px), str(py))
        self.xdotool("click", str(button))

    def windows_named(self, pattern):
        """Mapped windows whose name matches the regular expression."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name", pattern, check=False)
        return [int(w) for w in out.split()]

    def geometry(self, window):
        """The window's outer position on the screen and its size (border
        excluded), as xwininfo reports them."""
        out = self.run("xwininfo", "-id", str(window))
        value = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            value[key] = int(re.search(rf"{key}:\s+(-?\d+)", out).group(1))
        return Rect(
            value["Absolute upper-left X"],
            value["Absolute upper-left Y"],
            value["Width"],
            value["Height"],
        )

    def top_level_of(self, window):
        """The child of the root that holds `window`: the manager's frame, or
        the window itself when no manager reparents it."""
        while True:
            out = self.run("xwininfo", "-id", str(window), "-children")
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
            if parent == root:
                return window
            window = parent

    def focused_window(self):
        return int(self.xdotool("getwindowfocus", "-f").strip())

    def window_property(self, window, name):
        return self.run("xprop", "-id", str(window), name)

    def screenshot(self, path):
        return Screenshot(self.display, path)


def end_process(process):
    """Ends a program that the test started and that is still running."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
