#!/usr/bin/python3
"""Lays out the game's content for the browser build.

A picture shown by the browser cannot reach the page's fonts, and a phone may lack the font the
art names, so every SVG with lettering gets the glyphs it uses embedded as a font of its own.
Everything else is copied as it is, but for the walkthrough page's folder, which the page serves
as files of its own instead of packing them. Files already up to date are left alone.

    stage_content.py SOURCE_CONTENT_DIR STAGED_DIR
"""
import base64
import html
import io
import re
import shutil
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

# The faces the art's lettering names ("DejaVu Sans", plain and bold), from Debian's fonts-dejavu-core.
FACES = {
    "normal": Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    "bold": Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
}
FAMILY = "DejaVu Sans"
# Served beside the game, not packed into its data.
SERVED_APART = "walkthrough"

TEXT_ELEMENT = re.compile(r"<text\b([^>]*)>(.*?)</text>", re.S)
TAG = re.compile(r"<[^>]+>")
ROOT_END = re.compile(r"<svg\b[^>]*>")


def weight_of(attributes):
    match = re.search(r'font-weight\s*=\s*"([^"]*)"', attributes)
    value = match.group(1).strip() if match else "normal"
    return "bold" if value in ("bold", "bolder", "600", "700", "800", "900") else "normal"


def glyphs_by_weight(svg):
    used = {}
    for attributes, body in TEXT_ELEMENT.findall(svg):
        if FAMILY not in attributes and "font-family" in attributes:
            continue
        used.setdefault(weight_of(attributes), set()).update(html.unescape(TAG.sub("", body)))
    return used


def subset_font(face, characters):
    font = TTFont(face)
    options = subset.Options()
    options.hinting = False  # the browser draws unhinted at any scale
    options.drop_tables += ["FFTM"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters)))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def with_fonts(svg):
    used = glyphs_by_weight(svg)
    if not used:
        return svg
    rules = []
    for weight, characters in sorted(used.items()):
        data = base64.b64encode(subset_font(FACES[weight], characters)).decode("ascii")
        rules.append(
            f"@font-face{{font-family:'{FAMILY}';font-weight:{weight};"
            f"src:url(data:font/ttf;base64,{data}) format('truetype')}}"
        )
    style = "<style>" + "".join(rules) + "</style>"
    root = ROOT_END.search(svg)
    if not root:
        raise SystemExit("an SVG without a root element")
    return svg[: root.end()] + style + svg[root.end() :]


def stage(source, staged):
    made = set()
    for path in sorted(source.rglob("*")):
        if path.is_dir():
            continue
        relative = path.relative_to(source)
        if relative.parts[0] == SERVED_APART:
            continue
        target = staged / relative
        made.add(target)
        if target.exists() and target.stat().st_mtime >= path.stat().st_mtime:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix == ".svg":
            target.write_text(with_fonts(path.read_text(encoding="utf-8")), encoding="utf-8")
        else:
            shutil.copyfile(path, target)
    # Files whose source is gone would otherwise ship for ever.
    for path in sorted(staged.rglob("*"), reverse=True):
        if path.is_file() and path not in made:
            path.unlink()
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    source, staged = Path(argv[1]), Path(argv[2])
    if not (source / "manifest.json").is_file():
        print(f"stage_content: {source} holds no manifest.json", file=sys.stderr)
        return 2
    staged.mkdir(parents=True, exist_ok=True)
    stage(source, staged)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
