#!/usr/bin/env python3
"""Writes the small SWF movies the Flash dump tests read (shapes.swf,
font.swf, media.swf), field by field. Run it from this folder; the
expected dumps beside them (*.dmp) are checked by hand."""

import struct
import zlib


class Bits:
    def __init__(self):
        self.bits = []

    def u(self, value, count):
        for bit in range(count - 1, -1, -1):
            self.bits.append((value >> bit) & 1)

    def s(self, value, count):
        self.u(value & ((1 << count) - 1), count)

    def bytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def rect(xmin, xmax, ymin, ymax, nbits=15):
    b = Bits()
    b.u(nbits, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.s(v, nbits)
    return b.bytes()


def matrix_translate(x, y, nbits=12):
    b = Bits()
    b.u(0, 1)  # no scale
    b.u(0, 1)  # no rotate
    b.u(nbits, 5)
    b.s(x, nbits)
    b.s(y, nbits)
    return b.bytes()


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 63, len(body)) + body


def movie(tags, version=6):
    body = rect(0, 8000, 0, 6000) + struct.pack("<HH", 0x1900, 1) + b"".join(tags)
    return b"FWS" + bytes([version]) + struct.pack("<I", 8 + len(body)) + body


def square_shape(fill_bits, line_bits):
    b = Bits()
    b.u(fill_bits, 4)
    b.u(line_bits, 4)
    # style change: move to (20, 40), fill style 1, line style 1
    b.u(0, 1)
    b.u(0x0D, 5)
    b.u(7, 5)
    b.s(20, 7)
    b.s(40, 7)
    b.u(1, fill_bits)
    b.u(1, line_bits)
    # general line by (200, 0)
    b.u(1, 1); b.u(1, 1); b.u(9 - 2, 4); b.u(1, 1); b.s(200, 9); b.s(0, 9)
    # vertical line by 100
    b.u(1, 1); b.u(1, 1); b.u(8 - 2, 4); b.u(0, 1); b.u(1, 1); b.s(100, 8)
    # curve: control (-100, 0), anchor (0, -100)
    b.u(1, 1); b.u(0, 1); b.u(8 - 2, 4); b.s(-100, 8); b.s(0, 8); b.s(0, 8); b.s(-100, 8)
    # horizontal line by -100
    b.u(1, 1); b.u(1, 1); b.u(8 - 2, 4); b.u(0, 1); b.u(0, 1); b.s(-100, 8)
    # end
    b.u(0, 1)
    b.u(0, 5)
    return b.bytes()


def glyph_shape():
    b = Bits()
    b.u(1, 4)
    b.u(0, 4)
    b.u(0, 1); b.u(0x01, 5); b.u(6, 5); b.s(10, 6); b.s(-20, 6)
    b.u(1, 1); b.u(1, 1); b.u(7 - 2, 4); b.u(1, 1); b.s(40, 7); b.s(20, 7)
    b.u(0, 1); b.u(0, 5)
    return b.bytes()


def shapes():
    shape = (struct.pack("<H", 1) + rect(0, 4000, 0, 2000)
             + bytes([1, 0x00, 0xFF, 0x00, 0x00])  # one solid red fill
             + bytes([1]) + struct.pack("<H", 20) + bytes([0x00, 0xFF, 0x00])  # one green line, 1 px
             + square_shape(1, 1))
    place_in_sprite = bytes([0x22]) + struct.pack("<HH", 1, 1) + b"inner\0"
    sprite = struct.pack("<HH", 2, 1) + tag(26, place_in_sprite) + tag(1, b"") + tag(0, b"")
    place = bytes([0x26]) + struct.pack("<HH", 2, 2) + matrix_translate(200, 400) + b"lower third\0"
    push_string = b"\x00title\0"
    push_float = b"\x01" + struct.pack("<f", 2.5)
    actions = (bytes([0x96]) + struct.pack("<H", len(push_string)) + push_string
               + bytes([0x96]) + struct.pack("<H", len(push_float)) + push_float
               + bytes([0x1D, 0x06, 0x07, 0x00]))
    return movie([tag(9, bytes([0x10, 0x20, 0x30])), tag(2, shape), tag(39, sprite), tag(26, place),
                  tag(12, actions), tag(1, b""), tag(0, b"")])


def font():
    glyph = glyph_shape()
    offsets = struct.pack("<HH", 6, 6 + len(glyph))
    code_offset = struct.pack("<H", 6 + 2 * len(glyph))
    body = (struct.pack("<H", 3) + bytes([0x00, 0x00]) + bytes([3]) + b"Orv" + struct.pack("<H", 2)
            + offsets + code_offset + glyph + glyph + b"AB")
    info = struct.pack("<H", 3) + bytes([3]) + b"Orv" + bytes([0]) + b"AB"
    return movie([tag(48, body), tag(13, info), tag(1, b""), tag(0, b"")])


def media():
    pixel = zlib.compress(bytes([0xFF, 0x12, 0x34, 0x56]))
    bitmap = struct.pack("<HBHH", 4, 5, 1, 1) + pixel
    head = bytes([0x0F, 0x2F]) + struct.pack("<Hh", 1152, 0)
    frame = bytes([0xFF, 0xFB, 0x90, 0x00]) + bytes(413)
    block = struct.pack("<Hh", 1152, 0) + frame
    return movie([tag(20, bitmap), tag(18, head), tag(19, block), tag(1, b""), tag(0, b"")])


for name, data in (("shapes.swf", shapes()), ("font.swf", font()), ("media.swf", media())):
    with open(name, "wb") as out:
        out.write(data)
