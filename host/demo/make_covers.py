#!/usr/bin/env python3
"""Draws the five demo covers (cover-01.png to cover-05.png, 300 x 300) with plain code:
a diagonal two-colour gradient with a few concentric rings, written as PNG by hand (zlib)."""

import math
import struct
import zlib

SIZE = 300
COVERS = [  # (gradient from, gradient to, ring colour)
    ((249, 119, 78), (63, 61, 52), (255, 255, 255)),
    ((52, 120, 200), (20, 30, 60), (255, 220, 120)),
    ((60, 170, 110), (20, 60, 50), (240, 250, 240)),
    ((170, 70, 190), (40, 20, 70), (255, 180, 230)),
    ((240, 200, 60), (150, 60, 30), (60, 40, 20)),
]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def draw(start, end, ring):
    rows = bytearray()
    centre = SIZE / 2
    for y in range(SIZE):
        rows.append(0)  # filter: none
        for x in range(SIZE):
            t = (x + y) / (2 * (SIZE - 1))
            colour = [round(a + (b - a) * t) for a, b in zip(start, end)]
            r = math.hypot(x - centre, y - centre)
            # Soft rings every 24 pixels out to the edge.
            edge = abs((r % 24) - 12)
            if r < SIZE * 0.45 and edge < 2.5:
                weight = 0.55 * (1 - edge / 2.5)
                colour = [round(c + (q - c) * weight) for c, q in zip(colour, ring)]
            rows.extend(colour)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


for number, (start, end, ring) in enumerate(COVERS, 1):
    with open(f"cover-{number:02d}.png", "wb") as f:
        f.write(draw(start, end, ring))
