#!/usr/bin/python3
"""Completes the browser build's site after the game is linked and packed:
the page, the web app manifest and its icons (every size, rendered from the
game's icon, and a full-bleed maskable one on the night sky), and the
service worker, whose cache is named by a key of
every file it keeps, with each file's digest so that an install never keeps
a mix of two builds; beside each file that compresses, its brotli (.br) and
gzip (.gz) copies for hosts that serve them. Prints what a phone fetches
before the stage, raw and compressed (MB = 10^6 bytes).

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
# Fetched before the stage: what the page needs to start the game (a player
# of a language with a face of its own fetches that piece too).
START_FILES = ("index.html", "logo.jpg", "words.js", "store.js", "page.js", "pieces.json", "logo.mp4", "vosket.js", "vosket.wasm", "vosket.data",
               "manifest.webmanifest", "icons/icon-192.png")
BUDGET_TOTAL = 2 * 1000 * 1000
BUDGET_WASM = 6 * 1000 * 1000
# Compressed copies are kept where they save at least this share.
COMPRESSED_SHARE = 0.95
ENCODINGS = (".br", ".gz")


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
    # The same pixels packed tighter (about a fifth smaller), where zopfli's
    # tools are installed: the manifest's icons come before the stage.
    if shutil.which("zopflipng"):
        packed = tmp.with_name(tmp.name + ".z")
        subprocess.run(["zopflipng", "-y", str(tmp), str(packed)], check=True, capture_output=True)
        os.replace(packed, tmp)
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


def gzipped(path: Path, raw: bytes) -> bytes:
    """The gzip copy: gzip -9's, or, for a file that compresses, zopfli's
    where it is installed (a gzip stream any reader takes, about 4 % smaller;
    slow, so not tried on what will not be kept)."""
    body = gzip.compress(raw, compresslevel=9, mtime=0)
    if len(body) <= COMPRESSED_SHARE * len(raw) and shutil.which("zopfli"):
        tighter = subprocess.run(["zopfli", "-c", str(path)], check=True, capture_output=True).stdout
        if len(tighter) < len(body):
            body = tighter
    return body


def compress(path: Path) -> None:
    """path.br and path.gz, where they are smaller by enough; none else."""
    raw = path.read_bytes()
    made = {".gz": lambda: gzipped(path, raw)}
    if shutil.which("brotli"):
        made[".br"] = lambda: subprocess.run(["brotli", "-c", "-q", "11", str(path)], check=True,
                                             capture_output=True).stdout
    for ext in ENCODINGS:
        out = path.with_name(path.name + ext)
        if ext not in made:
            continue
        if out.is_file() and out.stat().st_mtime_ns >= path.stat().st_mtime_ns:
            continue
        body = made[ext]()
        if len(body) <= COMPRESSED_SHARE * len(raw):
            write_atomic(out, body)
        elif out.exists():
            out.unlink()


def sizes(site: Path, name: str) -> tuple:
    """Raw, gzip and brotli bytes as the site serves the file (the raw size
    where it keeps no compressed copy)."""
    path = site / name
    raw = path.stat().st_size
    served = []
    for ext in ENCODINGS:
        copy = path.with_name(path.name + ext)
        served.append(copy.stat().st_size if copy.is_file() else raw)
    br, gz = served
    return raw, gz, br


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
                  and not p.name.startswith(".") and not p.name.endswith((".tmp",) + ENCODINGS))
    key = hashlib.sha256(page_template)
    for name in kept:
        key.update(name.encode() + b"\0" + hashlib.sha256((site / name).read_bytes()).digest())
    build = key.hexdigest()[:16]
    # The page learns its build and the size of every file as it is on
    # disk (what a fetch decodes to, whatever the host compressed), so that
    # its loading bar counts what has arrived of what it waits for.
    info = json.dumps({"build": build, "sizes": {name: (site / name).stat().st_size for name in kept}},
                      separators=(",", ":"), sort_keys=True)
    write_atomic(site / "index.html", page_template.replace(b"@BUILD_INFO@", info.encode())
                 .replace(b"@BUILD@", build.encode()))

    # Pieces fetched only when the game asks (another language's faces) are
    # kept once they have come; the rest is kept when the worker installs.
    asked = set()
    if (site / "pieces.json").is_file():
        listing = json.loads((site / "pieces.json").read_text(encoding="utf-8"))["pieces"]
        asked = {p["url"] for p in listing if p["when"] == "asked"}
    digests = {"./": hashlib.sha256((site / "index.html").read_bytes()).hexdigest()}
    later = {}
    for name in kept:
        (later if name in asked else digests)[name] = hashlib.sha256((site / name).read_bytes()).hexdigest()
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", build).replace("@FILES@", json.dumps(digests, indent=2))
    worker = worker.replace("@LATER@", json.dumps(later, indent=2))
    write_atomic(site / "sw.js", worker.encode())
    (site / "build.txt").write_text(build + "\n")
    for name in kept + ["index.html", "sw.js"]:
        compress(site / name)

    total_raw = total_gz = total_br = 0
    print(f"site: build {build} in {site} (MB = 10^6 bytes, as served)")
    for name in START_FILES:
        raw, gz, br = sizes(site, name)
        total_raw += raw
        total_gz += gz
        total_br += br
        print(f"site:   {name:20} {raw / 1e6:6.3f} MB, gzip {gz / 1e6:.3f} MB, brotli {br / 1e6:.3f} MB")
        if name == "vosket.wasm" and gz > BUDGET_WASM:
            print(f"site: WARNING the wasm is over {BUDGET_WASM / 1e6:.0f} MB compressed", file=sys.stderr)
    print(f"site: before the stage {total_raw / 1e6:.3f} MB, gzip {total_gz / 1e6:.3f} MB, "
          f"brotli {total_br / 1e6:.3f} MB")
    most_gz = most_br = 0
    for url in sorted(asked):
        raw, gz, br = sizes(site, url)
        most_gz, most_br = max(most_gz, gz), max(most_br, br)
        print(f"site:   + {url:25} {raw / 1e6:6.3f} MB, gzip {gz / 1e6:.3f} MB, brotli {br / 1e6:.3f} MB "
              "(in its language)")
    print(f"site: before the stage in the costliest language: gzip {(total_gz + most_gz) / 1e6:.3f} MB, "
          f"brotli {(total_br + most_br) / 1e6:.3f} MB")
    if total_br + most_br > BUDGET_TOTAL:
        print(f"site: WARNING over the {BUDGET_TOTAL / 1e6:.0f} MB budget (brotli)", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
