#!/usr/bin/python3
"""The built program on a real X server, used as a person would: typing,
Tab, Enter, the space bar, mouse clicks, closing the window; checked in
screenshots and through the accessibility bus, as a screen reader reads it,
and (scenario orca) in what the real Orca screen reader speaks.

    scenarios.py --program build/chargeur-accus --assets assets \
                 --locales DIR --out DIR SCENARIO

Each scenario runs on a desktop of its own (Xvfb, openbox or none, a private
session D-Bus) and leaves its screenshots in OUT/SCENARIO/.
"""

import argparse
import contextlib
import os
import shutil
import sys

# The test desktop is shared with the measurements: tools/desktop/.
sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "desktop")
)
from desktop import Desktop, Failure, Rect, end_process  # noqa: E402
from desktop import ran_through, read_image, stays_false, wait_until  # noqa: E402
from chargeur_window import FREE_POINTS, PANELS  # noqa: E402
from reader import ScreenReader  # noqa: E402
from speech import Orca  # noqa: E402

CAPTION = "DerodErovi_1Devuzi_ZurorivIrodedor"
TITLE = "chargeur-accus"  # the program's file name: the caption of its boxes
OUTER = Rect(971, 163, 442, 480)
MONEY_GREEN = (0xC0, 0xDC, 0xC0)


def designed_controls():
    """Name -> client rectangle at 96 dots per inch, from the design's one table."""
    path = os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "window", "designed_controls.tsv"
    )
    controls = {}
    with open(path, encoding="utf-8") as rows:
        for line in rows:
            if line.startswith("#") or not line.strip():
                continue
            name, _kind, left, top, width, height = line.rstrip("\n").split("\t")[:6]
            controls[name] = Rect(int(left), int(top), int(width), int(height))
    return controls


CONTROLS = designed_controls()
DOC = CONTROLS["Doc"]  # the photograph's box
DOC_PICTURE = (151, 276)
CHARGACC = CONTROLS["ChargAcc"]  # the diagram's box
CHARGACC_PICTURE = (216, 270)

# Each entry's name: the first line of the caption above it, with spaces for
# underscores (Edit3's second line is its description).
EDIT1 = "NombreAccus"
EDIT3 = "Capacite en Ampère"
FIRST = ("Umax", "Umin", "Rmin", "Rmax")
SECOND = ("Temps_Heure", "P_Rc", "Ic", "Rc", "TypePNP")


def convert_error(text):
    return f"'{text}' n'est pas une valeur en virgule flottante correcte."


DIVISION_BY_ZERO = "Division par zéro en virgule flottante."
OVERFLOW = "Débordement en virgule flottante."


