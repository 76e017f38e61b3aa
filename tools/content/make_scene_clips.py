#!/usr/bin/env python3
"""Writes the clip files of the house's views: the view wrapper, the six view clips, their
hotspots with close-ups, the loose items, and the placeholder object clips of the close-ups.

Where things sit comes from docs/house-art.md (the room artist's table); what each close-up holds
comes from the tables below. Run it again after the art changes:

    tools/content/make_scene_clips.py                  # views, hotspots, loose items, wrapper
    tools/content/make_scene_clips.py --placeholders   # also rewrite the placeholder object clips

The placeholder object clips (the close-ups' `box` classes, `water`, `dors`) are only a start for
the object clips that script them; once such a file exists it is left alone unless asked.
"""
import json
import re
import struct
import subprocess
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
PICTURES = CONTENT / "pictures"
CLIPS = CONTENT / "clips"
ART_DOC = ROOT / "docs" / "house-art.md"

VIEWS = [  # (view label, view clip class, hotspot count)
    ("main", "Symbol41_31", 7),
    ("f1", "Symbol80_269", 8),
    ("f2", "Symbol89_312", 5),
    ("f3", "Symbol91_351", 7),
    ("f4", "Symbol93_390", 7),
    ("f5", "Symbol95_443", 4),
]

# Hotspots whose clip class the game names; the others are Hotspot_<view>_m<k>.
NAMED_HOTSPOTS = {("main", 5): "Symbol7_35", ("f4", 1): "Symbol64_400", ("f2", 5): "Symbol36_318"}

# Door hotspots: frame 3 is the open door with the button `btn` that walks through it.
DOORS = {
    ("main", 5): {"open": "rooms/markers/main-m5-open.svg"},
    ("f4", 1): {"open": "rooms/markers/f4-m1-open.svg"},
}


def box(cls, frames, labels=None, rests=(), hit=False, slots=None, self_playing=False, opens=None):
    """An object clip of a close-up: its frames and labels, the frames it rests on, whether an
    item is used on it (`hit`), slot pictures shown on one frame, and the frames over which its
    closed look goes (default: from frame 2 to its first resting frame)."""
    return {"class": cls, "frames": frames, "labels": labels or {}, "rests": list(rests), "hit": hit,
            "slots": slots, "self_playing": self_playing, "opens": opens}


def wheel_lock(cls):
    """A code lock: closed on 1, its wheels on 2, the door opening over 3..5, open on "a3"."""
    return box(cls, 6, {"a3": 6}, [2, 6], opens=(3, 6))


# The object clip `box` of each close-up: the reveal clips, then the locks and puzzles.
BOXES = {
    ("main", 1): box("dSymbol16_46", 40, {"a3": 12, "a4": 13, "a5": 40}, [2, 12, 40], hit=True),
    ("main", 4): box("Symbol5_33", 15, {"a3": 15}, [15]),
    ("main", 5): box("Symbol8_36", 4, {"a3": 4}, [4], hit=True),
    ("main", 6): box("Symbol10copy_41", 6, {"a3": 5, "a5": 6}, [5, 6], hit=True),
    ("f1", 1): box("Symbol18_273", 3, {}, [2, 3]),
    ("f1", 2): box("Symbol20_280", 6, {"a3": 6}, [6], hit=True),
    ("f1", 5): box("Symbol107_300", 55, {"a3": 55}, [55], hit=True),
    ("f1", 6): box("Symbol27_288", 4, {"a3": 4}, [4]),
    ("f1", 8): box("Symbol25_285", 2, {"a3": 2}, [2]),
    ("f2", 1): box("Symbol32_316", 5, {"a3": 5}, [5], hit=True),
    ("f2", 3): box("huifguiSymbol41_324", 82, {}, [82], self_playing=True),
    ("f2", 4): box("Symbol43_329", 17, {"a3": 17}, [17], hit=True),
    ("f2", 5): box("Symbol37_319", 18, {"a3": 18}, [18], hit=True),
    ("f3", 1): box("Symbol58_376", 2, {"a3": 2}, [2]),
    ("f3", 3): box("Symbol46_354", 43, {"a3": 43}, [43], hit=True),
    ("f3", 4): box("Symbol49_362", 12, {"a3": 12}, [2, 3, 12], hit=True,
                   slots={"frame": 3, "pictures": ["items/9.svg", "items/9.svg"], "names": ["d1", "d2"]}),
    ("f3", 5): box("Symbol60_359", 10, {"a3": 9, "a4": 10}, [2, 3, 9, 10], hit=True),
    ("f3", 7): box("Symbol54_368", 1),
    ("f4", 1): box("Symbol65_401", 8, {"a3": 8}, [8], hit=True),
    ("f4", 2): box("Symbol69_411", 2, {"a3": 2}, [2]),
    ("f4", 3): box("Symbol97_415", 2, {}, [2]),
    ("f4", 4): box("Symbol67_406", 17, {"a3": 4, "a4": 5, "a5": 17}, [4, 17], hit=True),
    ("f5", 3): box("Symbol78_458", 3, {"a3": 3}, [2, 3]),
    ("f5", 4): box("Symbol74_448", 2, {"a3": 2}, [2]),

    ("main", 2): box("Symbol2_71", 7, {"a3": 7}, [2, 7], opens=(3, 7)),
    ("main", 3): box("Symbol12_57", 2, {}, [2]),
    ("f1", 3): wheel_lock("Symbol22copy_306"),
    ("f1", 7): box("Symbol30_292", 25, {"a3": 24, "a4": 25}, [24, 25], hit=True,
                   slots={"frame": 24, "pictures": ["items/25.svg", "items/2.svg"], "names": ["d1", "d2"]}),
    ("f2", 2): wheel_lock("Symbol34copy_340"),
    ("f3", 2): wheel_lock("Symbol51_381"),
    ("f4", 5): wheel_lock("Symbol62_395"),
    ("f4", 6): box("Symbol103_425", 5, {}, [2, 3, 4, 5], hit=True),
    ("f5", 1): box("cSymbol76_451", 190, {"a3": 75, "b1": 76, "b2": 85, "b3": 95, "b4": 111, "end": 123},
                   [75, 84, 94, 110, 122, 190], hit=True),
    ("f5", 2): wheel_lock("Symbol71_469"),
}

