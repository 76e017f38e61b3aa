"""Writes the clip files of the house's views: the view wrapper, the six view clips, their
hotspots with close-ups, the loose items, the markers that show opened objects in the rooms, the
hint clips of the clues, the door buttons, and the placeholder object clips of the close-ups.

Where things sit comes from docs/house-art.md (the room artist's table); what each close-up holds
comes from the tables below. tools/content/make_all.py runs it after the art changes.

The placeholder object clips (the close-ups' `box` classes, `water`, `dors`) are only a start for
the object clips that script them: one is written only while content/ has no such file, and from
then on the file is the designer's.
"""
import re
import struct
import subprocess
import sys
import zlib

import content_files

PICTURES = content_files.SOURCE / "pictures"
ART_DOC = content_files.ROOT / "docs" / "house-art.md"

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

# Door hotspots: frame 3 is the open door with the button `btn` over the doorway that walks
# through it (the doorway rectangles of docs/house-art.md).
DOORS = {
    ("main", 5): {"open": "rooms/markers/main-m5-open.svg", "doorway": {"x": 95, "y": 105, "w": 92, "h": 257}},
    ("f4", 1): {"open": "rooms/markers/f4-m1-open.svg", "doorway": {"x": 94, "y": 114, "w": 80, "h": 248}},
}
DOOR_BUTTON_PULSE = 40  # frames of one slow pulse of the button, so it is seen


def marker(cls, frames, pictures, items=()):
    """A marker clip in a hotspot's frame 1: `pictures` are (picture under rooms/markers, first
    frame, last frame, instance name or None), `items` the item pictures it holds, as (instance
    name or None, item id, room x, room y) on its last frame, or with their own (first, last)."""
    return {"class": cls, "frames": frames, "pictures": pictures,
            "items": [item if len(item) == 5 else (*item, (frames, frames)) for item in items]}


# The markers of the rooms, by the hotspot that holds them (places from docs/house-art.md).
MARKERS = {
    ("main", 2): marker("Symbol230_69", 2, [("main-m2-open", 2, 2, None)], [("lock1", 2, 570, 322)]),
    ("main", 3): marker("Symbol231_56", 2, [("main-m3-open", 2, 2, None)]),
    ("main", 4): marker("Marker_main_m4", 2, [("main-m4-open", 2, 2, None)], [("key", 4, 400, 150)]),
    ("f1", 1): marker("Symbol233_271", 4, [("f1-m1-open", 2, 4, None)],
                      [(None, 14, 258, 290, (2, 2)), ("blade1", 15, 290, 290, (2, 3))]),
    ("f1", 2): marker("Symbol234_277", 2, [("f1-m2-open", 2, 2, None)], [("box", 12, 264, 222), ("piece1", 13, 292, 222)]),
    ("f1", 3): marker("Symbol235_304", 2, [("f1-m3-open", 2, 2, None)], [("bag", 17, 498, 270)]),
    ("f1", 8): marker("Symbol236_283", 2, [("f1-m8-open", 2, 2, None)], [("tupe", 8, 392, 120)]),
    ("f2", 1): marker("Symbol238_314", 2, [("f2-m1-open", 2, 2, None)], [("lens", 19, 180, 226)]),
    ("f2", 2): marker("Symbol239_337", 2, [("f2-m2-open", 2, 2, None)], [("sheet", 22, 465, 290), ("piece2", 23, 510, 330)]),
    ("f3", 1): marker("Symbol240_373", 2, [("f3-m1-open", 2, 2, None)], [("dryer", 46, 134, 236), ("marker", 47, 134, 324)]),
    ("f3", 2): marker("Symbol241_379", 2, [("f3-m2-open", 2, 2, None)], [("colorbox", 30, 526, 158)]),
    ("f3", 5): marker("Symbol242_358", 2, [("f3-m5-open", 2, 2, None)]),
    ("f4", 2): marker("Symbol244_409", 2, [("f4-m2-open", 2, 2, None)], [("piece3", 33, 620, 296)]),
    ("f4", 5): marker("Symbol245_392", 2, [("f4-m5-open", 2, 2, None)], [("tip1", 37, 600, 214), ("tip2", 38, 622, 214)]),
    ("f4", 6): marker("Symbol246_423", 5, [("f4-m6-open", 2, 5, None), ("f4-m6-cartridge", 3, 5, None),
                                           ("f4-m6-ready", 4, 5, None), ("f4-m6-printed", 5, 5, "dds")]),
    ("f5", 1): marker("Symbol247_450", 2, [("f5-m1-full", 2, 2, None)]),
    ("f5", 2): marker("Symbol248_465", 2, [("f5-m2-open", 2, 2, None)], [("clue", 44, 510, 290), ("piece4", 45, 550, 325)]),
    ("f5", 4): marker("Symbol249_445", 2, [("f5-m4-open", 2, 2, None)], [("tap", 40, 510, 110), ("pin", 39, 560, 140)]),
}
MARKER_ITEM_SCALE = 0.4

