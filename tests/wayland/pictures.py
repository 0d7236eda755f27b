"""Screenshots of the window held to each other and to the designed window:
pixel for pixel, the same window at twice the size, Qt's own frame.

    shot, client = wait_same(take, locate, reference, Rect(0, 0, 442, 480), "...")
"""

import os
import re

from desktop import Failure, Rect, wait_until


def differences(seen, reference, area, skip=None):
    """Pixels of `area` (client coordinates) where `seen` and `reference`
    differ, `skip` left out."""
    count = 0
    for y in range(area.y, area.y + area.height):
        if seen.row(area.x, y, area.width) == reference.row(area.x, y, area.width) and not skip:
            continue
        for x in range(area.x, area.x + area.width):
            if skip and skip.x <= x < skip.x + skip.width and skip.y <= y < skip.y + skip.height:
                continue
            if seen.pixel(x, y) != reference.pixel(x, y):
                count += 1
    return count


def wait_same(take, locate, reference, area, what, skip=None):
    """Screenshots until the client area matches the reference pixel for
    pixel over `area` (the caret blinks: both may need the same phase). Of
    the screenshots that did not match, only the last is kept, and only when
    none ever did."""
    last = {}

    def same():
        shot = take()
        if last.get("path"):
            os.remove(last["path"])
        last["path"] = shot.path
        client = locate(shot)
        if client is None:
            last["why"] = "the window is not on the screen"
            return None
        crop = shot.crop(Rect(client.x, client.y, client.width, client.height))
        last["why"] = f"{differences(crop, reference, area, skip)} pixels differ"
        if last["why"].startswith("0 "):
            last["path"] = None
            return (shot, client)
        return None

    try:
        return wait_until(what, same, interval=0.2)
    except Failure:
        raise Failure(f"{what}: {last.get('why')} (screenshot {last.get('path')})")


def check_buffers(protocol):
    """In the client's side of the Wayland protocol (WAYLAND_DEBUG): the
    window's surface says its buffers are at scale 2, and every buffer made
    is 884 x 960, twice the window. Qt says it with the surface's buffer
    scale, or, where the compositor offers fractional scales (Qt 6.8 on
    sway 1.10), with a viewport that shows the buffer at the window's 442 x
    480. libwayland names an object "wl_surface@13" up to 1.22 and
    "wl_surface#13" since."""
    scaled = re.search(r"wl_surface[@#]\d+\.set_buffer_scale\(2\)", protocol)
    viewed = re.search(r"wp_viewport[@#]\d+\.set_destination\(442, 480\)", protocol)
    if not (scaled or viewed):
        raise Failure("the window never set its buffers' scale to 2")
    sizes = set(re.findall(r"create_buffer\(new id wl_buffer[@#]\d+, \d+, (\d+), (\d+),", protocol))
    if sizes != {("884", "960")}:
        raise Failure(f"the window's buffers are {sorted(sizes)}, expected 884 x 960 only")
    how = "buffer scale 2" if scaled else "a viewport of 442 x 480"
    print(f"ok scale 2: buffers of 884 x 960 shown at {how}")


def check_sharp(double, single):
    """`double` shows the same window as `single` at twice the size, drawn
    at that size: averaged over each 2 x 2 block it is close to the window
    at scale 1, and under the captions most blocks are uneven (a scale-1
    picture blown up pixel by pixel would show each as a uniform 2 x 2
    block). A compositor's smooth blow-up of a scale-1 buffer is what
    check_buffers rules out."""
    total = 0
    for y in range(single.height):
        for x in range(single.width):
            block = [double.pixel(2 * x + i, 2 * y + j) for i in (0, 1) for j in (0, 1)]
            mean = [sum(p[c] for p in block) / 4 for c in range(3)]
            total += sum(abs(m - s) for m, s in zip(mean, single.pixel(x, y)))
    mean_difference = total / (3 * single.width * single.height)
    if mean_difference > 12:
        raise Failure(
            f"at scale 2 the window does not show the scale-1 window (mean "
            f"difference {mean_difference:.1f} per channel)"
        )
    # The labels' texts: in the band of the first line of captions.
    band = Rect(0, 6, 421, 12)
    uneven = 0
    blocks = 0
    for y in range(band.y, band.y + band.height):
        for x in range(band.x, band.x + band.width):
            block = [double.pixel(2 * x + i, 2 * y + j) for i in (0, 1) for j in (0, 1)]
            if any(p != (0xC0, 0xDC, 0xC0) for p in block):
                blocks += 1
                uneven += len(set(block)) > 1
    if blocks == 0 or uneven < blocks // 2:
        raise Failure(
            f"at scale 2 the captions are blown up from scale 1: {uneven} of "
            f"{blocks} blocks of 2 x 2 pixels under the texts are uneven"
        )
    print(
        f"ok scale 2: mean difference {mean_difference:.1f} per channel against scale 1; "
        f"{uneven} of {blocks} text blocks uneven"
    )


def green_corner(shot):
    """The top-left corner of the window's colour on a black screen: the
    client area's, below and right of Qt's frame."""
    green = (0xC0, 0xDC, 0xC0)
    for y in range(shot.height):
        row = shot.row(0, y, shot.width)
        at = row.find(bytes(green) * 8)
        while at >= 0 and at % 3:
            at = row.find(bytes(green) * 8, at + 1)
        if at >= 0:
            x = at // 3
            while x > 0 and shot.pixel(x - 1, y) == green:
                x -= 1
            return Rect(x, y, 0, 0)
    return None


def check_outer_size(shot, size):
    """Under weston the window's frame is Qt's, inside the designed outer
    size: everything not black on the screen, the frame included, covers
    `size` (width and height: the designed size; x and y: that size in the
    screenshot's pixels)."""
    rows = [y for y in range(shot.height) if shot.row(0, y, shot.width).strip(b"\0")]
    columns = set()
    for y in rows[::8]:
        row = shot.row(0, y, shot.width)
        left = len(row) - len(row.lstrip(b"\0"))
        right = len(row.rstrip(b"\0"))
        columns.update({left // 3, (right + 2) // 3})
    seen = (max(columns) - min(columns), rows[-1] + 1 - rows[0]) if rows else (0, 0)
    if seen != (size.width, size.height):
        raise Failure(
            f"the window covers {seen[0]} x {seen[1]} pixels of the screen, frame "
            f"included, expected {size.width} x {size.height} (designed "
            f"{size.x} x {size.y})"
        )


def check_qt_frame(shot, client, above=12):
    """Above the client area, a title bar that weston did not draw (its
    background is black): Qt's, with the caption's letters in it."""
    bar = [shot.pixel(x, client.y - above) for x in range(client.x, client.x + client.width)]
    if all(p == (0, 0, 0) for p in bar):
        raise Failure("nothing is drawn above the client area: no frame")
    if len(set(bar)) < 4:
        raise Failure("the title bar above the client area holds no text")
    print(f"ok weston: the client area at {client}, Qt's title bar above it")
