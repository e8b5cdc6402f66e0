#!/usr/bin/env python3
"""The folders keep their floors: README's layout table lists every top-level folder, from the
ground up, and a source includes only from its own row and the rows above it. The core folders
include nothing of the operating system, and only the SDL backend includes SDL or its own
headers: the program loads it as a module, never through a header.
Usage: check_floors.py SOURCE_DIR"""

import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".c", ".cpp", ".h", ".hpp")
CORE_FOLDERS = ("display", "input", "render", "service")
SDL_FOLDER = "backends/sdl/"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layout_rows(readme):
    """The folders of each row of the layout table, ground first."""
    rows = []
    in_layout = False
    for line in readme.splitlines():
        if line.startswith("## "):
            in_layout = line.strip() == "## Layout"
            continue
        if in_layout and line.startswith("| `"):
            first_cell = line.split("|")[1]
            rows.append([name.rstrip("/") for name in re.findall(r"`([^`]+)`", first_cell)])
    return rows


def tracked_files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others",
                                 "--exclude-standard"], check=True,
                                capture_output=True, text=True).stdout.split("\n")
        return [path for path in listed if path and os.path.isfile(os.path.join(root, path))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, dirs, names in os.walk(root):
            # Build folders hold CMake's cache; they are no part of the sources.
            dirs[:] = [d for d in dirs if d != ".git" and
                       not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
            files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
        return files


def floor_of(path, floors):
    """The row of a source: any folder named tests/ belongs to the tests' row."""
    parts = path.split("/")
    if "tests" in parts[:-1]:
        return floors["tests"]
    return floors.get(parts[0])


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
        rows = layout_rows(readme.read())
    floors = {folder: row for row, folders in enumerate(rows) for folder in folders}
    problems = []
    files = tracked_files(root)

    for top in sorted({path.split("/")[0] for path in files if "/" in path}):
        if top not in floors:
            problems.append(f"README's layout table has no row for {top}/")

    for path in files:
        if not path.endswith(SOURCE_SUFFIXES) or "/" not in path:
            continue
        floor = floor_of(path, floors)
        if floor is None:
            continue
        top = path.split("/")[0]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = source.read().splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, target = match.groups()
            closing = ">" if kind == "<" else '"'
            where = f"{path}:{number}: #include {kind}{target}{closing}"
            if kind == "<":
                if target.startswith("biosrt/"):
                    target_floor = floors.get("include")
                    if target_floor is None:
                        problems.append(f"{where}: no row of the layout table holds include/")
                        continue
                else:
                    if target.startswith("SDL") and not path.startswith(SDL_FOLDER):
                        problems.append(f"{where}: SDL outside {SDL_FOLDER}")
                    elif top in CORE_FOLDERS and ("/" in target or "." in target):
                        problems.append(f"{where}: the core includes no system headers")
                    continue
            else:
                # A bare name is beside the source, or the one file of that name that a
                # target's include folder gives (the demo's header, the tests' helpers).
                if "/" not in target:
                    beside = os.path.join(os.path.dirname(path), target)
                    named = [f for f in files if os.path.basename(f) == target]
                    if beside in files:
                        target = beside
                    elif len(named) == 1:
                        target = named[0]
                    elif not named:
                        continue  # made at build time, as the picture example's header
                if target.startswith(SDL_FOLDER) and not path.startswith(SDL_FOLDER):
                    problems.append(f"{where}: the window module's header outside {SDL_FOLDER}")
                target_floor = floor_of(target, floors)
                if target_floor is None:
                    problems.append(f"{where}: no row of the layout table holds it")
                    continue
            if target_floor > floor:
                problems.append(f"{where}: {rows[target_floor][0]}/ lies above "
                                f"{rows[floor][0]}/")

    for problem in problems:
        print(problem)
    print(f"{len(files)} files, {len(rows)} rows, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