# Hint clips in the close-ups that show a clue: the face of the smiley lock with its number,
# centred on the drawn disc (close-up x, y and radius from docs/house-art.md).
HINTS = {
    ("main", 7): {"class": "Symbol13_43", "picture": "hints/clue-1-sad.svg", "x": 360, "y": 210, "r": 82},
    ("f1", 4): {"class": "Symbol28_290", "picture": "hints/clue-2-happy.svg", "x": 360, "y": 200, "r": 50},
    ("f3", 6): {"class": "Symbol55_370", "picture": "hints/clue-3-cool.svg", "x": 360, "y": 235, "r": 66},
}
HINT_FACE_RADIUS = 80  # of the face pictures, in their own units
HINT_POP = 12          # frames over which the face pops into the disc; it then rests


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
    ("main", 5): box("Symbol8_36", 5, {"a3": 5}, [5], hit=True),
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

# The top left corner of the play area, where a close-up leaves room for it: nothing there is
# tapped, and the banner at the bottom stays clear of it.
BACK_BUTTON = {"x": 40, "y": 40}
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


def write(cls, clip, placeholder=False):
    if placeholder and content_files.committed(f"clips/{cls}.json"):
        return
    content_files.write_clip(cls, clip)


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


def write_box(box_def, closed, hit_rect):
    """A placeholder object clip: its closed picture fades out over its first animation, and it
    rests where the game's object clip will rest."""
    frames = box_def["frames"]
    stops = [] if box_def["self_playing"] else [1]
    stops += [f for f in box_def["rests"] if f not in stops]
    rests = [f for f in box_def["rests"] if f > 1]
    layers = []
    for i, picture in enumerate(closed):
        if box_def["opens"]:
            fade, gone = box_def["opens"]
        else:
            # One closed part opens at each stage: a box with two covers loses one, then the other.
            fade, gone = 2, rests[i] if len(closed) > 1 and i < len(rests) else min(rests, default=frames + 1)
        span = {"frames": [1, max(1, gone - 1)], "picture": picture}
        if gone - 1 > fade:
            span["keys"] = [{"frame": fade, "alpha": 1}, {"frame": gone - 1, "alpha": 0.15}]
        layers.append(spans_of(span))
    if box_def["slots"]:
        slots = box_def["slots"]
        cx, cy = hit_rect["x"] + hit_rect["w"] / 2, hit_rect["y"] + hit_rect["h"] / 2
        for i, (name, picture) in enumerate(zip(slots["names"], slots["pictures"])):
            offset = (i - (len(slots["names"]) - 1) / 2) * 70
            layers.append(spans_of({"frames": [slots["frame"], slots["frame"]], "name": name,
                                    "picture": picture, "x": cx + offset, "y": cy, "visible": False}))
    if box_def["hit"]:
        layers.append(spans_of({"frames": [1, frames], "name": "hit", "area": hit_rect}))
    clip = {"frames": frames}
    if box_def["labels"]:
        clip["labels"] = box_def["labels"]
    if stops and frames > 1:
        clip["stops"] = sorted(stops)
    clip["layers"] = layers
    write(box_def["class"], clip, placeholder=True)


def close_up_picture(view, k):
    drawn = f"rooms/closeups/{view}-m{k}.svg"
    if not exists(drawn):
        fail(f"close-up picture {drawn} is missing")
    return {"frames": [2, 2], "picture": drawn}


