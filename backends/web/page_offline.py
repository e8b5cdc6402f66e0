"""Gives built pages what lets them play offline and sit on a home screen: for each page NAME
in FOLDER (NAME.html, .js and .wasm), NAME.webmanifest, and NAME-offline.js, its service
worker (made from page_worker.js), which keeps the page's files in a cache named by their
hash; and the default icon the manifests name, drawn here. Usage: page_offline.py FOLDER NAME..."""

import hashlib
import json
import os
import struct
import sys
import zlib

# The default icon: a handheld with its picture, one character a pixel.
ICON = [
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "..############################..",
    ".##############################.",
    ".##############################.",
    ".########wwwwwwwwwwww##########.",
    ".########wbbbbbbbbbbw######rr##.",
    ".###ddd##wbbwbbbbbbbw#####rrrr#.",
    ".###ddd##wbbbbbbbbwbw#####rrrr#.",
    ".#dddddddwbbbbbbbbbbw######rr##.",
    ".#dddddddwbbbbyybbbbw##rr######.",
    ".#dddddddwbbbbyybbbbw#rrrr#####.",
    ".###ddd##wbwbbbbbbbbw#rrrr#####.",
    ".###ddd##wbbbbbbbwbbw##rr######.",
    ".########wwwwwwwwwwww##########.",
    ".##############################.",
    ".##############################.",
    ".##############################.",
    "..############################..",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
]
COLOURS = {".": (0, 0, 0), "#": (84, 84, 100), "w": (255, 255, 255), "b": (0, 0, 170),
           "y": (255, 220, 60), "d": (24, 24, 30), "r": (200, 48, 48)}
ICON_SIZES = (192, 512)


def icon_name(size):
    return f"biosrt-icon-{size}.png"


def png(size):
    """The icon as an RGB PNG of size x size, each of its pixels a square block."""
    rows = []
    for y in range(size):
        line = ICON[y * len(ICON) // size]
        rows.append(b"\0" + b"".join(bytes(COLOURS[line[x * len(line) // size]])
                                     for x in range(size)))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def manifest(name):
    return json.dumps({
        "name": name,
        "short_name": name,
        "start_url": name + ".html",
        "scope": name + ".html",
        "display": "fullscreen",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": icon_name(size), "sizes": f"{size}x{size}", "type": "image/png"}
                  for size in ICON_SIZES],
    }, indent=2) + "\n"


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


def main():
    if len(sys.argv) < 3:
        print(__doc__.split("Usage: ")[1], file=sys.stderr)
        return 2
    folder, names = sys.argv[1], sys.argv[2:]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_worker.js")) as file:
        worker = file.read()
    for size in ICON_SIZES:
        write(os.path.join(folder, icon_name(size)), png(size))
    for name in names:
        write(os.path.join(folder, name + ".webmanifest"), manifest(name).encode())
        files = [name + suffix for suffix in (".html", ".js", ".wasm", ".webmanifest")]
        files += [icon_name(size) for size in ICON_SIZES]
        digest = hashlib.sha256()
        for kept in files:
            with open(os.path.join(folder, kept), "rb") as file:
                data = file.read()
            digest.update(f"{kept} {len(data)}\n".encode() + data)
        text = (worker.replace("@PAGE@", name).replace("@HASH@", digest.hexdigest()[:16])
                .replace("@FILES@", json.dumps(files)))
        write(os.path.join(folder, name + "-offline.js"), text.encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
