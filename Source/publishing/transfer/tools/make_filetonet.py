#!/usr/bin/python3
"""Draws the progress window's animation: a page flying from a folder to a globe.

    make_filetonet.py OUTPUT.gif

17 frames of 272 by 60 pixels, 15 frames a second, looping; written as an animated GIF
with its own small LZW encoder, so that only Debian's python3 is needed.
"""
import struct
import sys

WIDTH, HEIGHT, FRAMES = 272, 60, 17
# Palette: background, outline, folder, page, globe, globe lines, page lines, spare.
PALETTE = [(255, 255, 255), (64, 64, 64), (236, 196, 84), (250, 250, 250),
           (70, 130, 200), (170, 210, 240), (120, 120, 120), (0, 0, 0)]


def frame_pixels(index):
    px = [[0] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            row = px[y]
            for x in range(max(0, x0), min(WIDTH, x1)):
                row[x] = colour

    # The folder on the left.
    rect(8, 18, 58, 52, 1)
    rect(10, 20, 56, 50, 2)
    rect(8, 12, 28, 18, 1)
    rect(10, 14, 26, 18, 2)
    # The globe on the right.
    cx, cy, r = 238, 32, 22
    for y in range(HEIGHT):
        for x in range(WIDTH - 60, WIDTH):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r:
                px[y][x] = 1 if d > (r - 2) ** 2 else 4
    for y in range(cy - r + 3, cy + r - 2):
        px[y][cx] = 5
    for x in range(cx - r + 3, cx + r - 2):
        px[cy][x] = 5
    # The page in flight, on an arc from the folder to the globe.
    t = index / (FRAMES - 1)
    x = int(40 + t * 160)
    y = int(22 - 14 * (1 - (2 * t - 1) ** 2))
    rect(x, y, x + 18, y + 24, 1)
    rect(x + 1, y + 1, x + 17, y + 23, 3)
    for line in range(4):
        rect(x + 4, y + 5 + line * 4, x + 14, y + 6 + line * 4, 6)
    return bytes(c for row in px for c in row)


def lzw(data, min_code_size=3):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, size = end + 1, min_code_size + 1
    out, acc, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    emit(clear)
    current = b""
    for byte in data:
        candidate = current + bytes([byte])
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code, size = end + 1, min_code_size + 1
        current = bytes([byte])
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def main():
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF2, 0, 0)
    for colour in PALETTE:
        gif += bytes(colour)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for index in range(FRAMES):
        gif += b"\x21\xF9\x04\x00" + struct.pack("<H", 7) + b"\x00\x00"
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
        gif += b"\x03" + sub_blocks(lzw(frame_pixels(index)))
    gif += b"\x3B"
    with open(sys.argv[1], "wb") as f:
        f.write(gif)


if __name__ == "__main__":
    main()
