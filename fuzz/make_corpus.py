#!/usr/bin/env python3
"""Writes the seed corpus of the service fuzzer: a few call sequences per service family.

Run from anywhere: python3 fuzz/make_corpus.py. The input format is the one of
fuzz/call_input.hpp; the routine and entry numbers follow the tables of service_fuzzer.cpp and
entry_calls.cpp, in their order.
"""

import pathlib
import struct

DISPLAY, KEY, SYSTEM, CLOCK, ROUTINE, ENTRY, SCAN_CODES, HOST_INPUT = range(8)
UNTERMINATED = 0x40
NULL_BUFFER = 0x80

ROUTINES = [
    "set_line_override", "set_colour_mode", "get_colour_mode", "set_palette_colour",
    "get_palette_colour", "set_tiles_4bpp", "get_tiles_4bpp", "set_shade_rgb_table",
    "set_output_layout", "set_key_map", "debug_print", "tick_frame", "runtime_flags",
    "start_runtime", "stop_runtime", "clear_tiles", "set_mono_model", "exit_path",
    "fatal_stop", "unsupported_service_stop", "frame_limit", "render_apart",
]

ENTRIES = [
    "dispatch_display", "dispatch_key", "dispatch_system", "dispatch_clock",
    "disp_set_control", "disp_get_control", "disp_set_tiles_2bpp", "disp_get_tiles_2bpp",
    "disp_set_tiles_1bpp", "disp_set_map_block", "disp_get_map_block", "disp_get_map_cell",
    "disp_fill_map_block", "disp_modify_map_block", "disp_set_1bpp_colours",
    "disp_get_1bpp_colours", "disp_set_sprite_range", "disp_set_sprite_tile",
    "disp_get_sprite_tile", "disp_set_sprite_position", "disp_get_sprite_position",
    "disp_set_sprite", "disp_set_sprite_block", "disp_set_scroll", "disp_set_layer2_window",
    "disp_set_sprite_window", "disp_set_shade_palette", "disp_get_shade_palette",
    "disp_set_shade_map", "disp_get_shade_map", "disp_set_orientation", "disp_get_orientation",
    "reserved_entry_1", "reserved_entry_2", "reserved_entry_3", "set_line_override",
    "key_read", "sys_read_fixed_word", "sys_copy_owner_record", "sys_read_ticks",
    "sys_wait_frames", "debug_print", "set_shade_rgb_table", "set_layout",
    "set_key_map", "set_runtime_flags", "get_last_scan_code", "start_runtime", "stop_runtime",
    "clock_read_field", "clock_read_record", "biosrt_start_runtime",
    "biosrt_clear_tiles", "biosrt_get_colour_model", "biosrt_set_mono_model",
    "biosrt_console_input", "biosrt_program_segment_prefix", "set_colour_mode",
    "get_colour_mode", "set_palette_colour", "get_palette_colour", "set_tiles_4bpp",
    "get_tiles_4bpp", "exit_program", "fatal_stop",
]

# Every default key of both maps, make then break; E0 before the grey cursor keys.
DEFAULT_KEYS = [0x12, 0x2D, 0x20, 0x1F, 0x48, 0x50, 0x4D, 0x4B, 0x1C, 0x39, 0x36]


def call(op, function=0, ax=0, bx=0, cx=0, dx=0, si=0, di=0, content=b""):
    assert len(content) < 256
    return struct.pack("<BB6HB", op, function, ax, bx, cx, dx, si, di, len(content)) + content


def display(function, **kw):
    return call(DISPLAY, function, **kw)


def routine(name, flags=0, **kw):
    return call(ROUTINE | flags, ROUTINES.index(name), **kw)


def entry(name, flags=0, **kw):
    return call(ENTRY | flags, ENTRIES.index(name), **kw)


def unbound(name, **kw):
    """The entry called while no runtime is bound."""
    return call(ENTRY, 0x80 + ENTRIES.index(name), **kw)


def host_input(kind, text):
    kinds = ["key_script", "command_line", "clock", "typed"]
    return call(HOST_INPUT, kinds.index(kind), content=text)


def wait(frames=1):
    return call(SYSTEM, 0x02, cx=frames)


def word(low, high):
    return low | (high << 8)


