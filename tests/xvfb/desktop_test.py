#!/usr/bin/python3
"""The test desktop itself: a program started as soon as the desktop is up
gets its window shown and framed by openbox. openbox announces itself before
it manages windows, and a window mapped in between was never shown, so a
scenario whose program started quickly waited for its window in vain.

    desktop_test.py
"""

import os
import sys
import unittest

# The test desktop is shared with the measurements: tools/desktop/.
sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "desktop")
)
from desktop import Desktop, wait_until  # noqa: E402


class WindowManagerReady(unittest.TestCase):
    def test_a_window_mapped_at_once_is_framed(self):
        # The gap lasts a fraction of a second after openbox starts: each
        # desktop gives one chance to fall into it.
        for attempt in range(5):
            with self.subTest(attempt=attempt), Desktop(dbus=False) as desktop:
                window = desktop.x.map_window()
                wait_until(
                    "openbox to frame the window mapped at once",
                    lambda: desktop.x.parent(window) not in (None, desktop.x.root),
                )


if __name__ == "__main__":
    unittest.main()