# Object clips that lie in the room itself rather than in a close-up.
ROOM_OBJECTS = {
    "f2": [{"name": "water", **box("Symbol39_321", 9, {"a3": 9}, [9], hit=True)}],
    "f4": [{"name": "dors", **box("CUYGUSymbol114_441", 62, {"a3": 62}, [62])}],
}

LOOSE = {  # view -> loose items, in the order the view arms them
    "main": ["bowl", "soap", "wood", "wheel"],
    "f1": ["hook", "news"],
    "f2": ["green", "net", "rope", "lighter"],
    "f3": ["liquid"],
    "f4": ["juck", "remote"],
    "f5": ["soap2", "shamboo"],
}

BACK_BUTTON = {"x": 360, "y": 440}  # bottom centre of the play area, in view coordinates
# The middle of a close-up, where its object stands: an item dropped there counts (with the
# object's closed picture, if it reaches further).
CENTRE_HIT = {"x": 150, "y": 70, "w": 420, "h": 340}


def fail(message):
    sys.exit(f"make_scene_clips: {message}")


def read_art_doc():
    """Rectangles of hotspots and room objects, and places of loose items, per view."""
    if not ART_DOC.exists():
        fail(f"{ART_DOC} is missing")
    rects, places, view = {}, {}, None
    for line in ART_DOC.read_text().splitlines():
        heading = re.match(r'^### "(\w+)"', line)
        if heading:
            view = heading.group(1)
            continue
        row = re.match(r"^\| `(\w+)` \|(.*)$", line)
        if not row or not view:
            continue
        cells = [c.strip() for c in row.group(2).split("|")]
        numbers = [int(n) for n in re.findall(r"-?\d+", cells[-3] if len(cells) >= 4 else cells[0])]
        name = row.group(1)
        if len(numbers) == 4:
            rects[(view, name)] = dict(zip("xywh", numbers))
        elif len(numbers) == 2:
            places[(view, name)] = dict(zip("xy", numbers))
    return rects, places


def png_alpha_bounds(png):
    """The box of pixels with any alpha in an 8-bit RGBA PNG (what rsvg-convert writes)."""
    pos, idat, width = 8, b"", 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", data[:10])
            if depth != 8 or colour != 6:
                fail("unexpected PNG format from rsvg-convert")
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * 4
    previous, box_ = bytearray(stride), None
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        xs = [x for x in range(width) if line[x * 4 + 3]]
        if xs:
            x0, x1 = xs[0], xs[-1] + 1
            box_ = [x0, y, x1, y + 1] if not box_ else [min(box_[0], x0), box_[1], max(box_[2], x1), y + 1]
        previous = line
    return box_


def painted_rect(picture):
    png = subprocess.run(["rsvg-convert", str(PICTURES / picture)], check=True, capture_output=True).stdout
    b = png_alpha_bounds(png)
    return {"x": b[0], "y": b[1], "w": b[2] - b[0], "h": b[3] - b[1]} if b else None


