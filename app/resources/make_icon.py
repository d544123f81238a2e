#!/usr/bin/env python3
"""Writes korvelle.ico: 32x32 and 16x16, 16 colours (4 bits a pixel).

The picture is drawn from geometry alone, so the output is the same on every
run: a dark blue tile with a light frame, a white "K" and an orange arrow
turning round it (switching between versions).
Run: python3 make_icon.py korvelle.ico
"""
import math
import struct
import sys

# The standard 16-colour palette (the order Windows uses), as (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
NAVY, GREY, SILVER, YELLOW, OLIVE, WHITE = 4, 8, 7, 11, 3, 15


def pixel(x, y, size):
    """Colour index at (x, y) in a size x size image, or None for transparent."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    # Rounded tile.
    r = 0.18
    cx = min(max(u, r), 1 - r)
    cy = min(max(v, r), 1 - r)
    if math.hypot(u - cx, v - cy) > r:
        return None
    if math.hypot(u - cx, v - cy) > r - 1.2 / size or min(u, v, 1 - u, 1 - v) < 1.2 / size:
        return SILVER
    # Orange (yellow/olive) arc round the centre with an arrow head.
    du, dv = u - 0.5, v - 0.5
    dist = math.hypot(du, dv)
    angle = math.degrees(math.atan2(dv, du)) % 360
    if 0.33 <= dist <= 0.42 and (angle >= 200 or angle <= 110):
        return YELLOW if dist < 0.385 else OLIVE
    # Arrow head at the arc's end (angle 110, pointing clockwise).
    hx, hy = 0.5 + 0.375 * math.cos(math.radians(110)), 0.5 + 0.375 * math.sin(math.radians(110))
    if abs(u - hx) + abs(v - hy) < 0.11 and u <= hx + 0.02:
        return YELLOW
    # The letter K.
    stem = 0.30 <= u <= 0.42 and 0.24 <= v <= 0.76
    upper = abs((u - 0.40) - (0.50 - v) * 0.9) < 0.07 and 0.26 <= v <= 0.52 and u <= 0.68
    lower = abs((u - 0.40) - (v - 0.50) * 0.9) < 0.07 and 0.48 <= v <= 0.76 and u <= 0.70
    if stem or upper or lower:
        return WHITE
    return NAVY


def bitmap(size):
    """One icon image: BITMAPINFOHEADER, palette, XOR (4 bpp) and AND masks, bottom up."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):
        colours = [pixel(x, y, size) for x in range(size)]
        row = bytearray()
        for x in range(0, size, 2):
            hi = colours[x] or 0
            lo = colours[x + 1] or 0
            row.append((hi << 4) | lo)
        while len(row) % 4:
            row.append(0)
        xor_rows.append(bytes(row))
        mask = bytearray()
        for x in range(0, size, 8):
            byte = 0
            for bit in range(8):
                if colours[x + bit] is None:
                    byte |= 0x80 >> bit
            mask.append(byte)
        while len(mask) % 4:
            mask.append(0)
        and_rows.append(bytes(mask))
    return header + palette + b"".join(xor_rows) + b"".join(and_rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "korvelle.ico"
    images = [(32, bitmap(32)), (16, bitmap(16))]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        data += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    data += b"".join(image for _, image in images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
