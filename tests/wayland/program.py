"""The program's window as the Wayland scenarios see it: its names, its
panels as a screen reader reads them (AT-SPI), and the keys a person types
to fill them.

    main = main_window(reader)
    drive(sway, reader, main, KEYS)     # both computations, by keyboard
    expect_panels(reader, main, SECOND)
"""

from chargeur_window import PANELS
from desktop import Failure, Rect, wait_until

CAPTION = "DerodErovi_1Devuzi_ZurorivIrodedor"
TITLE = "chargeur-accus"
OUTER = Rect(971, 163, 442, 480)  # the designed outer place and size
FIRST = {"Umax": "9,8", "Umin": "8,6", "Rmin": "550", "Rmax": "650"}
SECOND = {"Temps_Heure": "12", "P_Rc": "1,816", "Ic": "120", "Rc": "10,80", "TypePNP": "BD140"}
# The client area the controls need; Qt's own frame under weston takes the
# rest of the 442 x 480.
CONTROLS_AREA = Rect(0, 0, 421, 433)
# Edit1 (its selection shows only in an active window).
EDIT1 = Rect(8, 24, 57, 21)


# The cell count, then the capacity, each computed by keyboard.
KEYS = [
    ("type", "4"),
    ("key", "Tab"),
    ("key", "Return"),
    ("key", "Tab"),
    ("type", "1,2"),
    ("key", "Tab"),
    ("key", "space"),
]


def drive(desktop, reader, main, keys):
    """Types and presses `keys`; waits for the panels each Return or space
    fills. Returns the panel texts expected at the end."""
    expect = {}
    for kind, value in keys:
        if kind == "type":
            desktop.type(value)
        else:
            desktop.key(value)
        if kind == "key" and value in ("Return", "space"):
            expect.update(FIRST if not expect else SECOND)
            expect_panels(reader, main, expect)
    return expect


def main_window(reader):
    app = reader.application(TITLE)
    return wait_until(
        "the main window on the accessibility bus",
        lambda: [w for w in reader.top_levels(app) if w is not None and w.name == CAPTION],
    )[0]


def entry(reader, main, caption):
    return reader.control(main, caption, reader.at.ROLE_TEXT)


def button_named_after(reader, main, index):
    """The `index`-th "Calculer" push button in the window's order."""
    buttons = reader.find_all(
        main, lambda a: reader.role(a) == reader.at.ROLE_PUSH_BUTTON and a.name == "Calculer"
    )
    if len(buttons) != 2:
        raise Failure(f"expected two 'Calculer' buttons, found {len(buttons)}")
    return buttons[index]


def expect_panels(reader, main, expected):
    for name, text in expected.items():
        panel = reader.panel(main, PANELS[name])

        def shows():
            panel.clearCache()
            return reader.text(panel) == text

        try:
            wait_until(f"the panel {name} to read {text!r}", shows)
        except Failure:
            raise Failure(f"the panel {name} reads {reader.text(panel)!r}, expected {text!r}")


def showing(reader, node):
    """A closed box stays on the bus, no longer showing."""
    node.clearCache()
    return reader.has_state(node, reader.at.STATE_SHOWING)


def wait_focus(reader, node, what):
    def has_focus():
        node.clearCache()
        return reader.focused(node)

    wait_until(f"the focus on {what}", has_focus)
