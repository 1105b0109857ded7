#!/usr/bin/python3
"""The Noto faces of the browser build, subset to the characters the game
shows, one set of faces for every start and one more for each language that
writes in Chinese characters, kana or hangul:

    OUT/base/<face>    the faces every start may need, with the characters of
                       every text that is not in one of the languages below
                       (the templates, the game's fixed Korean texts, every
                       language's name, printable ASCII); the Japanese and
                       Traditional Chinese faces carry only their language's
                       own name, so that the language list draws each name in
                       its own forms whatever faces the player's language has
    OUT/<lang>/<face>  the face that language's Chinese characters take
                       (ja, ko, zh-Hans, zh-Hant), with the base characters
                       and that language's texts

A text column of the tables lists its languages in its header ("en, ko,
ja, ..."); each <value> of a <language> cell is that language's text. Face
files are named <family without spaces>-<Regular|Bold>.<ext>, the names the
game's packed-font matching looks for: a language's folder replaces the base
face of the same name.

    subset_fonts.py OUT SOURCE_ROOT
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

NOTO_CORE = Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = Path("/usr/share/fonts/opentype/noto")
# The languages whose texts take a face of their own, and that face's region.
OWN_FACE = {"ja": "JP", "ko": "KR", "zh-Hans": "SC", "zh-Hant": "TC"}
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
# What stands in for a malformed byte, and the no-break and ideographic spaces.
ALWAYS = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd", "\u00a0", "\u3000"}
# Outside their own languages Chinese characters take the Simplified forms
# and hangul the Korean face: the Japanese and Traditional faces serve only
# their own languages, and come with them (the start has them only for the
# language's own name).
BASE_SKIPS = {"Noto Sans CJK JP", "Noto Sans CJK TC"}
# Letters of the alphabetic scripts (Latin beyond Latin-1, its marks,
# Cyrillic, Thai, Vietnamese): their runs take Noto Sans or Noto Sans Thai,
# never a CJK face, which carries only what a CJK run may hold (ASCII and
# Latin-1 among its punctuation).
ALPHABETIC = ((0x0100, 0x0530), (0x0E00, 0x0E80), (0x1E00, 0x1F00))
# The game's lines run left to right.
VERTICAL_FEATURES = {"vert", "vrt2", "vkrn", "vpal", "valt", "vhal", "vkna"}
# Spaces and marks that draw nothing: no face needs them.
SILENT = {"\u200b", "\u200c", "\u200d", "\ufeff", "\ufe0f"}


def shown(text: str) -> set:
    return {c for c in text if ord(c) >= 0x20}


def table_texts(path: Path, common: set, by_language: dict) -> None:
    """A table's per-language cells into by_language, the rest into common."""
    root = ET.parse(path).getroot()
    languages = []
    for colum in root.iter("colum"):
        if colum.get("name") == "language":
            languages = [t.strip() for t in (colum.text or "").split(",")]
        elif colum.text:
            common |= shown(colum.text)
    for element in root.iter():
        if element.tag == "language" and languages:
            for lang, value in zip(languages, element.findall("value")):
                by_language.setdefault(lang, set()).update(shown(value.text or ""))
        elif element.tag not in ("language", "value", "colum"):
            common |= shown(element.text or "")
            for value in element.attrib.values():
                common |= shown(value)


def shown_characters(root: Path) -> tuple:
    """The characters every start shows, and those each language adds."""
    common = set(ALWAYS)
    by_language = {}
    for path in sorted((root / "resources").rglob("*.xml")):
        try:
            if path.parts[-2] == "Table" or "Table" in path.parts:
                table_texts(path, common, by_language)
            else:
                common |= shown(path.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError, ET.ParseError) as err:
            print(f"subset_fonts: skipping {path}: {err}", file=sys.stderr)
    for ext in ("*.cpp", "*.h"):
        for path in sorted((root / "src").rglob(ext)):
            # The text layer's own tables of break rules are not shown.
            if path.parent == root / "src" / "platform" / "ui":
                continue
            try:
                common |= shown(path.read_text(encoding="utf-8"))
            except (OSError, UnicodeDecodeError) as err:
                print(f"subset_fonts: skipping {path}: {err}", file=sys.stderr)
    base = set(common)
    for lang, chars in by_language.items():
        if lang not in OWN_FACE:
            base |= chars
    return base, {lang: chars for lang, chars in by_language.items() if lang in OWN_FACE}