def exists(picture):
    return (PICTURES / picture).exists()


def spans_of(*spans):
    return {"spans": list(spans)}


REWRITE_PLACEHOLDERS = "--placeholders" in sys.argv[1:]


def write(cls, clip, placeholder=False):
    file = CLIPS / f"{cls}.json"
    if placeholder and file.exists() and not REWRITE_PLACEHOLDERS:
        return
    file.write_text(format_clip({"class": cls, **clip}))


def format_clip(clip):
    """One key of the clip a line, one span a line: easy to read and to diff."""
    lines = []
    for key, value in clip.items():
        if key != "layers":
            lines.append(f"  {json.dumps(key)}: {json.dumps(value)}")
            continue
        layers = []
        for layer in value:
            spans = ",\n".join(f"      {json.dumps(span)}" for span in layer["spans"])
            layers.append(f"    {{ \"spans\": [\n{spans}\n    ] }}")
        lines.append('  "layers": [\n' + ",\n".join(layers) + "\n  ]")
    return "{\n" + ",\n".join(lines) + "\n}\n"


def closed_pictures(view, k):
    single = f"rooms/closeups/{view}-m{k}-closed.svg"
    if exists(single):
        return [single]
    parts, n = [], 1
    while exists(f"rooms/closeups/{view}-m{k}-closed-{n}.svg"):
        parts.append(f"rooms/closeups/{view}-m{k}-closed-{n}.svg")
        n += 1
    return parts


def union(rects):
    rects = [r for r in rects if r]
    if not rects:
        return None
    x0, y0 = min(r["x"] for r in rects), min(r["y"] for r in rects)
    x1, y1 = max(r["x"] + r["w"] for r in rects), max(r["y"] + r["h"] for r in rects)
    return {"x": x0, "y": y0, "w": x1 - x0, "h": y1 - y0}


def write_box(spec, closed, hit_rect):
    """A placeholder object clip: its closed picture fades out over its first animation, and it
    rests where the game's object clip will rest."""
    frames = spec["frames"]
    stops = [] if spec["self_playing"] else [1]
    stops += [f for f in spec["rests"] if f not in stops]
    rests = [f for f in spec["rests"] if f > 1]
    layers = []
    for i, picture in enumerate(closed):
        if spec["opens"]:
            fade, gone = spec["opens"]
        else:
            # One closed part opens at each stage: a box with two covers loses one, then the other.
            fade, gone = 2, rests[i] if len(closed) > 1 and i < len(rests) else min(rests, default=frames + 1)
        span = {"frames": [1, max(1, gone - 1)], "picture": picture}
        if gone - 1 > fade:
            span["keys"] = [{"frame": fade, "alpha": 1}, {"frame": gone - 1, "alpha": 0.15}]
        layers.append(spans_of(span))
    if spec["slots"]:
        slots = spec["slots"]
        cx, cy = hit_rect["x"] + hit_rect["w"] / 2, hit_rect["y"] + hit_rect["h"] / 2
        for i, (name, picture) in enumerate(zip(slots["names"], slots["pictures"])):
            offset = (i - (len(slots["names"]) - 1) / 2) * 70
            layers.append(spans_of({"frames": [slots["frame"], slots["frame"]], "name": name,
                                    "picture": picture, "x": cx + offset, "y": cy, "visible": False}))
    if spec["hit"]:
        layers.append(spans_of({"frames": [1, frames], "name": "hit", "area": hit_rect}))
    clip = {"frames": frames}
    if spec["labels"]:
        clip["labels"] = spec["labels"]
    if stops and frames > 1:
        clip["stops"] = sorted(stops)
    clip["layers"] = layers
    write(spec["class"], clip, placeholder=True)


def close_up_picture(view, k):
    drawn = f"rooms/closeups/{view}-m{k}.svg"
    if not exists(drawn):
        fail(f"close-up picture {drawn} is missing")
    return {"frames": [2, 2], "picture": drawn}


