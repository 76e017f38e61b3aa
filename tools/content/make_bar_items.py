#!/usr/bin/env python3
"""Writes the inventory bar's item classes, its scrolling content and the flying item.

Run from anywhere; it rewrites content/clips/BarItem<N>.json, Timeline_252.json,
BarContent.json and FlyingItem.json. Edit the tables below, not the generated files.
"""
import json
from pathlib import Path

CLIPS = Path(__file__).resolve().parents[2] / "content" / "clips"

ITEM_COUNT = 70
COUNTED_ITEMS = {9, 10, 21, 63}  # their bar clips show a count in `gtxt`
BOARD_ITEM = 69                  # the picture board, with its four placed pieces
BOARD_CLASS = "Timeline_252"

SLOT_COUNT = 20                  # four slots per page, five pages of scrolling
SLOT_X, SLOT_FIRST_Y, SLOT_STEP = 40, 110, 86.75
# Where a bar clip waits when it is not in the list: left of the stage, at the entry height.
PARKED_X, PARKED_Y = -200, 74.2

ITEM_AREA = {"x": -32, "y": -32, "w": 64, "h": 64}
COUNT_BADGE = {"picture": "bar/count-badge.svg", "x": 21, "y": 21}
COUNT_TEXT = {"text": "1", "font": "font2", "size": 11, "color": "#FFFFFF", "align": "center",
              "width": 22, "height": 18}
COUNT_TEXT_AT = (10, 12.8)  # top-left of the field, so the digit sits on the badge


def item_class(n):
    return BOARD_CLASS if n == BOARD_ITEM else f"BarItem{n}"


def one_frame(span):
    return {"frames": [1, 1], **span}


def layer(*spans):
    return {"spans": list(spans)}


def item_layers(n):
    layers = [layer(one_frame({"picture": f"items/{n}.svg"}))]
    if n == BOARD_ITEM:
        layers += [layer(one_frame({"name": f"d{k}", "picture": f"items/piece-slot-{k}.svg"})) for k in range(1, 5)]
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


def write_clip(class_name, frames, layers):
    lines = ["{", f'  "class": "{class_name}",', f'  "frames": {frames},', '  "layers": [']
    for i, lay in enumerate(layers):
        spans = ",\n".join("      " + json.dumps(s, ensure_ascii=False) for s in lay["spans"])
        comma = "," if i + 1 < len(layers) else ""
        lines.append('    { "spans": [\n' + spans + "\n    ] }" + comma)
    lines += ["  ]", "}"]
    (CLIPS / f"{class_name}.json").write_text("\n".join(lines) + "\n")


def main():
    CLIPS.mkdir(parents=True, exist_ok=True)
    for n in range(1, ITEM_COUNT + 1):
        write_clip(item_class(n), 1, item_layers(n))
    write_clip("BarContent", 1, bar_content_layers())
    write_clip("FlyingItem", ITEM_COUNT, flying_item_layers())


if __name__ == "__main__":
    main()
