#!/usr/bin/env python3
"""Draws the module's two bitmaps and writes them as BMP files.

toolbar.bmp: 16 x 16, 24 bits: a small playlist (three lines) with a circular play symbol.
logo.bmp:    32 x 32, 8-bit palette: a grey framed landscape (two hills and a sun) on silver,
             the colour the module treats as transparent.
Run it again after changing a picture; the BMP files are committed.
"""
import math
import struct
import sys


def bmp(width, height, pixels, palette=None):
    """pixels: rows top to bottom; each pixel an (r, g, b) tuple, or a palette index."""
    bits = 8 if palette else 24
    stride = ((width * bits // 8) + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):  # BMP rows go bottom-up
        line = bytearray()
        for p in row:
            line += bytes([p]) if palette else bytes([p[2], p[1], p[0]])
        line += b"\0" * (stride - len(line))
        body += line
    pal = b"".join(bytes([b, g, r, 0]) for (r, g, b) in (palette or []))
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835,
                       len(palette or []), 0)
    return header + info + pal + bytes(body)


def toolbar():
    bg = (0xC0, 0xC0, 0xC0)
    ink = (0x3F, 0x3D, 0x34)
    accent = (0xF9, 0x77, 0x4E)
    px = [[bg] * 16 for _ in range(16)]
    for y in (2, 5, 8):
        for x in range(1, 10):
            px[y][x] = ink
            px[y + 1][x] = ink
    cx, cy, r = 10.5, 10.5, 5.2
    for y in range(16):
        for x in range(16):
            if (x + .5 - cx) ** 2 + (y + .5 - cy) ** 2 <= r * r:
                px[y][x] = accent
    for y in range(8, 14):  # play triangle, pointing right
        half = 3 - abs(y - 10.5)
        for x in range(9, 14):
            if x - 9 <= half * 1.6:
                px[y][x] = (0xFF, 0xFF, 0xFF)
    return bmp(16, 16, px)


def logo():
    palette = [(0xC0, 0xC0, 0xC0), (0x80, 0x80, 0x80), (0xA0, 0xA0, 0xA0), (0x60, 0x60, 0x60),
               (0xE0, 0xE0, 0xE0)]
    silver, frame, hill_far, hill_near, sun = range(5)
    px = [[silver] * 32 for _ in range(32)]
    for i in range(4, 28):
        for t in (4, 5, 26, 27):
            px[t][i] = frame
            px[i][t] = frame
    for y in range(6, 26):
        for x in range(6, 26):
            if (x - 20) ** 2 + (y - 11) ** 2 <= 9:
                px[y][x] = sun
            far = 19 - 6 * math.exp(-((x - 11) / 5.0) ** 2)
            near = 22 - 5 * math.exp(-((x - 19) / 4.5) ** 2)
            if y >= near:
                px[y][x] = hill_near
            elif y >= far:
                px[y][x] = hill_far
    return bmp(32, 32, px, palette)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    open(f"{out}/toolbar.bmp", "wb").write(toolbar())
    open(f"{out}/logo.bmp", "wb").write(logo())
