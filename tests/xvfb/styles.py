#!/usr/bin/python3
"""The built program under every Qt style and colour scheme Debian ships for
Qt 6, on a bare X server: Fusion, Windows, Adwaita and Adwaita-Dark
(adwaita-qt6), the GTK platform theme (qt6-gtk-platformtheme) with GTK's
light and dark Adwaita, and qt6ct's "darker" scheme. For each, a screenshot
in OUT/<scheme>.png and pixel checks:

  - the client area and every label's background in the window's green;
  - the entries, the panels and the labels: each text contrasts at least
    4.5:1 with its background (WCAG's rule for body text);
  - the scheme did reach the window (a dark scheme's panels are dark).

    styles.py --program build/chargeur-accus --out DIR
"""

import argparse
import collections
import os
import shutil
import sys
import traceback

# The test desktop is shared with the measurements: tools/desktop/.
sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "desktop")
)
from desktop import Desktop, Failure, Rect, end_process, wait_until  # noqa: E402

CAPTION = "DerodErovi_1Devuzi_ZurorivIrodedor"
CLIENT = (971, 163)  # no window manager: the client area is where the window is
MONEY_GREEN = (0xC0, 0xDC, 0xC0)
LEAST_CONTRAST = 4.5
FREE_POINTS = [
    (2, 2),
    (85, 30),
    (100, 140),
    (164, 100),
    (176, 300),
    (420, 300),
    (300, 156),
    (100, 445),
    (430, 445),
    (430, 10),
]

# Label boxes: their left and top, one line high, as wide as their caption's
# shortest rendering; entries and panels as laid out at 96 dots per inch.
LABELS = {
    "NombreAccus": (8, 8, 60),
    "TensionMini": (160, 8, 60),
    "TensionMaxi": (256, 8, 60),
    "Transistor": (344, 8, 50),
    "Label3": (168, 56, 60),
    "Label2": (256, 56, 60),
    "Temps_Charge": (336, 56, 75),
    "Capacite_en_mA": (8, 96, 110),
    "Pour_un_accus": (8, 112, 130),
    "Ic_mA": (168, 112, 30),
    "Rc_Ohms": (240, 112, 50),
    "Label1": (312, 112, 50),
}
ENTRIES = {"Edit1": Rect(8, 24, 57, 21), "Edit3": Rect(8, 128, 89, 21)}
PANELS = {
    "Umin": Rect(168, 24, 65, 25),
    "Umax": Rect(256, 24, 65, 25),
    "TypePNP": Rect(344, 24, 73, 25),
    "Rmin": Rect(168, 72, 73, 25),
    "Rmax": Rect(256, 72, 73, 25),
    "Temps_Heure": Rect(336, 72, 81, 25),
    "Ic": Rect(168, 128, 57, 25),
    "Rc": Rect(240, 128, 57, 25),
    "P_Rc": Rect(312, 128, 65, 25),
}

QT6CT_DARKER = """[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
"""

