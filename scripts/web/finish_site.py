#!/usr/bin/python3
"""Completes the browser build's site after the game is linked and packed:
the page, the web app manifest and its icons (every size, rendered from the
game's icon, and a full-bleed maskable one on the night sky), and the
service worker, whose cache is named by a key of
every file it keeps, with each file's digest so that an install never keeps
a mix of two builds. Prints what a phone fetches, raw and compressed.

    finish_site.py SITE PAGE ICON    (PAGE: the page's own files; ICON: an SVG)
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ICON_SIZES = (48, 72, 96, 128, 144, 152, 180, 192, 256, 384, 512)
# The night palette: the sky's top and bottom.
NIGHT_DEEP = "#0d1030"
NIGHT_HIGH = "#2a2050"
# Fetched before the stage: what the page needs to start the game.
START_FILES = ("index.html", "page.js", "vosket.js", "vosket.wasm", "vosket.data")
BUDGET_TOTAL = 12 * 1000 * 1000
BUDGET_WASM = 6 * 1000 * 1000


def write_atomic(path: Path, data: bytes) -> None:
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def render(svg: Path, size: int, out: Path) -> None:
    if out.exists() and out.stat().st_mtime >= svg.stat().st_mtime:
        return
    tmp = out.with_name("." + out.name)
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-width", str(size), "-height", str(size),
                    "-i", str(svg), "-frames:v", "1", "-pix_fmt", "rgba", str(tmp)], check=True)
    os.replace(tmp, out)


def maskable_svg(icon: Path, out: Path) -> None:
    """The icon inside the safe circle of a full square of night sky, for
    launchers that cut their own shape."""
    inner = icon.read_text(encoding="utf-8")
    inner = inner[inner.index("<svg"):]
    head_end = inner.index(">")
    head = re.sub(r'\s(width|height|x|y)="[^"]*"', "", inner[:head_end])
    inner = head.replace("<svg", '<svg x="72" y="72" width="368" height="368"', 1) + inner[head_end:]
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
            f'<defs><linearGradient id="night" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NIGHT_DEEP}"/>'
            f'<stop offset="1" stop-color="{NIGHT_HIGH}"/></linearGradient></defs>\n'
            '<rect width="512" height="512" fill="url(#night)"/>\n' + inner + "</svg>\n")
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        write_atomic(out, text.encode())


def render_icons(site: Path, icon: Path) -> tuple:
    icons = site / "icons"
    icons.mkdir(exist_ok=True)
    names = []
    for size in ICON_SIZES:
        render(icon, size, icons / f"icon-{size}.png")
        names.append(f"icons/icon-{size}.png")
    maskable_source = site.parent / "icon-maskable.svg"
    maskable_svg(icon, maskable_source)
    masked = []
    for size in (192, 512):
        render(maskable_source, size, icons / f"maskable-{size}.png")
        masked.append(f"icons/maskable-{size}.png")
    return names, masked


def manifest(icons: list, masked: list) -> bytes:
    entries = []
    for purpose, names in (("any", icons), ("maskable", masked)):
        for name in names:
            size = name.rsplit("-", 1)[1].split(".")[0]
            entries.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose})
    data = {
        "name": "Vosket",
        "short_name": "Vosket",
        "description": "A relaxing campfire: keep the fire burning through the night.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": NIGHT_DEEP,
        "theme_color": NIGHT_DEEP,
        "icons": entries,
    }
    return (json.dumps(data, indent=2) + "\n").encode()


def sizes(site: Path, name: str) -> tuple:
    raw = (site / name).read_bytes()
    gz = len(gzip.compress(raw, compresslevel=6, mtime=0))  # as serve.py sends it
    br = None
    if shutil.which("brotli"):
        br = len(subprocess.run(["brotli", "-c", "-q", "9", str(site / name)], check=True,
                                capture_output=True).stdout)
    return len(raw), gz, br


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, web, icon = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    for name in ("vosket.js", "vosket.wasm", "vosket.data"):
        if not (site / name).is_file():
            print(f"finish_site: {site / name} is missing", file=sys.stderr)
            return 1

    icons, masked = render_icons(site, icon)
    write_atomic(site / "manifest.webmanifest", manifest(icons, masked))
    # The page's own files (scripts, styles, the icon's source) as they are.
    for source in sorted(web.iterdir()):
        if source.is_file() and source.name not in ("index.html", "sw.js", "README.md") \
                and not source.name.startswith("."):
            shutil.copyfile(source, site / source.name)

    # The service worker keeps every file of the site; the key covers them
    # all and the page as written below.
    page_template = (web / "index.html").read_bytes()
    kept = sorted(str(p.relative_to(site)) for p in site.rglob("*")
                  if p.is_file() and p.name not in ("index.html", "sw.js", "build.txt")
                  and not p.name.startswith(".") and not p.name.endswith(".tmp"))
    key = hashlib.sha256(page_template)
    for name in kept:
        key.update(name.encode() + b"\0" + hashlib.sha256((site / name).read_bytes()).digest())
    build = key.hexdigest()[:16]
    write_atomic(site / "index.html", page_template.replace(b"@BUILD@", build.encode()))

    digests = {"./": hashlib.sha256((site / "index.html").read_bytes()).hexdigest()}
    for name in kept:
        digests[name] = hashlib.sha256((site / name).read_bytes()).hexdigest()
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", build).replace("@FILES@", json.dumps(digests, indent=2))
    write_atomic(site / "sw.js", worker.encode())
    (site / "build.txt").write_text(build + "\n")

    total_raw = total_gz = total_br = 0
    print(f"site: build {build} in {site}")
    for name in START_FILES:
        raw, gz, br = sizes(site, name)
        total_raw += raw
        total_gz += gz
        total_br += br or gz
        brtext = f", brotli {br / 1e6:.2f} MB" if br is not None else ""
        print(f"site:   {name:15} {raw / 1e6:6.2f} MB, gzip {gz / 1e6:.2f} MB{brtext}")
        if name == "vosket.wasm" and gz > BUDGET_WASM:
            print(f"site: WARNING the wasm is over {BUDGET_WASM / 1e6:.0f} MB compressed", file=sys.stderr)
    print(f"site: before the stage {total_raw / 1e6:.2f} MB, gzip {total_gz / 1e6:.2f} MB, "
          f"brotli {total_br / 1e6:.2f} MB")
    if total_gz > BUDGET_TOTAL:
        print(f"site: WARNING over the {BUDGET_TOTAL / 1e6:.0f} MB budget compressed", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