class Scenario:
    """One run of the program on its own desktop."""

    def __init__(self, args, name, window_manager=True, french=True, first=None):
        """`first`, given the scenario, makes what starts on the desktop
        before the program (a screen reader, as a blind user has it): a
        context manager, whose value the body finds as `started`."""
        self.args = args
        self.first = first
        self.started = None
        self.name = name
        self.out = os.path.join(args.out, name)
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.window_manager = window_manager
        self.separator = "," if french else "."
        self.locale_env = (
            {"LC_ALL": "fr_FR.UTF-8", "LOCPATH": args.locales} if french else {"LC_ALL": "C"}
        )
        self.shots = 0

    # --- set-up and tear-down

    def run(self, body):
        work = os.path.join(self.out, "work")
        with Desktop(
            window_manager=self.window_manager, work=work
        ) as desktop, contextlib.ExitStack() as first:
            self.desktop = desktop
            self.reader = ScreenReader(desktop)
            if self.first is not None:
                self.started = first.enter_context(self.first(self))
            env = dict(self.locale_env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            self.program = desktop.launch(
                [self.args.program], env=env, log=os.path.join(self.out, "program.log")
            )
            try:
                self.window = wait_until(
                    "the main window to be mapped",
                    lambda: self.desktop.windows_named(f"^{CAPTION}$") or self._ended(),
                )[0]
                self.app = self.reader.application(TITLE)
                self.main = self._main_window()
                body(self)
            except BaseException:
                self.shot("failure")
                raise
            finally:
                end_process(self.program)
        shutil.rmtree(work, ignore_errors=True)

    def _ended(self):
        if self.program.poll() is not None:
            raise Failure(
                f"the program ended with exit code {self.program.returncode} "
                f"before its window showed; see {self.out}/program.log"
            )
        return None

    def _main_window(self):
        return wait_until(
            "the main window on the accessibility bus",
            lambda: [
                w for w in self.reader.top_levels(self.app) if w is not None and w.name == CAPTION
            ],
        )[0]

    # --- where things are

    def client(self):
        """The client area on the screen: the program's own X window."""
        return self.desktop.geometry(self.window)

    def frame(self):
        return self.desktop.geometry(self.desktop.top_level_of(self.window))

    def on_screen(self, rect):
        origin = self.client()
        return Rect(origin.x + rect.x, origin.y + rect.y, rect.width, rect.height)

    def click_control(self, name):
        self.desktop.click(*self.on_screen(CONTROLS[name]).centre())

    def is_push_button(self, node):
        return self.reader.role(node) == self.reader.at.ROLE_PUSH_BUTTON

    def button(self, name):
        """The push button that stands where the layout puts `name`."""
        where = self.on_screen(CONTROLS[name])
        buttons = [
            b
            for b in self.reader.find_all(self.main, self.is_push_button)
            if self.reader.extents(b) == where
        ]
        if len(buttons) != 1:
            raise Failure(
                f"expected one push button at {where} for {name}, found " f"{len(buttons)}"
            )
        if buttons[0].name != "Calculer":
            raise Failure(f"{name} reads {buttons[0].name!r}, not 'Calculer'")
        return buttons[0]

    def entry(self, caption):
        return self.reader.control(self.main, caption, self.reader.at.ROLE_TEXT)

    def panel(self, name):
        return self.reader.panel(self.main, PANELS[name])

    # --- waiting for what a person would see or hear

    def wait_focus(self, node, what):
        def has_focus():
            node.clearCache()
            return self.reader.focused(node)

        wait_until(f"the focus on {what}", has_focus)

    def wait_text(self, node, text, what):
        def shows():
            node.clearCache()
            return self.reader.text(node) == text

        try:
            wait_until(f"{what} to read {text!r}", shows)
        except Failure:
            raise Failure(f"{what} reads {self.reader.text(node)!r}, expected {text!r}")

    def local(self, text):
        return text.replace(",", self.separator)

    def expect_panels(self, expected):
        """`expected`: panel name to text, written with a comma. A panel's
        accessible name is its text too."""
        for name, text in expected.items():
            panel = self.panel(name)
            what = f"the panel {name} (under {PANELS[name]!r})"
            self.wait_text(panel, self.local(text), what)
            if panel.name != self.local(text):
                raise Failure(f"{what} is named {panel.name!r}, expected {self.local(text)!r}")

    def panel_texts(self, names):
        return {name: self.reader.text(self.panel(name)) for name in names}

    def error_box(self, message):
        """Waits for the error box, checks its caption and text, returns it."""
        boxes = wait_until("the error box", lambda: self.desktop.windows_named(f"^{TITLE}$"))
        if len(boxes) != 1:
            raise Failure(f"{len(boxes)} windows captioned {TITLE!r} are showing")
        alert = wait_until(
            "the error box on the accessibility bus", lambda: self.reader.alerts(self.app, TITLE)
        )[0]
        texts = [
            a.name
            for a in self.reader.descendants(alert)
            if self.reader.role(a) == self.reader.at.ROLE_LABEL and a.name
        ]
        if self.local(message) not in texts:
            raise Failure(f"the error box reads {texts!r}, expected {self.local(message)!r}")
        return alert

    def windows_with_pid(self):
        """The X windows that carry the program's pid (_NET_WM_PID), as a tool
        that lists a program's windows finds them."""
        out = self.desktop.run("xdotool", "search", "--pid", str(self.program.pid), check=False)
        return sorted(int(w) for w in out.split())

    def box_gone(self):
        wait_until("the error box to close", lambda: not self.desktop.windows_named(f"^{TITLE}$"))

    def ok_button(self, alert):
        buttons = self.reader.find_all(alert, self.is_push_button)
        if [b.name for b in buttons] != ["OK"]:
            raise Failure(f"the error box's buttons are {[b.name for b in buttons]!r}")
        return buttons[0]

    def click_ok(self, alert):
        self.desktop.click(*self.reader.extents(self.ok_button(alert)).centre())

    def shot(self, label):
        self.shots += 1
        path = os.path.join(self.out, f"{self.shots:02d}-{label}.png")
        return self.desktop.screenshot(path)

    def close_and_expect_exit_0(self, how):
        how()
        code = (
            wait_until("the program to end", lambda: self.program.poll() is not None)
            and self.program.returncode
        )
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")


# --- checks on a screenshot --------------------------------------------------


def assert_colour(shot, px, py, colour, what):
    seen = shot.pixel(px, py)
    if seen != colour:
        raise Failure(
            f"{what} at screen ({px}, {py}) is #{bytes(seen).hex()}, "
            f"expected #{bytes(colour).hex()}"
        )


def assert_area(shot, rect, colour, what):
    for j in range(rect.height):
        for i in range(rect.width):
            assert_colour(shot, rect.x + i, rect.y + j, colour, what)


def assert_picture(shot, at, picture_path, size, what, tolerance):
    """The picture's pixels, from its own top-left corner, at `at` on the
    screen, over `size` (the part of the picture the box shows)."""
    width, height, data = read_image(picture_path)
    total = 0
    worst = 0
    for j in range(size[1]):
        for i in range(size[0]):
            k = 3 * (j * width + i)
            expected = data[k : k + 3]
            seen = shot.pixel(at[0] + i, at[1] + j)
            for a, b in zip(expected, seen):
                total += abs(a - b)
                worst = max(worst, abs(a - b))
    mean = total / (3 * size[0] * size[1])
    if mean > tolerance:
        raise Failure(
            f"{what} does not match {os.path.basename(picture_path)} from "
            f"screen {at}: mean difference {mean:.2f} per channel (largest {worst})"
        )


def check_pictures(shot, client, assets):
    def at(x, y):
        return (client.x + x, client.y + y)

    def screen(rect):
        return Rect(client.x + rect.x, client.y + rect.y, rect.width, rect.height)

    # The photograph: its top-left at the box's, unscaled; its bottom three
    # rows cut off; a 10-pixel strip of the window colour at its right.
    shown = (DOC_PICTURE[0], DOC.height)
    assert_picture(
        shot,
        at(DOC.x, DOC.y),
        os.path.join(assets, "Doc.jpg"),
        shown,
        "the photograph",
        tolerance=1.0,
    )
    strip = Rect(DOC.x + DOC_PICTURE[0], DOC.y, DOC.width - DOC_PICTURE[0], DOC.height)
    assert_area(shot, screen(strip), MONEY_GREEN, "the strip right of the photograph")
    below = Rect(DOC.x, DOC.y + DOC.height, DOC_PICTURE[0], DOC_PICTURE[1] - DOC.height)
    assert_area(shot, screen(below), MONEY_GREEN, "the photograph's cut-off bottom rows")

    # The diagram: whole, with a 1-pixel column and a 3-pixel band of the
    # window colour at the right and the bottom of its box.
    assert_picture(
        shot,
        at(CHARGACC.x, CHARGACC.y),
        os.path.join(assets, "ChargAcc.png"),
        CHARGACC_PICTURE,
        "the diagram",
        tolerance=0.5,
    )
    column = Rect(
        CHARGACC.x + CHARGACC_PICTURE[0],
        CHARGACC.y,
        CHARGACC.width - CHARGACC_PICTURE[0],
        CHARGACC.height,
    )
    band = Rect(
        CHARGACC.x,
        CHARGACC.y + CHARGACC_PICTURE[1],
        CHARGACC.width,
        CHARGACC.height - CHARGACC_PICTURE[1],
    )
    assert_area(shot, screen(column), MONEY_GREEN, "the column right of the diagram")
    assert_area(shot, screen(band), MONEY_GREEN, "the band below the diagram")


def wait_painted(s, what):
    """Screenshots until the window shows its colour where no control is."""
    client = s.client()

    def painted():
        shot = s.shot(what)
        if all(shot.pixel(client.x + x, client.y + y) == MONEY_GREEN for x, y in FREE_POINTS):
            return shot
        os.remove(shot.path)
        s.shots -= 1
        return None

    return wait_until("the window to be painted in its colour", painted, interval=0.1)


def check_window(s, expected_frame):
    frame = wait_until(
        f"the window's outer frame at {expected_frame}",
        lambda: s.frame() == expected_frame and s.frame(),
    )
    client = s.client()
    if client.width < 421 or client.height < 433:
        raise Failure(f"the client area {client} cannot hold the controls (421 x 433)")
    name = s.desktop.window_property(s.window, "_NET_WM_NAME")
    if f'"{CAPTION}"' not in name:
        raise Failure(f"the title is {name.strip()!r}, expected {CAPTION!r}")
    icon = s.desktop.window_property(s.window, "_NET_WM_ICON")
    if "Icon (32 x 32)" not in icon:
        raise Failure(f"the window carries no 32 x 32 icon: {icon[:80]!r}")
    shot = wait_painted(s, "window")
    shot.save_crop(frame, os.path.join(s.out, "frame.png"))
    for x, y in FREE_POINTS:
        assert_colour(
            shot, client.x + x, client.y + y, MONEY_GREEN, f"the client background at ({x}, {y})"
        )
    check_pictures(shot, client, s.args.assets)
    return shot


def check_no_stray_windows(s, when):
    """The main window is the program's only X window once its boxes are
    closed, and it holds no window of its own (a native child widget)."""

    def only_the_main_window():
        found = s.windows_with_pid()
        children = s.desktop.run("xwininfo", "-id", str(s.window), "-children")
        return (found == [s.window] and "\n     0 children." in children) or None

    try:
        wait_until(f"{when}, the main window alone", only_the_main_window)
    except Failure:
        raise Failure(
            f"{when}, the program's windows are "
            f"{[hex(w) for w in s.windows_with_pid()]} (the main window "
            f"{hex(s.window)}), and the main window holds:\n"
            + s.desktop.run("xwininfo", "-id", str(s.window), "-tree")
        )


# --- the scenarios ---------------------------------------------------------


def check_designed_places(s):
    """Each panel, where a screen reader finds it, at its designed place and size."""
    for name in PANELS:
        seen = s.reader.extents(s.panel(name))
        if seen != s.on_screen(CONTROLS[name]):
            raise Failure(f"the panel {name} is at {seen}, designed at {CONTROLS[name]}")


def window_with_manager(s):
    """Place, size, colours and pictures under openbox; the panels where designed."""
    check_window(s, OUTER)
    check_designed_places(s)
    s.close_and_expect_exit_0(lambda: s.desktop.x.ask_manager_to_close(s.window))


def keyboard_and_mouse(s):
    """Typing, Tab, Shift+Tab, arrows, Enter, space and Escape, and mouse
    clicks, with the results read as a screen reader reads them."""
    edit1, edit3 = s.entry(EDIT1), s.entry(EDIT3)
    calcul, calcul_i = s.button("Calcul"), s.button("Calcul_I")
    s.wait_focus(edit1, "Edit1 at start")
    s.wait_text(edit1, "Nb ?", "Edit1")
    if s.reader.selection(edit1) != [(0, 4)]:
        raise Failure(
            f"Edit1's selection at start is {s.reader.selection(edit1)}, "
            "expected the whole 'Nb ?'"
        )
    before = {name: name for name in PANELS}
    s.expect_panels(before)

    s.desktop.type("4")
    s.wait_text(edit1, "4", "Edit1 after typing 4")
    s.desktop.key("Tab")
    s.wait_focus(calcul, "Calcul after Tab")
    # Escape does nothing: the focus stays on Calcul, where Enter clicks it.
    renamed = s.reader.listen("object:property-change:accessible-name")
    s.desktop.key("Escape")
    s.desktop.key("Return")
    first = {"Umax": "9,8", "Umin": "8,6", "Rmin": "550", "Rmax": "650"}
    s.expect_panels(first)
    # Each new text is announced as the panel's new name.
    for name, text in first.items():
        wait_until(
            f"the event that renames the panel {name} {text!r}",
            lambda: s.reader.pump() or any(source.name == s.local(text) for source, _ in renamed),
        )
    s.wait_text(edit3, "", "Edit3 after Calcul")
    if not s.reader.focused(calcul):
        raise Failure("Escape or Enter moved the focus away from Calcul")
    s.shot("after-calcul")

    s.desktop.key("Tab")
    s.wait_focus(edit3, "Edit3 after Tab")
    s.desktop.type(s.local("1,2"))
    s.desktop.key("Tab")
    s.wait_focus(calcul_i, "Calcul_I after Tab")
    s.desktop.key("space")
    s.expect_panels(
        {"Temps_Heure": "12", "P_Rc": "1,816", "Ic": "120", "Rc": "10,80", "TypePNP": "BD140"}
    )

    # Shift+Tab back into Edit3 selects its text; Enter in an entry computes
    # nothing (the Tab after it is handled only once the Enter was).
    s.desktop.key("shift+Tab")
    s.wait_focus(edit3, "Edit3 after Shift+Tab")
    if s.reader.selection(edit3) != [(0, 3)]:
        raise Failure(f"Edit3's selection after Shift+Tab is {s.reader.selection(edit3)}")
    s.desktop.type(s.local("2,5"))
    s.wait_text(edit3, s.local("2,5"), "Edit3 after typing over its selection")
    s.desktop.key("Return")
    s.desktop.key("Tab")
    s.wait_focus(calcul_i, "Calcul_I after Enter and Tab in Edit3")
    after_first = {
        "Temps_Heure": "12",
        "P_Rc": "1,816",
        "Ic": "120",
        "Rc": "10,80",
        "TypePNP": "BD140",
    }
    seen = s.panel_texts(SECOND)
    if seen != {k: s.local(v) for k, v in after_first.items()}:
        raise Failure(f"Enter in Edit3 changed the panels: {seen}")

    # A mouse click on Calcul_I computes with 2,5.
    s.click_control("Calcul_I")
    s.expect_panels(
        {"Temps_Heure": "12", "P_Rc": "2,7", "Ic": "250", "Rc": "5,20", "TypePNP": "BD140"}
    )

    # A mouse click into Edit1 places the caret and selects nothing.
    s.click_control("Edit1")
    s.wait_focus(edit1, "Edit1 after a click")
    if s.reader.selection(edit1) not in ([], [(0, 0)]):
        raise Failure(f"a click into Edit1 selected {s.reader.selection(edit1)}")

    # Right from Calcul goes to the panel Umax; Tab from there to Edit3.
    s.desktop.key("Tab")
    s.wait_focus(calcul, "Calcul after Tab from Edit1")
    s.desktop.key("Right")
    s.wait_focus(s.panel("Umax"), "the panel Umax after Right")
    s.desktop.key("Tab")
    s.wait_focus(edit3, "Edit3 after Tab from Umax")
    # Tab wraps from Calcul_I to Edit1; Shift+Tab wraps back.
    s.desktop.key("Tab", "Tab")
    s.wait_focus(edit1, "Edit1 after Tab from Calcul_I")
    s.desktop.key("shift+Tab")
    s.wait_focus(calcul_i, "Calcul_I after Shift+Tab from Edit1")
    s.shot("end")

    s.close_and_expect_exit_0(lambda: s.desktop.key("alt+F4"))


def error_boxes(s):
    """Every kind of error in its box; what survives it; the focus back on
    the clicked button; clicks blocked while a box is up."""
    edit1, edit3 = s.entry(EDIT1), s.entry(EDIT3)
    calcul, calcul_i = s.button("Calcul"), s.button("Calcul_I")
    s.wait_focus(edit1, "Edit1 at start")

    # A click on Calcul right after start.
    s.click_control("Calcul")
    alert = s.error_box(convert_error("Nb ?"))
    s.wait_text(edit3, "", "Edit3 under the box")
    s.shot("error-box")
    # The box is modal: a click on Calcul_I reaches no handler (it would
    # open a second box, on top of this one).
    s.click_control("Calcul_I")
    stays_false(
        "a click on Calcul_I to reach its handler while the error box is up",
        lambda: len(s.desktop.windows_named(f"^{TITLE}$")) > 1,
        seconds=1.0,
    )

    # Enter closes the box; the focus is back on Calcul, so Enter repeats.
    s.desktop.key("Return")
    s.box_gone()
    s.wait_focus(calcul, "Calcul after the box")
    check_no_stray_windows(s, "after the first error box")
    s.desktop.key("Return")
    alert = s.error_box(convert_error("Nb ?"))
    s.click_ok(alert)
    s.box_gone()
    s.wait_focus(calcul, "Calcul after OK was clicked")
    s.expect_panels({name: name for name in PANELS})

    # Calcul emptied Edit3: Calcul_I now converts an empty text.
    s.desktop.key("Tab")
    s.wait_focus(edit3, "Edit3")
    s.desktop.key("Tab")
    s.wait_focus(calcul_i, "Calcul_I")
    s.desktop.key("Return")
    s.error_box(convert_error(""))
    s.desktop.key("space")
    s.box_gone()
    s.wait_focus(calcul_i, "Calcul_I after the box")

    # Capacity 0, then a valid one: the panels change only then.
    s.desktop.key("shift+Tab")
    s.wait_focus(edit3, "Edit3")
    s.desktop.type("0")
    s.desktop.key("Tab")
    s.wait_focus(calcul_i, "Calcul_I")
    s.desktop.key("space")
    alert = s.error_box(DIVISION_BY_ZERO)
    s.click_ok(alert)
    s.box_gone()
    s.wait_focus(calcul_i, "Calcul_I after the box")
    s.expect_panels({name: name for name in SECOND})
    s.desktop.key("shift+Tab")
    s.wait_focus(edit3, "Edit3")
    s.desktop.type("1")
    s.desktop.key("Tab")
    s.wait_focus(calcul_i, "Calcul_I")
    s.desktop.key("Return")
    # No cell count remembered yet: the rating is 1.
    s.expect_panels(
        {"Temps_Heure": "12", "P_Rc": "1", "Ic": "100", "Rc": "13,00", "TypePNP": "BC557"}
    )

    # A cell count that overflows: its panels stay, Edit3 is emptied, and
    # the count is still remembered for the rating.
    s.click_control("Edit1")
    s.wait_focus(edit1, "Edit1")
    s.desktop.key("ctrl+a")
    s.desktop.type(s.local("1,55E306"))
    s.wait_text(edit1, s.local("1,55E306"), "Edit1")
    s.click_control("Calcul")
    alert = s.error_box(OVERFLOW)
    s.wait_text(edit3, "", "Edit3 under the box")
    s.desktop.key("Return")
    s.box_gone()
    s.wait_focus(calcul, "Calcul after the box")
    s.expect_panels({name: name for name in FIRST})
    s.desktop.key("Tab")
    s.wait_focus(edit3, "Edit3")
    s.desktop.type("1")
    s.desktop.key("Tab")
    s.wait_focus(calcul_i, "Calcul_I")
    s.desktop.key("Return")
    s.expect_panels(
        {"Temps_Heure": "12", "P_Rc": "2,635E305", "Ic": "100", "Rc": "13,00", "TypePNP": "BC557"}
    )
    s.shot("end")

    s.close_and_expect_exit_0(lambda: s.desktop.key("alt+F4"))


def without_window_manager(s):
    """On a bare X server: the same place and size, the error box, the focus
    back on the button afterwards, and a close request."""
    check_window(s, OUTER)
    if s.client() != OUTER:
        raise Failure(f"without a window manager the window itself is at {s.client()}")
    edit1 = s.entry(EDIT1)
    calcul = s.button("Calcul")
    s.wait_focus(edit1, "Edit1 at start")

    check_no_stray_windows(s, "at start")
    s.click_control("Calcul")
    alert = s.error_box(convert_error("Nb ?"))
    s.shot("error-box")
    s.desktop.key("Return")
    s.box_gone()
    s.wait_focus(calcul, "Calcul after the box")
    check_no_stray_windows(s, "after the first error box")
    s.desktop.key("space")
    alert = s.error_box(convert_error("Nb ?"))
    s.click_ok(alert)
    s.box_gone()
    s.wait_focus(calcul, "Calcul after OK was clicked")

    s.desktop.key("shift+Tab")
    s.wait_focus(edit1, "Edit1 after Shift+Tab")
    s.desktop.type("4")
    s.desktop.key("Tab")
    s.wait_focus(calcul, "Calcul")
    s.desktop.key("Return")
    s.expect_panels({"Umax": "9,8", "Umin": "8,6", "Rmin": "550", "Rmax": "650"})
    s.shot("end")

    s.close_and_expect_exit_0(lambda: s.desktop.x.ask_to_close(s.window))


def orca_speaks(s):
    """The real Orca screen reader, in French, as a blind user hears the
    window: each panel as its caption, its value and its role, before and
    after both computations; each entry with every line of its caption and
    its whole text; and an error box. All that Orca said is left in
    OUT/orca/spoken.txt. Orca runs before the program starts, as a blind
    user's does (Scenario.first)."""
    with contextlib.nullcontext(s.started) as orca:
        # Each key once Orca is done with what came before, as a blind user
        # waits for it to finish.
        def after(keys, expected, what):
            orca.wait_idle(what)
            mark = orca.mark()
            s.desktop.key(*keys)
            orca.wait_for(expected, mark, what)

        # Orca 43 reads a panel with its role, "étiquette"; Orca 48 reads a
        # label without it.
        def panels(order, values):
            for name in order:
                read = f"{PANELS[name]} {s.local(values[name])}"
                after(["Right"], [(f"{read} étiquette.", read)], f"the panel {name}")

        # At start, once Orca has found the focus: Edit1, its text selected.
        orca.wait_for(["NombreAccus texte.", "Nb ? sélectionné."], 0, "Edit1 at start")
        before = {name: name for name in PANELS}
        after(["Tab"], ["Calculer bouton."], "Calcul")
        panels(["Umax", "Umin"], before)
        after(
            ["Right"],
            ["Capacite en Ampère texte.", "Pour_1_Accus sélectionné.", "et virgule pour décimal."],
            "Edit3 with its two lines",
        )
        after(["Tab"], ["Calculer bouton."], "Calcul_I")
        panels(["Ic", "Rc", "P_Rc", "Rmax", "Rmin", "TypePNP", "Temps_Heure"], before)

        # Round to Edit1; both computations, each panel heard with its value.
        after(["Right"], ["NombreAccus texte.", "Nb ? sélectionné."], "Edit1")
        s.desktop.type("4")
        after(["Tab"], ["Calculer bouton."], "Calcul")
        s.desktop.key("Return")
        s.expect_panels({"Umax": "9,8"})
        computed = {
            "Umax": "9,8",
            "Umin": "8,6",
            "Rmin": "550",
            "Rmax": "650",
            "Temps_Heure": "12",
            "P_Rc": "1,816",
            "Ic": "120",
            "Rc": "10,80",
            "TypePNP": "BD140",
        }
        panels(["Umax", "Umin"], computed)
        after(
            ["Right"],
            ["Capacite en Ampère texte.", "et virgule pour décimal."],
            "Edit3 emptied by Calcul",
        )
        s.desktop.type(s.local("1,2"))
        after(["Tab"], ["Calculer bouton."], "Calcul_I")
        s.desktop.key("Return")
        s.expect_panels({"TypePNP": "BD140"})
        panels(["Ic", "Rc", "P_Rc", "Rmax", "Rmin", "TypePNP", "Temps_Heure"], computed)

        # The entries' texts are heard whole, down to their last character.
        after(["Right"], ["NombreAccus texte.", "4 sélectionné."], "Edit1 holding 4")
        after(["Tab"], ["Calculer bouton."], "Calcul")
        panels(["Umax", "Umin"], computed)
        after(
            ["Right"],
            [
                "Capacite en Ampère texte.",
                f"{s.local('1,2')} sélectionné.",
                "et virgule pour décimal.",
            ],
            "Edit3 holding 1,2",
        )

        # An error is heard as well: the box, its text and its button; then
        # the button again, where the focus returns.
        s.desktop.type("x")
        after(["Tab"], ["Calculer bouton."], "Calcul_I")
        after(["Return"], [f"alerte {TITLE}.", convert_error("x"), "OK bouton."], "the error box")
        after(["Return"], ["Calculer bouton."], "Calcul_I after the box")
    with open(os.path.join(s.out, "spoken.txt"), "w", encoding="utf-8") as out:
        out.writelines(f"{line}\n" for line in orca.spoken)
    s.close_and_expect_exit_0(lambda: s.desktop.key("alt+F4"))


SCENARIOS = {
    "window": (window_with_manager, dict(window_manager=True, french=False)),
    "keyboard": (keyboard_and_mouse, dict(window_manager=True, french=True)),
    "errors": (error_boxes, dict(window_manager=True, french=True)),
    "bare": (without_window_manager, dict(window_manager=False, french=False)),
    "orca": (
        orca_speaks,
        dict(
            window_manager=True,
            french=True,
            first=lambda s: Orca(s.desktop, s.reader, os.path.join(s.out, "work"), s.locale_env),
        ),
    ),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--locales", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    body, options = SCENARIOS[args.scenario]
    scenario = Scenario(args, args.scenario, **options)
    if not ran_through(lambda: scenario.run(body), args.scenario):
        print(f"screenshots and logs: {scenario.out}", file=sys.stderr)
        return 1
    print(f"ok {args.scenario}: screenshots in {scenario.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
