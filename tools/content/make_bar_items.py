"""Writes the item clips: the inventory bar's item classes, its scrolling content, the flying
item and the items offered in the close-ups.

Run it through make_all.py; it rewrites content/clips/BarItem<N>.json, Timeline_252.json,
BarContent.json, FlyingItem.json and OfferedItem<N>.json. Edit the tables below, not the
generated files.
"""
import re

import content_files

ITEM_COUNT = 70


def counted_items():
    """The items that come in numbers, from the game's one list of them: their bar clips show a
    count in `gtxt`."""
    header = (content_files.ROOT / "src/inventory/CountedItems.h").read_text()
    rows = re.search(r"#define COUNTED_ITEMS\(X\)((?:.*\\\n)*.*)", header)
    items = {int(item) for item in re.findall(r"X\((\d+), \w+\)", rows.group(1))} if rows else set()
    if not items:
        raise SystemExit("make_bar_items: src/inventory/CountedItems.h lists no counted items")
    return items


COUNTED_ITEMS = counted_items()
BOARD_ITEM = 69                  # the picture board, with its four placed pieces
BOARD_CLASS = "Timeline_252"
# The board's placed pieces `d1`..`d4`, each showing its quarter of the finished board.
BOARD_PIECES = ["objects/panel/board-top-right.svg", "objects/panel/board-top-left.svg",
                "objects/panel/board-bottom-right.svg", "objects/panel/board-bottom-left.svg"]

SLOT_COUNT = 20                  # four slots per page, five pages of scrolling
SLOT_X, SLOT_FIRST_Y, SLOT_STEP = 40, 110, 86.75
# Where a bar clip waits when it is not in the list: left of the stage, at the entry height.
PARKED_X, PARKED_Y = -200, 74.2

ITEM_AREA = {"x": -32, "y": -32, "w": 64, "h": 64}
COUNT_BADGE = {"picture": "bar/count-badge.svg", "x": 21, "y": 21}
COUNT_TEXT = {"text": "1", "font": "font2", "size": 11, "color": "#FFFFFF", "align": "center",
              "width": 22, "height": 18}
COUNT_TEXT_AT = (10, 12.8)  # top-left of the field, so the digit sits on the badge
# An item lying in a close-up, taken by a tap anywhere on its disc.
OFFERED_AREA = {"x": -30, "y": -30, "w": 60, "h": 60, "shape": "ellipse"}


def item_class(n):
    return BOARD_CLASS if n == BOARD_ITEM else f"BarItem{n}"


def one_frame(span):
    return {"frames": [1, 1], **span}


def layer(*spans):
    return {"spans": list(spans)}


def item_layers(n):
    layers = [layer(one_frame({"picture": f"items/{n}.svg"}))]
    if n == BOARD_ITEM:
        layers += [layer(one_frame({"name": f"d{k}", "picture": piece}))
                   for k, piece in enumerate(BOARD_PIECES, 1)]
    if n in COUNTED_ITEMS:
        layers.append(layer(one_frame(dict(COUNT_BADGE))))
        x, y = COUNT_TEXT_AT
        layers.append(layer(one_frame({"name": "gtxt", "text": dict(COUNT_TEXT), "x": x, "y": y})))
    layers.append(layer(one_frame({"name": "area", "area": dict(ITEM_AREA)})))
    return layers


def bar_content_layers():
    slots = [layer(one_frame({"name": f"nn{k}", "clip": "SlotMarker", "x": SLOT_X,
                              "y": round(SLOT_FIRST_Y + k * SLOT_STEP, 2)})) for k in range(SLOT_COUNT)]
    items = [layer(one_frame({"name": f"md{n}", "clip": item_class(n), "x": PARKED_X, "y": PARKED_Y}))
             for n in range(1, ITEM_COUNT + 1)]
    return slots + items


def flying_item_layers():
    return [layer(*({"frames": [n, n], "picture": f"items/{n}.svg"} for n in range(1, ITEM_COUNT + 1)))]


def offered_item_layers(n):
    return [layer(one_frame({"picture": f"items/{n}.svg"})), layer(one_frame({"area": dict(OFFERED_AREA)}))]


def write_clip(class_name, frames, layers):
    content_files.write_clip(class_name, {"frames": frames, "layers": layers})


def main():
    for n in range(1, ITEM_COUNT + 1):
        write_clip(item_class(n), 1, item_layers(n))
        write_clip(f"OfferedItem{n}", 1, offered_item_layers(n))
    write_clip("BarContent", 1, bar_content_layers())
    write_clip("FlyingItem", ITEM_COUNT, flying_item_layers())