def write_hotspot(view, k, rect):
    cls = NAMED_HOTSPOTS.get((view, k), f"Hotspot_{view}_m{k}")
    door = DOORS.get((view, k))
    box_def = BOXES.get((view, k))
    closed = closed_pictures(view, k)
    layers = [spans_of({"frames": [1, 1], "area": rect}, close_up_picture(view, k))]
    if box_def:
        write_box(box_def, closed, union([painted_rect(p) for p in closed] + [CENTRE_HIT]))
        layers.append(spans_of({"frames": [2, 2], "name": "box", "clip": box_def["class"]}))
    if (view, k) in MARKERS:
        layers.append(spans_of({"frames": [1, 1], "clip": write_marker(MARKERS[(view, k)])}))
    if (view, k) in HINTS:
        layers.append(spans_of({"frames": [2, 2], "clip": write_hint(HINTS[(view, k)]), **at(HINTS[(view, k)])}))
    if cls == "Symbol36_318":
        layers.append(spans_of({"frames": [1, 1], "name": "mug", "picture": "items/48.svg",
                                "x": rect["x"] + 92, "y": rect["y"] + 96, "scale": 0.55, "visible": False}))
    frames = 2
    if door:
        frames = 3
        button = f"DoorButton_{view}_m{k}"
        doorway = door["doorway"]
        badge = {"frames": [1, DOOR_BUTTON_PULSE], "picture": "doors/go-through.svg",
                 "x": doorway["w"] / 2, "y": doorway["h"] / 2,
                 "keys": [{"frame": 1, "scale": 1}, {"frame": DOOR_BUTTON_PULSE // 2, "scale": 1.12},
                          {"frame": DOOR_BUTTON_PULSE, "scale": 1}]}
        write(button, {"frames": DOOR_BUTTON_PULSE, "layers": [
            spans_of({"frames": [1, DOOR_BUTTON_PULSE], "area": {"x": 0, "y": 0, "w": doorway["w"], "h": doorway["h"]}}),
            spans_of(badge),
        ]})
        layers.append(spans_of({"frames": [3, 3], "picture": door["open"]}))
        layers.append(spans_of({"frames": [3, 3], "name": "btn", "clip": button, "x": doorway["x"], "y": doorway["y"]}))
    write(cls, {"frames": frames, "layers": layers})
    return cls


def at(place):
    return {"x": place["x"], "y": place["y"]}


def write_marker(box_def):
    """A marker lies over its room at (0, 0): the opened object's pictures, then the items it holds."""
    layers = []
    for picture, first, last, name in box_def["pictures"]:
        span = {"frames": [first, last], "picture": f"rooms/markers/{picture}.svg"}
        if not exists(span["picture"]):
            fail(f'marker picture {span["picture"]} is missing')
        layers.append(spans_of({**({"name": name} if name else {}), **span}))
    for name, item, x, y, (first, last) in box_def["items"]:
        span = {"frames": [first, last], "picture": f"items/{item}.svg", "x": x, "y": y, "scale": MARKER_ITEM_SCALE}
        layers.append(spans_of({**({"name": name} if name else {}), **span}))
    write(box_def["class"], {"frames": box_def["frames"], "layers": layers})
    return box_def["class"]


def write_hint(box_def):
    """A hint clip plays once when its close-up opens: the face pops into the disc and stays."""
    size = box_def["r"] / HINT_FACE_RADIUS
    face = {"frames": [1, HINT_POP], "picture": box_def["picture"],
            "keys": [{"frame": 1, "scale": size * 0.5, "alpha": 0.2}, {"frame": HINT_POP * 2 // 3, "scale": size * 1.08, "alpha": 1},
                     {"frame": HINT_POP, "scale": size}]}
    write(box_def["class"], {"frames": HINT_POP, "stops": [HINT_POP], "layers": [spans_of(face)]})
    return box_def["class"]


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
        spans_of({"frames": [1, 1], "area": {"x": -32, "y": -32, "w": 64, "h": 64, "shape": "ellipse"}}),
    ]})
    write("Symbol16_30", {"frames": 1, "layers": [
        spans_of({"frames": [1, 1], "name": "dor", "clip": "Symbol41_31"}),
        spans_of({"frames": [1, 1], "name": "Down_btn", "clip": "CloseUpBackButton", **BACK_BUTTON}),
    ]})