ALL_ON = 0x003F  # both layers, sprites, sprite window, layer-2 window outside-only
PATTERN = bytes(range(0x10, 0x30))

SEEDS = {
    "display_tiles": [
        display(0x05, bx=0x0006),
        display(0x02, bx=0, cx=4, content=PATTERN),
        display(0x03, bx=510, cx=5, content=PATTERN),
        display(0x03, bx=0xFFFF, cx=3, content=PATTERN),
        display(0x04, bx=508, cx=8),
        display(0x06),
        display(0x00, bx=ALL_ON),
        wait(),
    ],
    "display_maps": [
        display(0x07, ax=0, bx=word(30, 0), cx=word(4, 2), content=PATTERN),
        display(0x07, ax=1, bx=word(250, 250), cx=word(255, 3), content=PATTERN),
        display(0x08, ax=1, bx=word(31, 31), cx=word(3, 2)),
        display(0x08, ax=0, bx=word(3, 4), cx=0),
        display(0x08, ax=0, bx=word(255, 255), cx=0),
        display(0x09, ax=0, bx=word(0, 0), cx=word(255, 255), dx=0x7E05),
        display(0x0A, ax=1, bx=word(16, 16), cx=word(40, 40), dx=0x0200, si=0x01FF),
        display(0x09, ax=0, bx=word(5, 5), cx=word(0, 9), dx=0x1234),
        display(0x13, ax=0, bx=word(7, 250)),
        display(0x13, ax=7, bx=word(255, 3)),
        display(0x00, bx=ALL_ON),
        wait(2),
        routine("render_apart"),
    ],
    "display_sprites": [
        display(0x12, bx=120, cx=20, content=bytes([0x05, 0x18, 0x20, 0x10]) * 8),
        display(0x12, bx=200, cx=4, content=PATTERN),
        display(0x10, bx=3, cx=0xF1FF, dx=word(0xF8, 0x90)),
        display(0x0E, bx=127, dx=word(0xDF, 0x8F)),
        display(0x0C, bx=128, cx=0x1234),
        display(0x0D, bx=0xFFFF),
        display(0x11, bx=3),
        display(0x0B, bx=100, cx=0xFFFF),
        display(0x17, bx=word(200, 10), cx=word(100, 50)),
        display(0x00, bx=ALL_ON),
        wait(),
        display(0x0B, bx=0xFFFF, cx=0xFFFF),
        wait(),
        display(0x0B, bx=0, cx=128),
        routine("render_apart"),
    ],
    "display_windows_shades": [
        display(0x15, bx=word(0, 0), cx=0xFFFF),
        display(0x16),
        display(0x18),
        display(0x19, bx=15, cx=0xFEDC),
        display(0x19, bx=16, cx=0xFEDC),
        display(0x1A, bx=0xFFFF),
        display(0x1B, bx=0x3210, cx=0xFEDC),
        display(0x1C),
        display(0x1D, bx=4),
        display(0x1E),
        display(0x1F),
        display(0x20, ax=0x1234),
        display(0x21),
        display(0xFF),
        display(0x00, bx=0xFFFF),
        wait(),
    ],
    "colour_modes": [
        routine("set_colour_mode", ax=2),
        routine("set_palette_colour", bx=0x13, cx=0x12, dx=0x0F80),
        routine("get_palette_colour", bx=0xFFFF, cx=0xFFFF),
        routine("set_tiles_4bpp", bx=500, cx=20, content=PATTERN),
        routine("get_tiles_4bpp", bx=511, cx=2),
        display(0x00, bx=ALL_ON | 0x0100),
        wait(),
        routine("render_apart"),
        routine("set_colour_mode", ax=3),
        routine("set_tiles_4bpp", bx=0, cx=2, content=PATTERN),
        routine("set_colour_mode", ax=4),
        wait(),
        routine("set_colour_mode", ax=1),
        routine("set_palette_colour", bx=0xFFFF, cx=0xFFFF, dx=0xFFFF),
        wait(),
        routine("set_mono_model"),
        routine("set_colour_mode", ax=2),
        routine("set_shade_rgb_table", content=bytes(range(64))),
        wait(),
    ],
    "layouts": [
        display(0x00, bx=ALL_ON),
        routine("set_output_layout", ax=1, content=bytes(DEFAULT_KEYS)),
        wait(2),
        routine("set_output_layout", NULL_BUFFER, ax=2),
        wait(),
        routine("render_apart"),
        routine("set_output_layout", NULL_BUFFER, ax=0xFFFF),
        routine("set_colour_mode", ax=3),
        wait(),
        routine("set_line_override", ax=word(0x05, 1), bx=0xFFFF, cx=3, dx=0xFFFF, si=9),
        routine("set_line_override", ax=word(143, 1), bx=1, cx=2, dx=3, si=4),
        routine("set_line_override", ax=word(0xFF, 1)),
        wait(),
        routine("render_apart"),
        routine("set_line_override", ax=word(0xFF, 0)),
        routine("tick_frame"),
    ],
    "key_polls": [
        call(KEY | (7 << 3), 0x00),
        call(KEY, 0x05),
        call(KEY, 0x06),
        call(SCAN_CODES, content=bytes([0x12, 0xE0, 0x48])),
        call(KEY | (6 << 3), 0x00),
        call(KEY, 0x00),
    ],
    "system": [
        call(SYSTEM, 0x03),
        call(SYSTEM, 0x0A, cx=100),
        call(SYSTEM, 0x0A, cx=5),
        call(SYSTEM, 0x0A, cx=0),
        call(SYSTEM | NULL_BUFFER, 0x0A, cx=22),
        call(SYSTEM, 0x12),
        call(SYSTEM, 0x16),
        wait(0xFFFF),
        call(SYSTEM, 0x13),
    ],
    "clock": [
        call(CLOCK, 0x02, bx=field) for field in (0, 1, 2, 3, 4, 5, 6, 7, 0xFFFF)
    ] + [
        call(CLOCK, 0x04),
        call(CLOCK | NULL_BUFFER, 0x04),
        call(CLOCK, 0x00),
        call(CLOCK, 0x0A),
    ],
    "scan_codes": [
        routine("runtime_flags", ax=2),
        call(SCAN_CODES, content=bytes(DEFAULT_KEYS + [0x01] + [c | 0x80 for c in DEFAULT_KEYS])),
        call(SCAN_CODES, content=bytes(range(256))[:255]),
        wait(),
        routine("runtime_flags", ax=0),
        call(SCAN_CODES, content=bytes([0x1E, 0x9E, 0x2A, 0x1E, 0xAA, 0x3A, 0xE0, 0x1C])),
        routine("set_key_map", content=bytes([0x00, 0x80, 0x95] + DEFAULT_KEYS[3:])),
        call(SCAN_CODES, content=bytes([0x00, 0x15, 0x95, 0x01])),
        wait(),
    ],
    "entries_pointers": [
        entry("set_line_override", ax=1, bx=143, cx=5, dx=6, si=7, di=8),
        entry("set_line_override", ax=0, bx=0xFF),
        entry("set_layout", ax=1, content=bytes(DEFAULT_KEYS)),
        entry("set_layout", NULL_BUFFER, ax=0),
        entry("set_key_map", content=bytes([0x80] * 11)),
        entry("set_key_map", NULL_BUFFER),
        entry("debug_print", bx=40, cx=7, dx=0x0F, si=0x01, content=b"A LONG DEBUG TEXT " * 8),
        entry("debug_print", UNTERMINATED, bx=0, cx=0, dx=0x0F, content=b"NO END"),
        entry("set_layout", NULL_BUFFER, ax=1),
        entry("debug_print", UNTERMINATED, bx=30, cx=27, dx=0x0E, content=b"\x80\xff"),
        entry("debug_print", NULL_BUFFER, bx=1, cx=1),
        entry("set_shade_rgb_table", content=bytes(range(64))),
        entry("sys_copy_owner_record", cx=0xFFFF),
        entry("clock_read_record"),
        entry("disp_set_sprite_block", bx=126, cx=9, content=PATTERN),
        entry("disp_set_map_block", ax=0, bx=31, cx=31, dx=2, si=2, content=PATTERN),
        entry("disp_get_map_block", ax=1, bx=0, cx=0, dx=255, si=1),
        entry("disp_get_map_cell", ax=1, bx=3, cx=4),
        entry("disp_set_tiles_1bpp", bx=511, cx=9, content=PATTERN),
        entry("disp_get_tiles_2bpp", bx=0, cx=3),
        entry("biosrt_program_segment_prefix"),
        entry("dispatch_display", ax=0x0700, bx=word(0, 31), cx=word(32, 2), content=PATTERN),
        entry("dispatch_system", ax=0x0A00, cx=30),
        entry("dispatch_clock", ax=0x0400),
        entry("dispatch_key", ax=0x0000),
        entry("sys_wait_frames", cx=9),
        entry("fatal_stop", UNTERMINATED, content=b"STOP"),
    ],
    "entries_values": [
        entry("disp_set_control", bx=ALL_ON),
        entry("disp_set_sprite", bx=5, cx=0x1805, dx=0x1FF, si=0x120),
        entry("disp_get_sprite_position", bx=5),
        entry("disp_set_scroll", ax=1, bx=0x1FF, cx=0x1FF),
        entry("disp_set_layer2_window", ax=200, bx=200, cx=100, dx=100),
        entry("disp_get_shade_map"),
        entry("reserved_entry_2"),
        entry("set_colour_mode", ax=3),
        entry("set_tiles_4bpp", bx=0, cx=1, content=PATTERN),
        entry("get_tiles_4bpp", bx=0, cx=1),
        entry("stop_runtime"),
        call(SCAN_CODES, content=bytes([0x01])),
        entry("start_runtime"),
        entry("biosrt_console_input"),
        entry("set_runtime_flags", ax=0x0102),
        entry("get_last_scan_code"),
        entry("key_read"),
        entry("sys_read_ticks"),
        entry("exit_program"),
    ],
    "stops": [
        routine("debug_print", UNTERMINATED, ax=0, bx=52, cx=7, content=b"\x01"),
        routine("unsupported_service_stop", UNTERMINATED, content=b"SYS_NAME"),
    ],
    "entries_unbound": [
        unbound("disp_set_map_block", dx=4, si=4, content=PATTERN),
        unbound("debug_print", content=b"TEXT"),
        unbound("set_layout", ax=1, content=bytes(DEFAULT_KEYS)),
        unbound("sys_wait_frames", cx=1),
        unbound("key_read"),
        unbound("biosrt_program_segment_prefix"),
        unbound("dispatch_display", ax=0x0100),
        unbound("get_tiles_4bpp", bx=0, cx=1),
    ],
    "frame_limit": [
        routine("frame_limit", bx=3),
        call(KEY | (7 << 3), 0x00),
        wait(2),
        wait(2),
    ],
    "host_key_script": [
        host_input("key_script", b"# keys\n1 press e\n2 release e\n3 press up\n"
                   b"4 release 0xE0\n5 press z\n6 release 9\n\n7 press esc # quit\n"),
        host_input("key_script", b"0 press e\n"),
        host_input("key_script", b"1 hold e\n"),
        host_input("key_script", b"1 press 0x1\n"),
        host_input("key_script", b"18446744073709551616 press e"),
        host_input("key_script", b"1 press e extra\n2 press\n"),
    ],
    "host_command_line": [
        host_input("command_line", b"biosrt-demo\n--headless\n--frames\n10\n--keys=k.txt\n"
                   b"--scale=3\n--refresh\n70.086\n--clock=2024-12-31 23:59:58.00\n--\n--x\nA\nB"),
        host_input("command_line", b"demo\n--frames"),
        host_input("command_line", b"demo\n--headless=1"),
        host_input("command_line", b"demo\n--refresh=nan"),
        host_input("command_line", b"demo\n--scale=99999999999"),
        host_input("command_line", b"demo\n--bogus"),
    ],
    "host_clock": [
        host_input("clock", b"2024-02-29 12:00:00.00"),
        host_input("clock", b"2023-02-29 12:00:00.00"),
        host_input("clock", b"2024-00-10 12:00:00.00"),
        host_input("clock", b"1979-12-31 23:59:59.99"),
        host_input("clock", b"2099-12-31 23:59:59.9x"),
        host_input("typed", bytes(range(255))),
    ],
    "quit_button": [
        call(SCAN_CODES, content=bytes([0x01])),
        wait(),
        display(0x00, bx=ALL_ON),
    ],
}


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, calls in SEEDS.items():
        (corpus / name).write_bytes(b"".join(calls))


if __name__ == "__main__":
    main()