def language_names(root: Path) -> dict:
    """Each language's name in its own tongue (the string table's rows from
    STRING_LANGUAGE_NAME_FIRST on, in the order of its language column)."""
    first = re.search(r"STRING_LANGUAGE_NAME_FIRST\s*=\s*(\d+)", (root / "src/game/Define.h").read_text(encoding="utf-8"))
    table = ET.parse(root / "resources/Table/StringTable.xml").getroot()
    languages = [t.strip() for c in table.iter("colum") if c.get("name") == "language" for t in (c.text or "").split(",")]
    names = {}
    if not first:
        return names
    for row in table.iter("row"):
        index = int((row.findtext("Index") or "-1").strip())
        own = index - int(first.group(1))
        values = row.findall("language/value")
        if 0 <= own < len(languages) and own < len(values):
            names[languages[own]] = values[own].text or ""
    return names


def cjk_only(chars: set) -> set:
    return {c for c in chars if not any(lo <= ord(c) < hi for lo, hi in ALPHABETIC)}


def default_language_only(font) -> None:
    """Each script of the face keeps only its default language system: SDL_ttf
    shapes with a script and no language, so HarfBuzz never takes another.
    The others (a CJK face's forms for the other regions under 'locl', as
    many glyphs again) would only weigh."""
    for tag in ("GSUB", "GPOS"):
        if tag in font:
            for record in font[tag].table.ScriptList.ScriptRecord:
                record.Script.LangSysRecord = []
                record.Script.LangSysCount = 0


def subset_face(path: Path, index, chars: set, out: Path) -> set:
    options = subset.Options()
    # The lookups HarfBuzz applies to horizontal text (the default set, which
    # holds what Thai and Vietnamese marks need), not the vertical, width,
    # ruby, small-capital or alternate forms, each a glyph of its own.
    options.layout_features = [f for f in subset.Options().layout_features if f not in VERTICAL_FEATURES]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True  # compresses better as served
    font = TTCollection(str(path)).fonts[index] if index is not None else TTFont(str(path))
    default_language_only(font)
    sub = subset.Subsetter(options)
    sub.populate(text="".join(sorted(chars)))
    sub.subset(font)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_name(out.name + ".tmp")
    font.save(str(tmp))
    os.replace(tmp, out)
    return {chr(c) for c in font.getBestCmap()}


def file_name(family: str, weight: str, font_path: Path) -> str:
    ext = ".otf" if font_path.suffix == ".ttc" or font_path.suffix == ".otf" else ".ttf"
    return family.replace(" ", "") + "-" + weight + ext


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, root = Path(sys.argv[1]), Path(sys.argv[2])
    base, languages = shown_characters(root)
    for _family, _weight, path, _index in FACES:
        if not path.is_file():
            print(f"subset_fonts: {path} is missing (fonts-noto-core, fonts-noto-cjk)", file=sys.stderr)
            return 1
    # Faces of a language's folder not made by this run would be packed as if they were.
    for folder in [out / "base"] + [out / lang for lang in OWN_FACE]:
        if folder.is_dir():
            for stale in folder.iterdir():
                stale.unlink()
    names = language_names(root)
    covered = {"Regular": set(), "Bold": set()}
    for family, weight, path, index in FACES:
        name = file_name(family, weight, path)
        if family in BASE_SKIPS:
            # The list's names are regular (a bold text takes the regular
            # face of a family that has no bold one).
            if weight != "Regular":
                continue
            own = [lang for lang, region in OWN_FACE.items() if family == f"Noto Sans CJK {region}"]
            chars = cjk_only(set().union(*(shown(names.get(lang, "")) for lang in own)))
            if not chars:
                print(f"subset_fonts: no language name for {family}", file=sys.stderr)
                return 1
        else:
            chars = cjk_only(base) if "CJK" in family else base
        covered[weight] |= subset_face(path, index, chars, out / "base" / name)
        print(f"subset_fonts: base/{name} {(out / 'base' / name).stat().st_size // 1024} KB")
    for lang, region in OWN_FACE.items():
        chars = cjk_only(base | languages.get(lang, set()))
        for family, weight, path, index in FACES:
            if family != f"Noto Sans CJK {region}":
                continue
            name = file_name(family, weight, path)
            covered[weight] |= subset_face(path, index, chars, out / lang / name)
            print(f"subset_fonts: {lang}/{name} {(out / lang / name).stat().st_size // 1024} KB")
    # What would show as a box: a character no packed face of a weight has.
    wanted = base.union(*languages.values())
    for weight, chars in covered.items():
        missing = sorted(c for c in wanted - chars - SILENT if not c.isspace())
        if missing:
            listed = " ".join(f"U+{ord(c):04X}" for c in missing[:40])
            print(f"subset_fonts: {len(missing)} characters have no {weight} face: {listed}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
