"""The seed inputs of the parser targets, by target and name; fuzz/make_corpus.py writes them.

key_script: a bound byte and a piece byte (key_script_fuzzer.cpp), then the script.
assets: the converter's arguments, one a line, a NUL and the PNG's bytes (assets_fuzzer.cpp).
key_files: a key file or pad map. page_address: the search part of a page's address.
"""

import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent

# A bound byte of 0xC0 or more keeps the scripts' own bound; lower ones bound the events at
# 1 + byte % 32.
OWN_BOUND = 0xFF


def script(text, bound=OWN_BOUND, pieces=0):
    return bytes([bound, pieces]) + text


KEY_SCRIPTS = {
    "walk_right": script((ROOT / "examples" / "walk_right.txt").read_bytes()),
    "every_event": script(
        b'1 clock "2024-05-01 12:30:00.00"\n'
        b"1 press e\n2 release e\n3 press up\n4 release up\n5 press 0xE0\n5 press 0x48\n"
        b"6 press 0x9C\n7 release RALT\n8 snap shot.png\n9 expect one.png\n"
        b"10 expect two.png picture\n11 gif walk.gif\n12 gif-stop\n13 end\n", pieces=3),
    "comments_blanks": script(b"# a comment\n\n  \t\n2 press d   # held\r\n1 press s\n"
                              b"3 release d\r\n3 release s"),
    "clock_short": script(b'1 clock "2099-12-31 23:59"\n2 end\n', pieces=17),
    "errors": script(b"1 press nokey\n"),
    "bad_tick": script(b"0 press e\n"),
    "big_tick": script(b"4294967296 press e\n"),
    "last_tick": script(b"4294967295 press e\n4294967295 end\n"),
    "bad_clock": script(b'2 clock "2024-05-01 12:30"\n'),
    "two_clocks": script(b'1 clock "2024-05-01 12:30"\n1 clock "2024-05-01 12:31"\n'),
    "unknown_event": script(b"1 hold e\n"),
    "expect_option": script(b"1 expect a.png pictures\n"),
    "long_line": script(b"1 snap " + b"n" * 1100 + b"\n"),
    # A NUL inside a line's first 1,024 bytes decides before its length, in pieces or whole.
    "nul_in_long_line": script(b"1 snap " + b"n" * 837 + b"\0" + b"n" * 263 + b"\n"),
    "bound": script(b"".join(b"%d press a\n%d snap s%d.png\n" % (t, t, t) for t in range(1, 10)),
                    bound=4, pieces=5),
    "files": script(b"1 snap /tmp/../x.png\n2 snap \"q.png\"\n3 gif \xc3\xa9.gif\n"
                    b"4 expect -\n5 snap .\n"),
}

PAGE_ADDRESSES = {
    "frames_clock": b"?frames=600&clock=2024-05-01+12:00:00",
    "keys": b"?keys=1+press+d;101+release+d;101+press+space",
    "keys_newlines": b"?keys=1+press+d%0A101+release+d%0A5+press+x&frames=9",
    "options": b"?refresh=60&square-pixels&integer-scale&map-key=w%3De&fast-forward=4&warn"
               b"&explain=3,4&stats&trace=-",
    "refused": b"?frames=5&dump-state=d",
    "trace_file": b"?trace=calls.txt",
    "bad_escape": b"?frames=%zz",
    "line_break": b"?clock=1%0A2",
    "bad_keys": b"?keys=1+press+nokey",
    "empty_parts": b"?&&frames=&keys",
    "tail": b"?no-such&x=%41%42",
    # An escaped '=' in a name, which once reached the options' parser as --keys=FILE.
    "escaped_equals_in_name": b"?keys%3Deintege+F++++++\x01\0\0=\0\0\0T+\xff\xff",
}

