#!/usr/bin/env python3
"""Writes the desktop figures of one `make bench` run into docs/figures.md,
between <!-- bench:desktop begin --> and <!-- bench:desktop end --> (added
at the end when the markers are missing).

    bench-figures.py FIGURES.md RUN_FOLDER

RUN_FOLDER holds what the run left: bench.json (Google Benchmark's JSON
output), fill.txt (vosket_fill) and probe.txt (vosket_probe). Bytes are in
MB (10^6 bytes) throughout.
"""
import json
import os
import re
import sys
import time

BEGIN = "<!-- bench:desktop begin -->"
END = "<!-- bench:desktop end -->"


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def medians(bench_json):
    """name (without /iterations:N, /repeats:N, /manual_time) -> the median
    run's record."""
    out = {}
    if not bench_json:
        return out
    for b in json.loads(bench_json).get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(repeats|iterations):\d+|/manual_time", "", b.get("run_name", b["name"]))
        if b.get("run_type") == "aggregate" or name not in out:
            out[name] = b
    return out


def failed(b):
    return not b or b.get("error_occurred") or b.get("error_message") or b.get("skipped")


def time_of(b, unit):
    if failed(b):
        return None
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return b["real_time"] * scale[b.get("time_unit", "ns")] / scale[unit]


def fmt(v, digits=1, unit=""):
    return "not measured" if v is None else f"{v:.{digits}f}{unit}"


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    figures, run = sys.argv[1], sys.argv[2]
    b = medians(read(os.path.join(run, "bench.json")))
    fill = read(os.path.join(run, "fill.txt"))
    probe = dict(re.findall(r"(\w+)=([-\d.]+)", read(os.path.join(run, "probe.txt"))))

    def window(size):
        w = b.get(f"BM_WindowFrame/{size}")
        if failed(w):
            return "not run (no display)"
        return f"{w.get('fps', 0):.1f} at {w.get('cpu_pct', 0):.0f} % (drawing {time_of(w, 'ms'):.1f} ms)"

    def filled(path):
        m = re.search(path + r":\s+([\d.]+) M px \(([\d.]+) screens\)", fill)
        return f"{m.group(1)} M ({m.group(2)} screens)" if m else "not measured"

    copied = re.search(r"copied besides: ([\d.]+) M px; ([\d.]+) ms", fill)
    floors = re.search(r"floors: the screen and those, ([\d.]+) M px, drawn in layers.*?\(([\d.]+) M px if", fill)
    hwm = probe.get("vm_hwm_kb")
    rows = [
        ("`RunFrame()` headless, nothing drawn (`BM_StageFrame`)", "≤ 50 µs",
         fmt(time_of(b.get("BM_StageFrame"), "us"), 1, " µs")),
        ("one drawn frame, software target, 540×960 (`BM_StageRenderedFrame`)", "≤ 4 ms",
         fmt(time_of(b.get("BM_StageRenderedFrame/540/960/0"), "ms"), 2, " ms")),
        ("one drawn frame, software target, 1080×1920 (its threads; one thread)", "≤ 8 ms",
         fmt(time_of(b.get("BM_StageRenderedFrame/1080/1920/0"), "ms"), 2, " ms") + "; " +
         fmt(time_of(b.get("BM_StageRenderedFrame/1080/1920/1"), "ms"), 2, " ms")),
        ("pixels a frame fills, 1080×1920, software target (`vosket_fill`)", "≤ 4.4 M",
         filled("software target") + (f"; the kept backdrop copied besides: {copied.group(1)} M" if copied else "")),
        ("pixels a frame fills, 1080×1920, GPU path (`vosket_fill`)", "≤ 4.4 M", filled("GPU path")),
        ("the same with every quad whole and no kept picture (as the GPU path drew before)", "",
         filled("GPU path with every quad whole and no kept picture")),
        ("the least any drawing of this frame in its layers can fill: the screen, and what each quad over the kept "
         "backdrop changes by more than two levels (were every layer over it drawn in one)", "",
         f"{floors.group(1)} M ({floors.group(2)} M)" if floors else "not measured"),
        ("the window, 540×960, no GPU (`BM_WindowFrame`): frames a second, CPU", "60 at ≤ 35 % of a core", window("540/960")),
        ("the window, 1080×1920, no GPU (`BM_WindowFrame`): frames a second, CPU", "60, ≤ 8 ms", window("1080/1920")),
        ("start scene load to the stage's first update, in-process (`BM_StartUpToFirstStageFrame`)", "≤ 300 ms",
         fmt(time_of(b.get("BM_StartUpToFirstStageFrame"), "ms"), 1, " ms")),
        ("`main()` to the stage's first update (probe, `startup_ms`)", "≤ 300 ms",
         fmt(float(probe["startup_ms"]) if "startup_ms" in probe else None, 0, " ms")),
        ("peak memory, ten minutes of play (probe, `vm_hwm_kb`)", "≤ 200 MB",
         fmt(float(hwm) * 1024 / 1e6 if hwm else None, 0, " MB")),
        ("preference store writes per minute of that play", "≤ 60",
         fmt(float(probe["pref_writes_per_min"]) if "pref_writes_per_min" in probe else None, 1) +
         (f" ({float(probe['pref_bytes_per_min']) / 1e6:.3f} MB a minute)" if "pref_bytes_per_min" in probe else "")),
    ]
    try:
        load = os.getloadavg()[0]
    except OSError:
        load = float("nan")
    lines = [BEGIN,
             f"Written by `make bench` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, "
             f"{os.cpu_count()} cores, load average {load:.1f} at the end of the run.",
             "",
             "| What | Target | Measured |",
             "|---|---|---|"]
    lines += [f"| {what} | {target} | {value} |" for what, target, value in rows]
    lines.append(END)
    section = "\n".join(lines)

    text = read(figures)
    if BEGIN in text and END in text and text.index(BEGIN) < text.index(END):
        text = text[:text.index(BEGIN)] + section + text[text.index(END) + len(END):]
    else:
        text = (text.rstrip("\n") + "\n\n" if text else "") + section + "\n"
    tmp = figures + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, figures)
    print(f"the desktop figures are in {figures}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
