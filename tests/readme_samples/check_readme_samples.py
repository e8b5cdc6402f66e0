"""README's samples of --explain and --trace are what the demo writes: each line of a sample
(but a "..." that stands for lines left out) comes in the demo's own output, in the sample's
order, so README keeps to the form the tools write their values in.
Usage: check_readme_samples.py README DEMO"""

import subprocess
import sys


def sample_after(lines, first):
    """The indented block whose first line starts with `first`, without its indent."""
    for i, line in enumerate(lines):
        if line.startswith("    " + first):
            block = []
            for sample in lines[i:]:
                if not sample.startswith("    "):
                    break
                block.append(sample[4:])
            return block
    raise SystemExit(f"README has no sample starting {first!r}")


def missing_in_order(sample, output):
    """The first line of `sample` not found in `output` after the lines before it."""
    at = 0
    for line in sample:
        if line.strip() == "...":
            continue
        try:
            at = output.index(line, at) + 1
        except ValueError:
            return line
    return None


def main():
    readme, demo = sys.argv[1], sys.argv[2]
    with open(readme, encoding="utf-8") as file:
        lines = file.read().splitlines()
    explain = sample_after(lines, "$ build/biosrt-demo --headless --frames 600 --explain")
    trace = sample_after(lines, "0 DISP_SET_SPRITE_RANGE")
    runs = [
        ("--explain", explain[1:], explain[0].split()[2:], "stdout"),
        ("--trace", trace, ["--headless", "--frames", "3", "--trace", "-"], "stderr"),
    ]
    failed = False
    for name, sample, args, stream in runs:
        run = subprocess.run([demo] + args, capture_output=True, text=True, timeout=60,
                             check=True)
        output = getattr(run, stream).splitlines()
        line = missing_in_order(sample, output)
        if line is not None:
            print(f"README's {name} sample has a line the demo does not write:\n  {line}")
            failed = True
    if not failed:
        print("README's --explain and --trace samples are what the demo writes")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
