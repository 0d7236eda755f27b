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
