#!/usr/bin/env python3
"""Draws the add-ins' pictures: menu icons, wizard faces, panel backgrounds and layout sketches.

Run from this folder; it rewrites the pictures in ../cvTSMap, ../cvTSWeather and ../cvTSShared.
Every picture is drawn here from plain shapes, in BMP (faces, sketches) or ICO (menu icons).
"""
import struct


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def rect(pixels, x1, y1, x2, y2, colour):
    for y in range(max(0, y1), min(len(pixels), y2)):
        row = pixels[y]
        for x in range(max(0, x1), min(len(row), x2)):
            row[x] = colour


def frame(pixels, x1, y1, x2, y2, colour):
    rect(pixels, x1, y1, x2, y1 + 1, colour)
    rect(pixels, x1, y2 - 1, x2, y2, colour)
    rect(pixels, x1, y1, x1 + 1, y2, colour)
    rect(pixels, x2 - 1, y1, x2, y2, colour)


def disc(pixels, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= y < len(pixels) and 0 <= x < len(pixels[0]):
                pixels[y][x] = colour


def bmp(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def ico(pixels):
    size = len(pixels)
    rows = b""
    for row in reversed(pixels):
        rows += b"".join(bytes((b, g, r, 255)) for (r, g, b) in row)
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = info + rows + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22) + image


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


NAVY, WHITE, SKY, SUN, GREEN, ROAD, RED, GREY = (
    (20, 40, 90), (255, 255, 255), (110, 170, 230), (250, 200, 40), (90, 160, 80), (240, 230, 200), (200, 40, 40),
    (150, 150, 150))


def map_icon():
    p = canvas(16, 16, GREEN)
    rect(p, 0, 7, 16, 9, ROAD)
    rect(p, 6, 0, 8, 16, ROAD)
    disc(p, 11, 4, 2, RED)
    frame(p, 0, 0, 16, 16, NAVY)
    return p


def weather_icon():
    p = canvas(16, 16, SKY)
    disc(p, 6, 6, 4, SUN)
    rect(p, 7, 10, 15, 14, WHITE)
    disc(p, 10, 10, 2, WHITE)
    return p


def face(width, height, buttons, lit):
    """A face: a dark band with the buttons at their rectangles."""
    p = canvas(width, height, (225, 232, 240))
    rect(p, 0, 0, width, height, NAVY)
    frame(p, 0, 0, width, height, NAVY)
    for (x1, y1, x2, y2) in buttons:
        rect(p, x1, y1, x2, y2, SUN if lit else (70, 100, 160))
        frame(p, x1, y1, x2, y2, WHITE)
    return p


def layout_sketch(kind):
    p = canvas(120, 80, WHITE)
    frame(p, 0, 0, 120, 80, GREY)
    text_lines = lambda x, y: [rect(p, x, y + 8 * i, x + 40, y + 8 * i + 3, GREY) for i in range(4)]
    if kind == 0:
        rect(p, 8, 12, 60, 68, GREEN)
        text_lines(70, 16)
    elif kind == 1:
        text_lines(8, 16)
        rect(p, 60, 12, 112, 68, GREEN)
    else:
        text_lines(8, 6)
        rect(p, 8, 40, 112, 76, GREEN)
    return p


def main():
    write("../cvTSMap/icon.ico", ico(map_icon()))
    write("../cvTSWeather/icon.ico", ico(weather_icon()))
    write("../cvTSWeather/icon16.bmp", bmp(weather_icon()))
    # Map face: Insert at 19 10 97 52, Back at 293 0 333 45, Next at 334 0 377 45, GetMap, Close.
    map_buttons = [(19, 10, 97, 52), (293, 0, 333, 45), (334, 0, 377, 45), (200, 10, 280, 40), (380, 0, 420, 45)]
    write("../cvTSMap/skin/static.bmp", bmp(face(440, 56, map_buttons, False)))
    write("../cvTSMap/skin/active.bmp", bmp(face(440, 56, map_buttons, True)))
    weather_buttons = [(10, 6, 80, 44), (86, 6, 156, 44), (162, 6, 232, 44), (238, 6, 278, 44), (284, 6, 332, 44),
                       (336, 6, 394, 44), (398, 6, 436, 44)]
    write("../cvTSWeather/skin/static.bmp", bmp(face(440, 70, weather_buttons, False)))
    write("../cvTSWeather/skin/active.bmp", bmp(face(440, 70, weather_buttons, True)))
    for kind in range(3):
        write("../cvTSMap/layout%d.bmp" % kind, bmp(layout_sketch(kind)))


if __name__ == "__main__":
    main()