# name: (environment, dark scheme, configuration files to write)
SCHEMES = {
    "fusion": ({"QT_STYLE_OVERRIDE": "Fusion"}, False, {}),
    "windows": ({"QT_STYLE_OVERRIDE": "Windows"}, False, {}),
    "adwaita": ({"QT_STYLE_OVERRIDE": "Adwaita"}, False, {}),
    "adwaita-dark": ({"QT_STYLE_OVERRIDE": "Adwaita-Dark"}, True, {}),
    "gtk-light": ({"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita"}, False, {}),
    "gtk-dark": ({"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}, True, {}),
    "qt6ct-darker": ({"QT_QPA_PLATFORMTHEME": "qt6ct"}, True, {"qt6ct/qt6ct.conf": QT6CT_DARKER}),
}


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def pixels(shot, rect):
    return [
        shot.pixel(CLIENT[0] + rect.x + i, CLIENT[1] + rect.y + j)
        for j in range(rect.height)
        for i in range(rect.width)
    ]


def text_on_background(shot, rect):
    """(background, contrast): the commonest colour in `rect` and the most
    contrasting pixel's contrast with it (a glyph's stem is in the full colour)."""
    seen = pixels(shot, rect)
    background = collections.Counter(seen).most_common(1)[0][0]
    return background, max(contrast(p, background) for p in seen)


def hex_of(colour):
    return "#" + bytes(colour).hex()


def check_scheme(shot, name, dark):
    """Fails on the first fault; returns the least contrast of each kind."""
    for x, y in FREE_POINTS:
        seen = shot.pixel(CLIENT[0] + x, CLIENT[1] + y)
        if seen != MONEY_GREEN:
            raise Failure(f"{name}: the client area at ({x}, {y}) is {hex_of(seen)}")
    least = {}
    for kind, boxes in (
        ("labels", {k: Rect(x, y, w, 13) for k, (x, y, w) in LABELS.items()}),
        (
            "entries",
            {k: Rect(r.x + 3, r.y + 3, r.width - 6, r.height - 6) for k, r in ENTRIES.items()},
        ),
        (
            "panels",
            {k: Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2) for k, r in PANELS.items()},
        ),
    ):
        for control, rect in boxes.items():
            background, ratio = text_on_background(shot, rect)
            if kind == "labels" and background != MONEY_GREEN:
                raise Failure(f"{name}: the label {control} stands on {hex_of(background)}")
            if ratio < LEAST_CONTRAST:
                raise Failure(
                    f"{name}: the text of {control} contrasts {ratio:.2f}:1 with "
                    f"its background {hex_of(background)}"
                )
            if kind == "panels" and (luminance(background) < 0.2) != dark:
                raise Failure(
                    f"{name}: the panel {control} is {hex_of(background)}, not the "
                    f"{'dark' if dark else 'light'} scheme's"
                )
            least[kind] = min(least.get(kind, 21.0), ratio)
    return least


def run_scheme(args, desktop, name):
    env, dark, files = SCHEMES[name]
    for path, text in files.items():
        full = os.path.join(desktop.env["XDG_CONFIG_HOME"], path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    process = desktop.launch(
        [args.program],
        env=dict(env, LC_ALL="C", QT_QPA_PLATFORM="xcb"),
        log=os.path.join(args.out, f"{name}.log"),
    )
    try:
        window = wait_until(
            f"the window under {name}", lambda: desktop.windows_named(f"^{CAPTION}$")
        )[0]
        wait_until("the window to take the keyboard", lambda: desktop.focused_window() == window)
        # Tab takes the focus, and with it the selection, out of Edit1.
        desktop.key("Tab")
        path = os.path.join(args.out, f"{name}.png")

        def painted():
            shot = desktop.screenshot(path)
            return (
                all(
                    shot.pixel(CLIENT[0] + x, CLIENT[1] + y) == MONEY_GREEN
                    for x, y in FREE_POINTS[:3]
                )
                and shot
            )

        try:
            shot = wait_until(f"the window painted under {name}", painted, interval=0.1)
        except Failure:
            shot = desktop.screenshot(path)
        least = check_scheme(shot, name, dark)
    finally:
        end_process(process)
    for path in files:
        os.remove(os.path.join(desktop.env["XDG_CONFIG_HOME"], path))
    print(
        f"ok {name}: least contrast labels {least['labels']:.2f}:1, entries "
        f"{least['entries']:.2f}:1, panels {least['panels']:.2f}:1; {name}.png"
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("schemes", nargs="*", default=sorted(SCHEMES))
    args = parser.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    work = os.path.join(args.out, "work")
    failed = []
    with Desktop(window_manager=False, work=work) as desktop:
        for name in args.schemes:
            try:
                run_scheme(args, desktop, name)
            except Failure as failure:
                print(f"FAIL {failure}", file=sys.stderr)
                failed.append(name)
            except Exception:
                traceback.print_exc()
                failed.append(name)
    if failed:
        print(f"failed: {' '.join(failed)}; screenshots and logs in {args.out}", file=sys.stderr)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
