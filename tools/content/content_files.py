"""Where the generators read and write, and the one way they write JSON.

Generators read their inputs (drawn pictures, the art tables) from the committed content/ and
write into the output folder: content/ itself, or a scratch folder when make_all.py checks that
the committed files are what the generators make. A file written in this run is read back from
the output, so a generator may build on what it wrote a moment before.
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOURCE = ROOT / "content"

out = SOURCE
written = set()


def write_to(folder):
    """Sends every later write to `folder` (a content root) and forgets what was written."""
    global out
    out = Path(folder)
    written.clear()


def target(rel):
    """The output path of `rel` (relative to the content root), recorded as written."""
    path = out / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    written.add(str(rel))
    return path


def write_text(rel, text):
    target(rel).write_text(text)
    return rel


def read_text(rel):
    return (out if str(rel) in written else SOURCE).joinpath(rel).read_text()


def committed(rel):
    return (SOURCE / rel).exists()


def dumps(value):
    """One key of an object a line, one span of a clip's layer a line: easy to read and to diff."""
    lines = []
    for key, item in value.items():
        if key != "layers":
            lines.append(f"  {json.dumps(key)}: {json.dumps(item)}")
            continue
        layers = []
        for layer in item:
            spans = ",\n".join(f"      {json.dumps(span)}" for span in layer["spans"])
            layers.append(f'    {{ "spans": [\n{spans}\n    ] }}')
        lines.append('  "layers": [\n' + ",\n".join(layers) + "\n  ]")
    return "{\n" + ",\n".join(lines) + "\n}\n"


def write_json(rel, value):
    return write_text(rel, dumps(value))


def write_clip(cls, clip):
    """clips/<cls>.json from the clip's keys after its class."""
    return write_json(f"clips/{cls}.json", {"class": cls, **clip})
