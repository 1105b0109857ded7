#!/usr/bin/python3
"""The browser build's resources, as a phone should fetch them: the sounds
encoded at what a phone speaker and earbuds need (the desktop keeps the
committed files), the logo movie at a phone's size, and everything split
into what the first stage needs and the pieces that arrive while the player
plays.

    stage_resources.py SOURCE_ROOT FONTS WORK SITE

    WORK/start/        packed into vosket.data: resources/ (less the pieces),
                       fonts/ (FONTS/base) and pieces.txt, the game's list
                       of the files still to come (piece<TAB>file)
    WORK/encoded/      the re-encoded sounds and movie, kept between builds
    SITE/pieces/       one file per piece: its files one after the other
    SITE/logo.jpg      the logo, as the movie shows it once drawn: the page's
                       first picture while the game is on its way
    SITE/logo.mp4      the logo movie, which the page fetches first and plays
                       while the rest arrives (it writes it where the game
                       looks for it before the game starts)
    SITE/pieces.json   the page's list: each piece's name, file, size, when
                       it is fetched ("later": after the start, in this
                       order; "asked": when the game asks), the note shown
                       while the game waits for it, and its files

FONTS is subset_fonts.py's output: base/ goes into the start, each language's
folder becomes the piece "fonts-<language>". Needs sox and ffmpeg.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

# Vorbis quality (sox -C) by kind: the music and stings at 0 (about 45
# kbit/s for this stereo music), the ambient loops at -1 (about 40 kbit/s
# for their noise), the mono effects at 0: what a phone's speaker and earbuds
# carry. Lengths stay exact, so the loops stay seamless.
# The night's wind and crickets need 0 for a clean seam (checked with
# tools/synth's check on the decoded files: levels within 1 dB, every seam
# as smooth as the loop's own steps).
QUALITY_MUSIC = 0
QUALITY_LOOP = -1
QUALITY_EFFECT = 0
QUALITY_OF = {"Nature_Normal": 0}
LOOPS = {"Bonfire_Small", "Bonfire_Big", "Nature_Normal", "Rain_Loop", "Lightning_Thunder"}
# The logo movie at a phone's width (the page's video scales it to the screen).
MOVIE = "GLOWMARROW_Logo_Movie.mp4"
MOVIE_SIZE = (720, 1280)
MOVIE_CRF = 30
# The movie's moment whose picture the page shows while it loads.
POSTER_SECONDS = 2.6

# After the start, in the order the game wants them: the night's ambience,
# which the stage asks for at once (it is heard a moment after the stage
# appears, as soon as it has come: 1.2 s at 1.6 Mbit/s, which the stage
# itself comes sooner by), the fire's sound as soon as it is lit, the music (the stage's own track is asked for when it
# plays), the big fire, the rain and its thunder (the first weather draw
# comes after three minutes of play), a burning photo's sound. (name, note,
# files under resources/; the note names what the page says while the game
# waits for the piece, "fetching.<note>" in site/words.js)
LATER = [
    ("night", "night", ["Sounds/SoundEffects/Nature_Normal.ogg"]),
    ("fire-small", "fire", ["Sounds/SoundEffects/Bonfire_Small.ogg"]),
    ("music-1", "music", ["Sounds/BGM/Campfire_Night_01.ogg"]),
    ("music-2", "music", ["Sounds/BGM/Campfire_Night_02.ogg"]),
    ("music-3", "music", ["Sounds/BGM/Campfire_Night_03.ogg"]),
    ("fire-big", "fire", ["Sounds/SoundEffects/Bonfire_Big.ogg"]),
    ("rain", "rain", ["Sounds/SoundEffects/Rain_Loop.ogg", "Sounds/SoundEffects/Lightning_Thunder.ogg",
                          "Sounds/SoundEffects/Thunder.ogg"]),
    ("photo", "photo", ["Sounds/SoundEffects/UI_Photo_Burn.ogg"]),
]
FONT_NOTE = "letters"


def digest(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def write_if_changed(path: Path, data: bytes) -> None:
    if path.is_file() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def encoded(cache: Path, source: Path, recipe: list, suffix: str, run) -> Path:
    """The output of run(source, out) for this source and recipe, made once."""
    key = hashlib.sha256(source.read_bytes() + json.dumps(recipe).encode()).hexdigest()[:20]
    out = cache / f"{source.stem}-{key}{suffix}"
    if not out.is_file():
        cache.mkdir(parents=True, exist_ok=True)
        tmp = out.with_name("." + out.name)
        run(source, tmp)
        os.replace(tmp, out)
    return out


def encode_sound(cache: Path, source: Path, relative: str) -> Path:
    quality = QUALITY_OF.get(source.stem, QUALITY_MUSIC if relative.startswith("Sounds/BGM/") else (
        QUALITY_LOOP if source.stem in LOOPS else QUALITY_EFFECT))
    # -R: sox's repeatable mode, so a rebuild gives the same bytes.
    recipe = ["sox", "-R", "-C", str(quality)]
    return encoded(cache, source, recipe, ".ogg", lambda src, out: subprocess.run(
        ["sox", "-R", str(src), "-C", str(quality), "-t", "ogg", str(out)], check=True))


def encode_movie(cache: Path, source: Path) -> Path:
    w, h = MOVIE_SIZE
    args = ["-vf", f"scale={w}:{h}:flags=lanczos,format=yuv420p", "-c:v", "libx264", "-preset", "slow",
            "-crf", str(MOVIE_CRF), "-threads", "1", "-color_primaries", "bt709", "-color_trc", "bt709",
            "-colorspace", "bt709", "-an", "-movflags", "+faststart", "-map_metadata", "-1",
            "-fflags", "+bitexact", "-flags:v", "+bitexact"]
    return encoded(cache, source, args, ".mp4", lambda src, out: subprocess.run(
        ["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", str(src), *args, "-f", "mp4", str(out)],
        check=True))


def poster(cache: Path, movie: Path) -> Path:
    args = ["-ss", str(POSTER_SECONDS), "-frames:v", "1", "-q:v", "4"]
    return encoded(cache, movie, args, ".jpg", lambda src, out: subprocess.run(
        ["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", str(src), *args, "-f", "image2", str(out)],
        check=True))


def stage_file(source_root: Path, cache: Path, relative: str) -> Path:
    """The file the browser build ships for resources/relative."""
    source = source_root / "resources" / relative
    if source.suffix == ".ogg":
        return encode_sound(cache, source, relative)
    if relative == MOVIE:
        return encode_movie(cache, source)
    return source


def sync_tree(files: dict, target: Path) -> None:
    """target holds exactly files (relative path -> source), each copied
    only when it changed."""
    for rel, source in files.items():
        write_if_changed(target / rel, source.read_bytes())
    if target.is_dir():
        for path in sorted(target.rglob("*"), reverse=True):
            rel = path.relative_to(target).as_posix()
            if path.is_file() and rel not in files:
                path.unlink()
            elif path.is_dir() and not any(path.iterdir()):
                path.rmdir()


def main() -> int:
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    source_root, fonts, work, site = (Path(a) for a in sys.argv[1:])
    for tool in ("sox", "ffmpeg"):
        if not shutil.which(tool):
            print(f"stage_resources: {tool} is missing (scripts/install-deps.sh web)", file=sys.stderr)
            return 1
    resources = source_root / "resources"
    cache = work / "encoded"
    shipped = {}
    for path in sorted(resources.rglob("*")):
        if path.is_file() and path.suffix != ".md":
            rel = path.relative_to(resources).as_posix()
            shipped[rel] = stage_file(source_root, cache, rel)

    pieces = []
    later_files = set()
    for name, note, files in LATER:
        missing = [f for f in files if f not in shipped]
        if missing:
            print(f"stage_resources: piece {name} names files resources/ lacks: {', '.join(missing)}",
                  file=sys.stderr)
            return 1
        pieces.append({"name": name, "when": "later", "note": note,
                       "files": [(f"/resources/{f}", shipped[f]) for f in files]})
        later_files.update(files)
    for folder in sorted(p for p in fonts.iterdir() if p.is_dir() and p.name != "base"):
        faces = sorted(f for f in folder.iterdir() if f.is_file())
        pieces.append({"name": f"fonts-{folder.name}", "when": "asked", "note": FONT_NOTE,
                       "files": [(f"/fonts/{f.name}", f) for f in faces]})

    start = {f"resources/{rel}": src for rel, src in shipped.items() if rel not in later_files and rel != MOVIE}
    for face in sorted((fonts / "base").iterdir()):
        if face.is_file():
            start[f"fonts/{face.name}"] = face
    index = "".join(f"{p['name']}\t{path}\n" for p in pieces for path, _ in p["files"])
    write_if_changed(work / "pieces.txt", index.encode())
    start["pieces.txt"] = work / "pieces.txt"
    sync_tree(start, work / "start")

    listing = []
    packed = {}
    for piece in pieces:
        body = b"".join(src.read_bytes() for _, src in piece["files"])
        url = f"pieces/{piece['name']}.bin"
        packed[f"{piece['name']}.bin"] = body
        listing.append({"name": piece["name"], "url": url, "size": len(body), "when": piece["when"],
                        "note": piece["note"],
                        "files": [[path, src.stat().st_size] for path, src in piece["files"]]})
    (site / "pieces").mkdir(parents=True, exist_ok=True)
    for name, body in packed.items():
        write_if_changed(site / "pieces" / name, body)
    for stale in (site / "pieces").iterdir():
        if stale.name not in packed:
            stale.unlink()
    first = []
    if MOVIE in shipped:
        write_if_changed(site / "logo.jpg", poster(cache, shipped[MOVIE]).read_bytes())
        write_if_changed(site / "logo.mp4", shipped[MOVIE].read_bytes())
        first.append({"url": "logo.mp4", "path": f"/resources/{MOVIE}", "size": shipped[MOVIE].stat().st_size,
                      "movie": True})
    write_if_changed(site / "pieces.json",
                     (json.dumps({"first": first, "pieces": listing}, indent=1) + "\n").encode())

    raw_start = sum(src.stat().st_size for src in start.values())
    raw_later = sum(p["size"] for p in listing if p["when"] == "later")
    print(f"stage_resources: start {raw_start / 1e6:.2f} MB, {len(listing)} pieces "
          f"(after the start {raw_later / 1e6:.2f} MB), raw, MB = 10^6 bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