KEY_FILES = {
    "key_file": b"# swap W and E, and put the up arrow on I\n\nw = e\n  e=w   # no blanks needed\n"
                b"i = up\r\n",
    "raw_keys": b"0x1e = 0x1f\nspace = enter\nrshift = RCTRL\n",
    "twice": b"w = e\nr = t\nw = r\n",
    "not_an_assignment": b"w = e = r\n",
    "pad_map": b"a = 1\nB = button_2\nstart = quit\ndpup = a_up\nleftx- = b_left\n"
               b"lefttrigger = none\nrighty+ = A_DOWN\n",
    "pad_errors": b"lefty = a_up\n",
    "map_key": b"w=e",
}


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(width, height, colour_type, depth, rows, extra=b""):
    """A PNG of the rows' bytes (each row without its filter byte); extra chunks before IDAT."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    pixels = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(pixels)) + chunk(b"IEND", b""))


def rgb_tiles(width, height):
    """Rows of RGB pixels: a colour for each 8 x 8 tile, and a blue dot on its diagonal."""
    rows = []
    for y in range(height):
        row = b""
        for x in range(width):
            dot = (x - y) % 8 == 0
            row += bytes([(x // 8 * 85 + y // 8 * 40) % 256, y // 8 * 60 % 256, 255 if dot else 0])
        rows.append(row)
    return rows


RGB_16 = png(16, 16, 2, 8, rgb_tiles(16, 16))
# Half transparent: the left four columns opaque, the right four clear.
RGBA_8 = png(8, 8, 6, 8, [b"".join(bytes([255 * (x % 2), 0, 255, 255 if x < 4 else 0])
                                   for x in range(8)) for _ in range(8)])
PALETTE_8 = png(16, 8, 3, 4, [bytes([(x * 16 + x + y) & 0x33 for x in range(8)])
                              for y in range(8)],
                chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255] * 4)) +
                chunk(b"tRNS", b"\0"))
GREY_1 = png(8, 16, 0, 1, [bytes([0xAA if y % 2 else 0x0F]) for y in range(16)])
GREY_16 = png(8, 8, 4, 16, [bytes([x * 30, 0, 255, 255] * 8) for x in range(8)])
ODD = png(12, 8, 2, 8, rgb_tiles(12, 8))
HUGE = png(5000, 8, 0, 8, [])  # refused before its pixels are read
DAMAGED = RGB_16[:len(RGB_16) // 2]
# A critical chunk of a damaged file whose type holds a line break: named within one line.
BROKEN_CHUNK_TYPE = (RGB_16[:8 + 25] + struct.pack(">I", 0x0E15449C) + b"\n\x01rZ" +
                     RGB_16[8 + 25:])


def conversion(arguments, picture=b""):
    return b"\n".join(arguments) + b"\0" + picture


ASSETS = {
    "map": conversion([b"map"], RGB_16),
    "map_preview": conversion([b"map", b"--preview"], (ROOT / "examples" / "picture" /
                                                        "picture.png").read_bytes()),
    "map_folder": conversion([b"map", b"-o", b"--name", b"level_1"], RGB_16),
    "tiles_2bpp": conversion([b"tiles", b"--format", b"2bpp", b"--transparent", b"#000000",
                              b"--palette-base", b"4", b"--first-tile", b"10"], RGBA_8),
    "tiles_shades": conversion([b"tiles", b"--shades", b"--dedupe"], GREY_1),
    "tiles_planar": conversion([b"tiles", b"--format=4bpp-planar", b"--exact"], PALETTE_8),
    "sprites": conversion([b"sprites", b"--frame", b"8x8", b"--dedupe"], GREY_16),
    "font": conversion([b"font", b"--fg", b"FF0000", b"--bg", b"000080", b"--format", b"1bpp"]),
    "help": conversion([b"sprites", b"--help"]),
    "odd_size": conversion([b"tiles"], ODD),
    "huge": conversion([b"map"], HUGE),
    "damaged": conversion([b"map"], DAMAGED),
    "broken_chunk_type": conversion([b"map"], BROKEN_CHUNK_TYPE),
    "bad_options": conversion([b"map", b"--frame", b"8x8", b"--bogus"], RGB_16),
}

SEEDS = {
    "key_script": KEY_SCRIPTS,
    "assets": ASSETS,
    "key_files": KEY_FILES,
    "page_address": PAGE_ADDRESSES,
}
