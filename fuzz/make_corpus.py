#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/TARGET/: for the service fuzzer
a few call sequences per service family, and the parser targets' seeds of parser_seeds.py.

Run from anywhere: python3 fuzz/make_corpus.py. The service fuzzer's input format is the one
of fuzz/call_input.hpp; the routine and entry numbers follow the tables of service_fuzzer.cpp
and entry_calls.cpp, in their order.
"""

import pathlib
import struct

import parser_seeds

DISPLAY, KEY, SYSTEM, CLOCK, ROUTINE, ENTRY, SCAN_CODES, HOST_INPUT = range(8)
UNTERMINATED = 0x40
NULL_BUFFER = 0x80

ROUTINES = [
    "set_line_override", "set_colour_mode", "get_colour_mode", "set_palette_colour",
    "get_palette_colour", "set_tiles_4bpp", "get_tiles_4bpp", "set_shade_rgb_table",
    "set_output_layout", "set_key_map", "debug_print", "tick_frame", "runtime_flags",
    "start_runtime", "stop_runtime", "clear_tiles", "set_mono_model", "exit_path",
    "fatal_stop", "unsupported_service_stop", "frame_limit", "render_apart", "clock_step",
    "tick_count", "queue_scan_codes",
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
    "get_tiles_4bpp", "save_memory", "load_memory", "save_screenshot", "wait_button_press",
    "exit_program", "fatal_stop",
]

# The names of the fuzz run's private folder, in the order of fuzz_files.cpp.
FILES = ["block", "read-only", "link", "dangling", "loop", "folder", "to-folder", "hard", "new",
         "missing/new", "name_255", "name_256"]

# Options of a command-line run, the bits of BX (service_fuzzer.cpp).
FRAMES, KEYS, SCREEN_RAW, SCREEN_PNG, CLOCK_OPTION, SCALE, REFRESH, WINDOW = (
    1 << n for n in range(8))
HELP, VERSION, BOGUS, TAIL, SCREENSHOT, REALTIME = (1 << n for n in range(8, 14))

# Every default key of both maps, make then break; E0 before the grey cursor keys.
DEFAULT_KEYS = [0x12, 0x2D, 0x20, 0x1F, 0x48, 0x50, 0x4D, 0x4B, 0x1C, 0x39, 0x36]


LONG_CONTENT = 0xFF
MAX_CONTENT = 4096


def call(op, function=0, ax=0, bx=0, cx=0, dx=0, si=0, di=0, content=b""):
    head = struct.pack("<BB6H", op, function, ax, bx, cx, dx, si, di)
    if len(content) < LONG_CONTENT:
        return head + struct.pack("<B", len(content)) + content
    assert len(content) <= MAX_CONTENT
    return head + struct.pack("<BH", LONG_CONTENT, len(content)) + content


def display(function, **kw):
    return call(DISPLAY, function, **kw)


def routine(name, flags=0, **kw):
    return call(ROUTINE | flags, ROUTINES.index(name), **kw)


def entry(name, flags=0, **kw):
    return call(ENTRY | flags, ENTRIES.index(name), **kw)


def unbound(name, **kw):
    """The entry called while no runtime is bound."""
    return call(ENTRY, 0x80 + ENTRIES.index(name), **kw)


def host_input(kind, text=b"", **kw):
    kinds = ["key_script", "command_line", "clock", "typed", "recorder", "run", "dumps"]
    return call(HOST_INPUT, kinds.index(kind), content=text, **kw)


def file(name):
    return FILES.index(name)


def run(options, script=b"", **kw):
    return host_input("run", script, bx=options, **kw)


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
    "file_extras": [
        entry("save_memory", cx=40, di=file("new"), content=PATTERN),
        entry("load_memory", cx=40, di=file("new")),
        entry("load_memory", cx=100, di=file("block")),
        entry("save_memory", cx=10, di=file("link"), content=PATTERN),
        entry("save_memory", cx=10, di=file("dangling"), content=PATTERN),
        entry("save_memory", cx=10, di=file("loop"), content=PATTERN),
        entry("save_memory", cx=10, di=file("to-folder"), content=PATTERN),
        entry("save_memory", cx=10, di=file("folder"), content=PATTERN),
        entry("save_memory", cx=10, di=file("hard"), content=PATTERN),
        entry("save_memory", cx=10, di=file("read-only"), content=PATTERN),
        entry("save_memory", cx=10, di=file("missing/new"), content=PATTERN),
        entry("save_memory", cx=10, di=file("name_255"), content=PATTERN),
        entry("save_memory", cx=10, di=file("name_256"), content=PATTERN),
        entry("save_memory", NULL_BUFFER, cx=10, di=file("block")),
        entry("save_memory", UNTERMINATED, cx=10, content=PATTERN),
        entry("load_memory", NULL_BUFFER, cx=10, di=file("block")),
        entry("load_memory", cx=0, di=file("folder")),
        display(0x00, bx=ALL_ON),
        wait(),
        entry("save_screenshot", di=file("new")),
        entry("save_screenshot", di=file("link")),
        entry("save_screenshot", UNTERMINATED),
        unbound("save_screenshot", di=file("block")),
    ],
    "wait_button": [
        routine("queue_scan_codes", content=bytes([0x00, 0x39, 0xB9, 0x12])),
        entry("wait_button_press", cx=7),
        entry("wait_button_press", cx=2),
        routine("frame_limit", bx=20),
        routine("queue_scan_codes", content=bytes([0x01, 0x81, 0x1C, 0x9C])),
        entry("wait_button_press", cx=7),
        unbound("wait_button_press"),
    ],
    "running_clock": [
        routine("clock_step", bx=1),
        call(CLOCK, 0x04),
        call(CLOCK, 0x02, bx=6),
        routine("clock_step", bx=0x5BFF, cx=0x0003),  # about 2.6 days a reading
        call(CLOCK, 0x04),
        call(CLOCK, 0x02, bx=0),
        routine("clock_step", bx=0xFFFF, cx=0xFFFF),
        call(CLOCK, 0x04),
        entry("clock_read_record"),
        routine("start_runtime"),
        routine("tick_count", bx=0xFFFE, cx=0xFFFF),
        wait(2),
        call(SYSTEM, 0x03),
        entry("sys_read_ticks"),
    ],
    "recorder": [
        host_input("recorder", bytes([1, 0x12, 0, 0x92, 1, 0xE0, 0, 0x48, 2, 0xE0, 1, 0xC8,
                                      0, 0xE0, 3, 0x00, 0, 0x80, 5, 0x01, 0, 0xE1, 0, 0xE0])),
        host_input("recorder", bytes([0, 0x39, 15, 0xB9]), bx=0xFFF0, cx=0xFFFF),
        host_input("recorder", bytes(x for pair in zip([1] * 128, range(128, 256)) for x in pair)),
    ],
    "command_line": [
        run(FRAMES | KEYS | SCREEN_RAW | SCREEN_PNG, b"1 press e\n2 release e\n3 press space\n",
            cx=4, di=file("new"), dx=file("block"), si=file("link")),
        run(SCREEN_RAW | SCREEN_PNG | SCREENSHOT, dx=file("folder"), si=file("dangling")),
        run(KEYS, b"1 press nothing\n", di=file("block")),
        run(KEYS, di=file("folder")),
        run(FRAMES | CLOCK_OPTION | SCALE | REFRESH | WINDOW | TAIL, cx=3, ax=0x0E03,
            di=word(30, 12), dx=word(59, 59), si=word(99, file("new"))),
        run(SCREENSHOT, si=word(0, file("name_255"))),
        run(HELP),
        run(VERSION),
        run(BOGUS),
        run(FRAMES, cx=0),
        run(SCREEN_RAW | SCREEN_PNG, dx=file("dangling"), si=file("read-only")),
        run(FRAMES | REALTIME | KEYS, b"2 press esc\n", cx=5, di=file("new")),
    ],
    "dumps": [
        display(0x00, bx=ALL_ON),
        wait(2),
        host_input("dumps", bx=file("new"), cx=0),
        host_input("dumps", bx=file("block"), cx=1),
        host_input("dumps", bx=file("hard"), cx=0),
        host_input("dumps", bx=file("to-folder"), cx=1),
        host_input("dumps", bx=file("name_256"), cx=0),
        host_input("dumps", bx=file("read-only"), cx=2),
        host_input("dumps", bx=file("dangling"), cx=2),
        host_input("dumps", bx=file("missing/new"), cx=2),
    ],
    "long_inputs": [
        host_input("key_script", b"".join(b"%d press %c\n%d release %c\n" % (t, c, t + 1, c)
                                          for t, c in zip(range(1, 400, 2), b"abcdefghij" * 20))
                   [:MAX_CONTENT]),
        host_input("command_line", b"\n".join([b"demo"] + [b"--frames=%d" % n
                                                          for n in range(1, 300)])),
        call(SCAN_CODES, content=bytes(range(256)) * 8),
    ],
    "quit_button": [
        call(SCAN_CODES, content=bytes([0x01])),
        wait(),
        display(0x00, bx=ALL_ON),
    ],
}


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    targets = {"service": {name: b"".join(calls) for name, calls in SEEDS.items()}}
    targets.update(parser_seeds.SEEDS)
    for target, seeds in targets.items():
        (corpus / target).mkdir(parents=True, exist_ok=True)
        for name, seed in seeds.items():
            (corpus / target / name).write_bytes(seed)


if __name__ == "__main__":
    main()
