"""What the X11 and Wayland tests know of the program's window, kept in one
place so that a change to the form changes every test that looks at it."""

# Points of the client area that no control covers: the window's colour.
# The last three stand where scroll bars would show.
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

# The label above each panel, read with spaces for underscores; the panel
# itself is named after the text it shows.
PANELS = {
    "Umax": "TensionMaxi",
    "Umin": "TensionMini",
    "Rmin": "R LED Min",
    "Rmax": "R LED Max",
    "TypePNP": "Transistor",
    "Temps_Heure": "Temps Charge",
    "Ic": "Ic mA",
    "Rc": "Rc Ohms",
    "P_Rc": "Rc Watts",
}