def write_hotspot(view, k, rect):
    cls = NAMED_HOTSPOTS.get((view, k), f"Hotspot_{view}_m{k}")
    door = DOORS.get((view, k))
    spec = BOXES.get((view, k))
    closed = closed_pictures(view, k)
    layers = [spans_of({"frames": [1, 1], "area": rect}, close_up_picture(view, k))]
    if spec:
        write_box(spec, closed, union([painted_rect(p) for p in closed] + [CENTRE_HIT]))
        layers.append(spans_of({"frames": [2, 2], "name": "box", "clip": spec["class"]}))
    if cls == "Symbol36_318":
        layers.append(spans_of({"frames": [1, 1], "name": "mug", "picture": "items/48.svg",
                                "x": rect["x"] + 92, "y": rect["y"] + 96, "scale": 0.55, "visible": False}))
    frames = 2
    if door:
        frames = 3
        button = f"DoorButton_{view}_m{k}"
        write(button, {"frames": 1, "layers": [
            spans_of({"frames": [1, 1], "area": {"x": 0, "y": 0, "w": rect["w"], "h": rect["h"]}}),
            spans_of({"frames": [1, 1], "picture": "shell/buttons/arrow.svg", "x": rect["w"] / 2,
                      "y": rect["h"] / 2, "rotation": -90, "alpha": 0.9}),
        ]})
        layers.append(spans_of({"frames": [3, 3], "picture": door["open"]}))
        layers.append(spans_of({"frames": [3, 3], "name": "btn", "clip": button, "x": rect["x"], "y": rect["y"]}))
    write(cls, {"frames": frames, "layers": layers})
    return cls


def write_room_object(obj, rect):
    """`water` in the kitchen and `dors` in the hall: object clips drawn over the room."""
    if obj["class"] == "Symbol39_321":
        layers = [spans_of({"frames": [1, 8], "picture": "scenes/f2-leak.svg"},
                           {"frames": [9, 9], "picture": "scenes/f2-pipe-taped.svg"})]
    else:
        # The leaf swings about its hinges until it stands as the open door's picture shows it.
        leaf = {"frames": [2, 61], "picture": "scenes/front-door-leaf.svg", "x": rect["x"] + 14, "y": rect["y"] + 14,
                "keys": [{"frame": 2, "scaleX": 1}, {"frame": 59, "scaleX": 0.2}]}
        layers = [spans_of({"frames": [2, 62], "picture": "rooms/markers/f4-front-open.svg"}), spans_of(leaf)]
    clip = {"frames": obj["frames"], "labels": obj["labels"], "stops": sorted({1, *obj["rests"]}), "layers": layers}
    if obj["hit"]:
        clip["layers"].append(spans_of({"frames": [1, obj["frames"]], "name": "hit", "area": rect}))
    write(obj["class"], clip, placeholder=True)


def loose_picture(name):
    picture = f"rooms/loose/{name}.svg"
    if not exists(picture):
        fail(f"loose item picture {picture} is missing")
    return picture


def main():
    rects, places = read_art_doc()
    for view, cls, count in VIEWS:
        layers = []
        for obj in ROOM_OBJECTS.get(view, []):
            rect = rects.get((view, obj["name"]))
            if not rect:
                fail(f'{ART_DOC.name} has no rectangle for {obj["name"]} in "{view}"')
            write_room_object(obj, rect)
            layers.append(spans_of({"frames": [1, 1], "name": obj["name"], "clip": obj["class"]}))
        for k in range(1, count + 1):
            rect = rects.get((view, f"m{k}"))
            if not rect:
                fail(f'{ART_DOC.name} has no rectangle for m{k} in "{view}"')
            layers.append(spans_of({"frames": [1, 1], "name": f"m{k}", "clip": write_hotspot(view, k, rect)}))
        for name in LOOSE[view]:
            place = places.get((view, name))
            if not place:
                fail(f'{ART_DOC.name} has no place for {name} in "{view}"')
            item_cls = f"Loose_{name}"
            write(item_cls, {"frames": 1, "layers": [
                spans_of({"frames": [1, 1], "picture": loose_picture(name)}),
                spans_of({"frames": [1, 1], "area": {"x": -30, "y": -30, "w": 60, "h": 60, "shape": "ellipse"}}),
            ]})
            layers.append(spans_of({"frames": [1, 1], "name": name, "clip": item_cls, **place}))
        write(cls, {"frames": 1, "layers": layers})

    write("CloseUpBackButton", {"frames": 1, "layers": [
        spans_of({"frames": [1, 1], "picture": "scenes/back.svg"}),
        spans_of({"frames": [1, 1], "area": {"x": -72, "y": -28, "w": 144, "h": 56}}),
    ]})
    write("Symbol16_30", {"frames": 1, "layers": [
        spans_of({"frames": [1, 1], "name": "dor", "clip": "Symbol41_31"}),
        spans_of({"frames": [1, 1], "name": "Down_btn", "clip": "CloseUpBackButton", **BACK_BUTTON}),
    ]})


if __name__ == "__main__":
    main()
