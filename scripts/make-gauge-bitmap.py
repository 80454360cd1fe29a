#!/usr/bin/env python3
"""Writes the 1 x 1 pixel bitmap an invisible gauge shows.

usage: make-gauge-bitmap.py <out.bmp> <bits-per-pixel: 8 or 24>

The pixel is black, which the simulator draws as transparent. An 8-bit image
carries a full 256-entry palette (all black), as the simulator's gauge loader
expects of palette images.
"""
import struct
import sys


def gauge_bitmap(bits):
    if bits == 8:
        palette = bytes(256 * 4)
        row = bytes([0, 0, 0, 0])  # index 0, padded to four bytes
    elif bits == 24:
        palette = b""
        row = bytes([0, 0, 0, 0])  # blue, green, red, padding
    else:
        raise ValueError("bits per pixel must be 8 or 24")
    info = struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, bits, 0, len(row), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(row), 0, 0, offset)
    return header + info + palette + row


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    with open(sys.argv[1], "wb") as out:
        out.write(gauge_bitmap(int(sys.argv[2])))


if __name__ == "__main__":
    main()
