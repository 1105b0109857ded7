#!/usr/bin/python3
"""The Noto faces of the browser build, subset to the characters the game
shows: every character of the tables and templates under resources/ and of
the texts fixed in the game's sources (the Korean quit and share texts), plus
printable ASCII. Writes OUT/<family without spaces>-<Regular|Bold>.<ext>,
the names the game's packed-font matching looks for.

    subset_fonts.py OUT SOURCE_ROOT
"""
import os
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

NOTO_CORE = Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = Path("/usr/share/fonts/opentype/noto")
# (family, weight, file, face index in a collection)
FACES = [
    ("Noto Sans", "Regular", NOTO_CORE / "NotoSans-Regular.ttf", None),
    ("Noto Sans", "Bold", NOTO_CORE / "NotoSans-Bold.ttf", None),
    ("Noto Sans Thai", "Regular", NOTO_CORE / "NotoSansThai-Regular.ttf", None),
    ("Noto Sans Thai", "Bold", NOTO_CORE / "NotoSansThai-Bold.ttf", None),
]
for weight in ("Regular", "Bold"):
    for index, region in enumerate(("JP", "KR", "SC", "TC")):
        FACES.append((f"Noto Sans CJK {region}", weight, NOTO_CJK / f"NotoSansCJK-{weight}.ttc", index))


def shown_characters(root: Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # What stands in for a malformed byte, and the no-break and ideographic spaces.
    chars |= {"\ufffd", "\u00a0", "\u3000"}
    sources = list((root / "resources").rglob("*.xml"))
    for ext in ("*.cpp", "*.h"):
        sources += list((root / "src").rglob(ext))
    for path in sources:
        try:
            text = path.read_text(encoding="utf-8")
        except (OSError, UnicodeDecodeError) as err:
            print(f"subset_fonts: skipping {path}: {err}", file=sys.stderr)
            continue
        chars |= {c for c in text if ord(c) >= 0x20}
    return chars


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, root = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    text = "".join(sorted(shown_characters(root)))
    options = subset.Options()
    options.layout_features = ["*"]  # Thai marks and CJK forms need their lookups
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True  # compresses better as served
    covered = {"Regular": set(), "Bold": set()}
    for family, weight, path, index in FACES:
        if not path.is_file():
            print(f"subset_fonts: {path} is missing (fonts-noto-core, fonts-noto-cjk)", file=sys.stderr)
            return 1
        font = TTCollection(str(path)).fonts[index] if index is not None else TTFont(str(path))
        sub = subset.Subsetter(options)
        sub.populate(text=text)
        sub.subset(font)
        ext = ".otf" if "CFF " in font else ".ttf"
        name = out / (family.replace(" ", "") + "-" + weight + ext)
        tmp = name.with_suffix(name.suffix + ".tmp")
        covered[weight] |= {chr(c) for c in font.getBestCmap()}
        font.save(str(tmp))
        os.replace(tmp, name)
        print(f"subset_fonts: {name.name} {name.stat().st_size // 1024} KB")
    # What would show as a box: a character no packed face of a weight has
    # (spaces and marks that draw nothing aside).
    silent = {"\u200b", "\u200c", "\u200d", "\ufeff", "\ufe0f"}
    for weight, chars in covered.items():
        missing = sorted(c for c in set(text) - chars - silent if not c.isspace())
        if missing:
            shown = " ".join(f"U+{ord(c):04X}" for c in missing[:40])
            print(f"subset_fonts: {len(missing)} characters have no {weight} face: {shown}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
