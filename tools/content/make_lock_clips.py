"""Writes the clip files and pictures of the code locks: the seven wheel locks with their wheels,
the printer of the hall and its letter lock. tools/content/make_all.py runs it.

Each lock's code and resting frames are its entry in content/locks.json, which the game reads too;
the symbols on its wheels come from docs/house.md, where it sits in its close-up from
docs/house-art.md. The wheel symbols are drawn in lock_symbols.py; the clue artists show the
same pictures (content/pictures/objects/wheels/<row>-<k>.svg).
"""
import json
import re

import content_files
import lock_symbols as sym

OUTLINE = sym.OUTLINE
ITEM_SCALE = 1.5
LOCK_TABLE = json.loads(content_files.read_text("locks.json"))

# --- writing -------------------------------------------------------------------------------------


def write_picture(rel, text):
    content_files.write_text(f"pictures/{rel}", text)
    return rel


def write_clip(cls, frames, layers, labels=None, stops=None):
    clip = {"frames": frames}
    if labels:
        clip["labels"] = labels
    if stops:
        clip["stops"] = stops
    clip["layers"] = [{"spans": spans} for spans in stacked(layers)]
    content_files.write_clip(cls, clip)


def stacked(layers):
    """Layers as given, bottom to top; spans of one layer that share a frame go on layers of their
    own, in the order given (later ones on top)."""
    out = []
    for spans in layers:
        group = []
        for sp in spans:
            for layer in group:
                if all(sp["frames"][0] > o["frames"][1] or sp["frames"][1] < o["frames"][0] for o in layer):
                    layer.append(sp)
                    break
            else:
                group.append([sp])
        out += group
    return out


def span(frames, **kw):
    s = {"frames": list(frames)}
    s.update(kw)
    return s


def picture_svg(view_box, body, comment):
    x, y, w, h = view_box
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x} {y} {w} {h}" width="{w}" height="{h}">\n'
            f'<!-- {comment} -->\n{body}\n</svg>\n')


def svg_body(rel):
    src = content_files.read_text(f"pictures/{rel}")
    start = re.search(r"<svg[^>]*>", src).end()
    body = src[start:src.rindex("</svg>")]
    return re.sub(r"<!--.*?-->", "", body, flags=re.S).strip()


# --- shared clips: wheels, tap areas, offered items ----------------------------------------------

WHEEL_TILE = "objects/wheels/tile.svg"


def tile_body():
    """A drum wheel seen from the front: a white face between two shaded bands."""
    return (f'<rect x="-33" y="-41" width="66" height="82" rx="9" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="3"/>'
            '<path d="M-31.5-33Q-31.5-39.5-25-39.5H25Q31.5-39.5 31.5-33V-30H-31.5Z" fill="#D9D9D9"/>'
            '<path d="M-31.5 33Q-31.5 39.5-25 39.5H25Q31.5 39.5 31.5 33V30H-31.5Z" fill="#D9D9D9"/>'
            f'<path d="M-31.5-30H31.5M-31.5 30H31.5" stroke="{OUTLINE}" stroke-width="1.5" stroke-opacity="0.35"/>')


def wheel_symbol_rel(row, k):
    return f"objects/wheels/{row}-{k}.svg"


def write_wheels():
    write_picture(WHEEL_TILE, picture_svg((-34, -42, 68, 84), tile_body(), "A wheel of a code lock"))
    for row, symbols in sym.ROWS.items():
        for k, body in enumerate(symbols, 1):
            write_picture(wheel_symbol_rel(row, k), sym.svg(body))
        if row == "letter":
            continue
        n = len(symbols)
        write_clip(f"Wheel_{row}", n, [
            [span((1, n), picture=WHEEL_TILE)],
            [span((k, k), picture=wheel_symbol_rel(row, k)) for k in range(1, n + 1)],
        ], stops=list(range(1, n + 1)))


def baked_wheel(row, frame, x, y, scale):
    """A wheel showing one symbol, painted into a picture."""
    body = svg_body(wheel_symbol_rel(row, frame))
    return (f'<g transform="translate({x} {y}) scale({scale})">{tile_body()}{body}</g>')


def click_spot(name, frames, x, y, w, h):
    """A click area that code arms: the house's 100 x 100 `ClickSpot` sized to w x h from (x, y)."""
    return span(frames, name=name, clip="ClickSpot", x=x, y=y, scaleX=w / 100, scaleY=h / 100)


# --- the wheel locks -----------------------------------------------------------------------------
# view: the close-up; row: the symbols; centres and scale of the wheels on the lock face; cc: the
# tap area that brings up the wheels (x, y, w, h); opening: how the lock opens (doors swinging on
# their hinges, or a lid lifting off the box); items: (picture, id, x, y). Its entry in the lock
# table adds code (the frame each wheel shows when it opens) and rest (its resting frame "open").


def with_entry(lock):
    entry = LOCK_TABLE["wheels"][lock["cls"]]
    if len(entry["code"]) != len(lock["wheels"]):
        raise SystemExit(f"make_lock_clips: {lock['cls']} has {len(lock['wheels'])} wheels for a code of "
                         f"{len(entry['code'])} in content/locks.json")
    return dict(lock, code=entry["code"], rest=entry["frames"]["open"])


LOCKS = [with_entry(lock) for lock in [
    dict(cls="Symbol2_71", view="main-m2", row="shape",
         wheels=[(220, 240), (290, 240), (360, 240), (430, 240), (500, 240)], scale=0.9,
         cc=(170, 180, 380, 120), opening="doors",
         leaves=[((98, 58, 260, 354), "left", 358), ((358, 58, 260, 354), "right", 358)],
         items=[("lock1", 2, 360, 352)]),
    dict(cls="Symbol22copy_306", view="f1-m3", row="digit",
         wheels=[(271, 240), (329, 240), (387, 240), (445, 240)], scale=0.8,
         cc=(236, 180, 244, 120), opening="doors",
         leaves=[((168, 28, 380, 402), "left", None)],
         items=[("bag", 17, 360, 254)]),
    dict(cls="Symbol34copy_340", view="f2-m2", row="kitchen",
         wheels=[(252, 240), (324, 240), (396, 240), (468, 240)], scale=0.95,
         cc=(200, 170, 320, 140), opening="doors",
         leaves=[((68, 60, 584, 364), "left", None)],
         items=[("sheet", 22, 400, 196), ("piece2", 23, 300, 356)]),
    dict(cls="Symbol51_381", view="f3-m2", row="colour",
         wheels=[(234, 318), (318, 318), (402, 318), (486, 318)], scale=1.15,
         cc=(190, 262, 340, 112), opening="lid",
         items=[("colorbox", 30, 360, 200)]),
    dict(cls="Symbol62_395", view="f4-m5", row="smiley",
         wheels=[(250, 324), (360, 324), (470, 324)], scale=1.3,
         cc=(180, 262, 360, 124), opening="lid",
         items=[("tip1", 37, 300, 206), ("tip2", 38, 420, 206)]),
    dict(cls="Symbol71_469", view="f5-m2", row="weather",
         wheels=[(260, 245), (360, 245), (460, 245)], scale=1.1,
         cc=(190, 180, 340, 130), opening="doors",
         leaves=[((78, 54, 281, 386), "left", 359), ((359, 54, 281, 386), "right", 359)],
         items=[("clue", 44, 480, 196), ("piece4", 45, 450, 362)]),
]]

HAND_LOCK = with_entry(dict(cls="Symbol98_417", row="hand",
                            wheels=[(248, 321), (360, 321), (472, 321)], scale=1.4))


# Pictures are cut to what they paint, so that none is a full-screen layer.
LID_WALL = (140, 30, 440, 180)
LID = (130, 176, 460, 68)
HAND_PANEL = (184, 250, 352, 142)


def wheels_box(lock):
    xs = [x for x, _ in lock["wheels"]]
    ys = [y for _, y in lock["wheels"]]
    half_w, half_h = 35 * lock["scale"], 43 * lock["scale"]
    return (min(xs) - half_w, min(ys) - half_h, max(xs) - min(xs) + 2 * half_w, max(ys) - min(ys) + 2 * half_h)


def wheel_spans(lock):
    return [span((2, 2), name=f"d{k}", clip=f"Wheel_{lock['row']}", x=x, y=y, scale=lock["scale"])
            for k, (x, y) in enumerate(lock["wheels"], 1)]


def solved_wheels(lock):
    return "".join(baked_wheel(lock["row"], f, x, y, lock["scale"])
                   for f, (x, y) in zip(lock["code"], lock["wheels"]))


def door_leaves(lock, closed_rel):
    """Each door of the closed picture, with the solved wheels on it, as a picture hung on its hinge
    (the picture's origin), and the motion that swings it open over the opening frames."""
    spans = []
    first, last = 3, lock["rest"] - 1
    body = svg_body(closed_rel) + solved_wheels(lock)
    for k, ((x, y, w, h), hinge, seam) in enumerate(lock["leaves"], 1):
        if seam is None:
            clip_x, clip_w = x, w
        elif hinge == "left":
            clip_x, clip_w = x, seam - x
        else:
            clip_x, clip_w = seam, x + w - seam
        origin_x = x if hinge == "left" else x + w
        vb = (x - origin_x, 0, w, h)
        leaf = (f'<defs><clipPath id="leaf"><rect x="{clip_x}" y="{y}" width="{clip_w}" height="{h}"/></clipPath></defs>'
                f'<g transform="translate({-origin_x} {-y})"><g clip-path="url(#leaf)">{body}</g></g>')
        rel = write_picture(f"objects/{lock['cls']}/door-{k}.svg",
                            picture_svg(vb, leaf, f"Door {k} of the lock, hung on its {hinge} hinge"))
        steps = [1.0, 0.55, 0.18, 0.06][:last - first + 1]
        keys = [{"frame": first + i, "scaleX": s, "alpha": 1.0 if s > 0.3 else 0.85} for i, s in enumerate(steps)]
        spans.append(span((first, last), picture=rel, x=origin_x, y=y, keys=keys))
    return spans


def lid_parts(lock, closed_rel):
    """The closed lid lifting away over the wall patch that hides the open lid standing behind."""
    first, last = 3, lock["rest"] - 1
    src = svg_body(closed_rel)
    wall, lid = src.split("\n", 1)
    wall_rel = write_picture(f"objects/{lock['cls']}/lid-wall.svg",
                             picture_svg(LID_WALL, wall, "The wall behind the closed lid"))
    lid_rel = write_picture(f"objects/{lock['cls']}/lid.svg", picture_svg(LID, lid, "The closed lid"))
    face_rel = write_picture(f"objects/{lock['cls']}/face-open.svg",
                             picture_svg(wheels_box(lock), solved_wheels(lock), "The wheels left on the code"))
    n = last - first + 1
    done = [i / max(n - 1, 1) for i in range(n)]
    wall_keys = [{"frame": first + i, "alpha": round(1 - 0.9 * t, 2)} for i, t in enumerate(done)]
    lid_keys = [{"frame": first + i, "y": round(-120 * t ** 1.3), "alpha": round(1 - 0.65 * t, 2)}
                for i, t in enumerate(done)]
    return ([span((first, last), picture=wall_rel, keys=wall_keys)],
            [span((first, last), picture=lid_rel, keys=lid_keys)],
            [span((first, lock["rest"]), picture=face_rel)])


def write_wheel_lock(lock):
    cls, rest = lock["cls"], lock["rest"]
    closed_rel = f"rooms/closeups/{lock['view']}-closed.svg"
    items_inside = [span((3, rest - 1), picture=f"items/{i}.svg", x=x, y=y, scale=ITEM_SCALE)
                    for _, i, x, y in lock["items"]]
    offers = [span((rest, rest), name=name, clip=f"OfferedItem{i}", x=x, y=y, scale=ITEM_SCALE)
              for name, i, x, y in lock["items"]]
    cx, cy, cw, ch = lock["cc"]
    tap = [click_spot("cc", (1, 1), cx, cy, cw, ch)]
    closed = [span((1, 2), picture=closed_rel)]
    if lock["opening"] == "doors":
        layers = [items_inside, offers, closed, door_leaves(lock, closed_rel)]
    else:
        wall, lid, face = lid_parts(lock, closed_rel)
        layers = [wall, items_inside, offers, closed, lid, face]
    layers += [wheel_spans(lock), tap]
    write_clip(cls, rest, layers, labels={"a3": rest})


# --- the hand lock, inside the box of the hall -------------------------------------------------
# Frame 1 a cover over the white panel; 2 the wheels; 3..59 the panel glows, rolls down into the
# box and the latch behind it turns; 60 open (the close-up closes at once and the front door opens).

def write_hand_lock():
    lock = HAND_LOCK
    base = "objects/Symbol98_417"
    cover = write_picture(f"{base}/cover.svg", picture_svg(HAND_PANEL, (
        f'<rect x="186" y="252" width="348" height="138" rx="10" fill="#2A9D8F" stroke="{OUTLINE}" stroke-width="4"/>'
        '<rect x="200" y="266" width="320" height="110" rx="6" fill="none" stroke="#21867A" stroke-width="4"/>'
        f'<g transform="translate(360 318) scale(1.25)">{sym.one_hand(5, 0, 0, 1.0)}</g>'
        '<g fill="#21867A"><circle cx="204" cy="270" r="4"/><circle cx="516" cy="270" r="4"/>'
        '<circle cx="204" cy="372" r="4"/><circle cx="516" cy="372" r="4"/></g>'),
        "The cover of the hand lock: a tap brings up its wheels"))
    inside = write_picture(f"{base}/inside.svg", picture_svg(HAND_PANEL, (
        f'<rect x="186" y="252" width="348" height="138" rx="8" fill="#1B3340"/>'
        '<rect x="186" y="252" width="348" height="14" fill="#10222B"/>'
        f'<circle cx="360" cy="321" r="40" fill="#B8C0C8" stroke="{OUTLINE}" stroke-width="4"/>'
        '<circle cx="360" cy="321" r="28" fill="#9AA0A6"/>'),
        "Behind the panel: the latch of the front door"))
    latch = write_picture(f"{base}/latch.svg", picture_svg((-40, -40, 80, 80), (
        f'<rect x="-34" y="-9" width="68" height="18" rx="9" fill="#E9C46A" stroke="{OUTLINE}" stroke-width="3.5"/>'
        f'<circle r="12" fill="#C9A24A" stroke="{OUTLINE}" stroke-width="3.5"/>'),
        "The latch that turns when the hand code is right"))
    panel = write_picture(f"{base}/panel.svg", picture_svg((-174, -138, 348, 138), (
        f'<g transform="translate(-360 -390)"><rect x="186" y="252" width="348" height="138" rx="8" fill="#F4EBDD"/>'
        f'{solved_wheels(lock)}</g>'), "The white panel with the wheels on the code, rolling down"))
    glow = write_picture(f"{base}/glow.svg", picture_svg((172, 238, 376, 166), (
        '<rect x="178" y="244" width="364" height="154" rx="14" fill="none" stroke="#2BA84A" stroke-width="8"/>'),
        "The panel lights green"))
    lamp_red = write_picture(f"{base}/lamp-red.svg", picture_svg((-12, -12, 24, 24), (
        f'<circle r="9" fill="#E63946" stroke="{OUTLINE}" stroke-width="3"/>'), "Locked"))
    lamp_green = write_picture(f"{base}/lamp-green.svg", picture_svg((-12, -12, 24, 24), (
        f'<circle r="9" fill="#2BA84A" stroke="{OUTLINE}" stroke-width="3"/><circle cx="-3" cy="-3" r="3" fill="#FFFFFF"/>'),
        "Unlocked"))
    rest = lock["rest"]
    layers = [
        [span((3, rest), picture=inside)],
        [span((3, rest - 1), picture=latch, x=360, y=321,
              keys=[{"frame": 3, "rotation": 0}, {"frame": 40, "rotation": 0}, {"frame": 56, "rotation": 90}]),
         span((rest, rest), picture=latch, x=360, y=321, rotation=90)],
        [span((3, 40), picture=panel, x=360, y=390,
              keys=[{"frame": 3, "scaleY": 1}, {"frame": 20, "scaleY": 1}, {"frame": 40, "scaleY": 0.02}])],
        [span((3, 30), picture=glow, keys=[{"frame": 3, "alpha": 0}, {"frame": 10, "alpha": 1},
                                              {"frame": 22, "alpha": 1}, {"frame": 30, "alpha": 0}])],
        [span((1, 55), picture=lamp_red, x=520, y=244), span((56, rest), picture=lamp_green, x=520, y=244)],
        [span((1, 1), picture=cover)],
        wheel_spans(lock),
        [click_spot("cc", (1, 1), 186, 252, 348, 138)],
    ]
    write_clip(lock["cls"], rest, layers, labels={"a3": rest})


# --- the printer and its letter lock ---------------------------------------------------------------

def text_svg(text, x, y, size, fill, anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" '
            f'text-anchor="{anchor}" fill="{fill}">{text}</text>')


def button_clip(cls, rel, w, h):
    """A drawn button (centred on its origin) that takes taps on the whole of it."""
    write_clip(cls, 1, [
        [span((1, 1), picture=rel)],
        [span((1, 1), area={"x": -w / 2, "y": -h / 2, "w": w, "h": h})],
    ], stops=[1])
    return cls


def pill(w, h, fill, label, size, comment, text_fill="#FFFFFF"):
    return picture_svg((-w / 2 - 3, -h / 2 - 3, w + 6, h + 6), (
        f'<rect x="{-w / 2}" y="{-h / 2 + 4}" width="{w}" height="{h}" rx="{h / 2}" fill="{OUTLINE}" opacity="0.35"/>'
        f'<rect x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" rx="{h / 2}" fill="{fill}" stroke="{OUTLINE}" stroke-width="3"/>'
        + text_svg(label, 0, size * 0.36, size, text_fill)), comment)


SCREEN = "#264653"
LIT = "#E9F5F2"
SCREEN_BOX = (130, 28, 460, 272)  # the message screen over the printer


def screen_panel(body, comment, box=SCREEN_BOX):
    x, y, w, h = box
    return picture_svg((x - 2, y - 2, w + 4, h + 10), (
        f'<rect x="{x}" y="{y + 6}" width="{w}" height="{h}" rx="20" fill="{OUTLINE}" opacity="0.3"/>'
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="20" fill="#3A3F4B" stroke="{OUTLINE}" stroke-width="4"/>'
        f'<rect x="{x + 14}" y="{y + 14}" width="{w - 28}" height="{h - 28}" rx="12" fill="{LIT}"/>' + body), comment)


def write_printer():
    base = "objects/Symbol103_425"
    cartridge = write_picture(f"{base}/cartridge.svg", picture_svg((250, 202, 120, 68), (
        f'<rect x="252" y="204" width="116" height="64" rx="6" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="3"/>'
        + "".join(f'<rect x="{262 + 26 * i}" y="214" width="18" height="44" rx="4" fill="{c}" stroke="{OUTLINE}" stroke-width="2"/>'
                  for i, c in enumerate(["#2B2D42", "#2A9D8F", "#E76F51", "#E9C46A"]))),
        "The ink cartridge in its bay"))
    power_off = write_picture(f"{base}/power.svg", picture_svg((-30, -30, 60, 60), (
        '<circle r="24" fill="none" stroke="#6A994E" stroke-width="4" stroke-dasharray="6 5"/>'
        f'<circle r="13" fill="#6A994E" stroke="{OUTLINE}" stroke-width="3"/>'
        '<path d="M0-7V0M-5-4A7 7 0 1 0 5-4" fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"/>'),
        "The power button, waiting to be pressed"))
    power_on = write_picture(f"{base}/power-on.svg", picture_svg((-30, -30, 60, 60), (
        '<circle r="20" fill="#B7F5A0" opacity="0.6"/>'
        f'<circle r="13" fill="#5BD13A" stroke="{OUTLINE}" stroke-width="3"/>'
        '<path d="M0-7V0M-5-4A7 7 0 1 0 5-4" fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"/>'),
        "The power is on"))
    power_btn = button_clip("PrinterPowerButton", power_off, 56, 56)
    layers = [
        [span((1, 1), picture="rooms/closeups/f4-m6-closed.svg")],
        [span((3, 5), picture=cartridge)],
        [span((3, 3), name="cc1", clip=power_btn, x=580, y=300),
         span((4, 5), picture=power_on, x=580, y=300)],
        # the cartridge goes into the bay; only frame 2 takes it, the use rule sees to that
        [span((1, 5), name="hit", area={"x": 170, "y": 186, "w": 380, "h": 100})],
        [click_spot("cc", (1, 1), 116, 160, 488, 136)],
        [span((4, 4), name="fg", clip="fg_430"),
         span((5, 5), name="handclip", clip="Symbol105copy_438")],
    ]
    write_clip("Symbol103_425", 5, layers)


KEY = 60
KEY_PITCH = 68
KEYPAD_ROWS = ["ABCDEFGHI", "JKLMNOPQR", "STUVWXYZ"]
KEYPAD_TOP = 194
CELL_Y = 106
CELLS_X = [200, 270, 340, 410, 480, 566, 620]  # five code cells, then the two spare ones
CELL_SCALE = [1.0] * 5 + [0.7, 0.7]
OK_WIDTH = 100  # the OK button closes the last row of keys


def key_centre(letter_index):
    """The centre of the key of the letter_index-th letter; the last row is centred with OK."""
    for r, row in enumerate(KEYPAD_ROWS):
        if letter_index < len(row):
            width = len(row) * KEY_PITCH
            return 360 - width / 2 + KEY_PITCH / 2 + letter_index * KEY_PITCH + (0 if r < 2 else -(OK_WIDTH + 8) / 2), \
                KEYPAD_TOP + r * (KEY + 10)
        letter_index -= len(row)
    raise IndexError(letter_index)


def write_letter_cell():
    cell = write_picture("objects/fg_430/cell.svg", picture_svg((-32, -38, 64, 76), (
        f'<rect x="-30" y="-36" width="60" height="72" rx="8" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="3"/>'
        '<path d="M-18 26H18" stroke="#D9D9D9" stroke-width="3" stroke-linecap="round"/>'), "One letter of the display"))
    write_clip("LetterCell", 27, [
        [span((1, 27), picture=cell)],
        [span((k, k), picture=wheel_symbol_rel("letter", k), y=-2) for k in range(1, 27)],
    ], stops=list(range(1, 28)))
    write_clip("LetterKey", 1, [[span((1, 1), area={"x": -KEY / 2, "y": -KEY / 2, "w": KEY, "h": KEY})]], stops=[1])


def write_letter_lock():
    base = "objects/fg_430"
    entry = LOCK_TABLE["letters"]["fg_430"]
    frames = entry["frames"]
    message, keypad, accepted, page = (frames[name] for name in ("message", "keypad", "accepted", "page"))
    write_letter_cell()
    dark = write_picture(f"{base}/screen-off.svg", picture_svg((178, 98, 364, 64), (
        f'<rect x="180" y="100" width="360" height="60" rx="10" fill="#3A3F4B" stroke="{OUTLINE}" stroke-width="4"/>'
        '<rect x="192" y="110" width="336" height="40" rx="6" fill="#1E2128"/>'), "The printer's screen, dark"))
    lit = write_picture(f"{base}/screen.svg", screen_panel("", "The printer's screen, lit"))
    message_rel = write_picture(f"{base}/message.svg", picture_svg((160, 70, 400, 170), (
        text_svg("Enter the", 360, 108, 34, SCREEN) + text_svg(f"{len(entry['code'])}-letter code", 360, 150, 38, SCREEN)
        + "".join(f'<rect x="{215 + 60 * i}" y="178" width="50" height="58" rx="6" fill="#FFFFFF" '
                  f'stroke="{OUTLINE}" stroke-width="3"/>' for i in range(len(entry["code"])))), "The printer asks for the code"))
    type_btn = button_clip("LetterTypeButton", write_picture(
        f"{base}/type.svg", pill(240, 54, "#2A9D8F", "TYPE CODE", 24, "Shows the keypad")), 240, 54)
    # kept clear of the clock above and of the back button below
    keypad_body = (f'<rect x="40" y="46" width="640" height="348" rx="22" fill="#3A3F4B" stroke="{OUTLINE}" stroke-width="4"/>'
                   f'<rect x="56" y="60" width="608" height="92" rx="12" fill="{LIT}"/>'
                   f'<path d="M530 68V144" stroke="#9AA0A6" stroke-width="2" stroke-dasharray="5 5"/>')
    letter = 0
    for row in KEYPAD_ROWS:
        for ch in row:
            x, y = key_centre(letter)
            keypad_body += (f'<rect x="{x - KEY / 2}" y="{y - KEY / 2 + 4}" width="{KEY}" height="{KEY}" rx="12" fill="#1E2128"/>'
                            f'<rect x="{x - KEY / 2}" y="{y - KEY / 2}" width="{KEY}" height="{KEY}" rx="12" fill="#F4EBDD" '
                            f'stroke="{OUTLINE}" stroke-width="3"/>' + text_svg(ch, x, y + 11, 30, SCREEN))
            letter += 1
    keypad_rel = write_picture(f"{base}/keypad.svg", picture_svg((38, 44, 644, 356), keypad_body, "The keypad, A to Z"))
    ok_btn = button_clip("LetterOkButton", write_picture(
        f"{base}/ok.svg", pill(OK_WIDTH, KEY, "#6A994E", "OK", 28, "Tries the code again")), OK_WIDTH, KEY)
    accepted_rel = write_picture(f"{base}/accepted.svg", picture_svg((160, 60, 400, 150), (
        f'<circle cx="360" cy="110" r="42" fill="#6A994E" stroke="{OUTLINE}" stroke-width="4"/>'
        '<path d="M340 110L354 124L382 94" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
        + text_svg("Code accepted", 360, 196, 34, SCREEN)), "The code is right"))
    print_btn = button_clip("LetterPrintButton", write_picture(
        f"{base}/print.svg", pill(200, 54, "#E76F51", "PRINT", 26, "Prints the page")), 200, 54)
    printing = write_picture(f"{base}/printing.svg", picture_svg((140, 80, 440, 162), (
        text_svg("Your page is ready", 360, 120, 32, SCREEN) + text_svg("Take it from the tray", 360, 168, 26, "#2A9D8F")
        + f'<path d="M360 196V236M344 222L360 238L376 222" fill="none" stroke="#2A9D8F" stroke-width="7" '
          'stroke-linecap="round" stroke-linejoin="round"/>'), "The page is printed"))
    page_rel = write_picture(f"{base}/page.svg", picture_svg((-150, -40, 300, 80), (
        '<path d="M-120-30H120V34H-120Z" fill="#FFFFFF" stroke="#9AA0A6" stroke-width="3"/>'
        '<path d="M-90-14H60M-90 0H90M-90 14H30" stroke="#D9D9D9" stroke-width="5" stroke-linecap="round"/>'
        '<rect x="-146" y="-38" width="292" height="76" rx="16" fill="none" stroke="#E76F51" stroke-width="4" stroke-dasharray="10 7"/>'),
        "The printed page sticking out of the tray"))
    page_btn = button_clip("LetterPageButton", page_rel, 292, 76)

    layers = [
        # the screen: dark, lighting up and growing over the printer, then lit on every later frame
        [span((1, 1), picture=dark),
         span((2, message - 1), picture=dark, keys=[{"frame": 2, "alpha": 1}, {"frame": 14, "alpha": 0}])],
        [span((2, message), picture=lit, x=360, y=130,
              keys=[{"frame": 2, "scaleX": 0.74, "scaleY": 0.2, "alpha": 0, "x": 360 - 0.74 * 360, "y": 130 - 0.2 * 164},
                    {"frame": 12, "scaleX": 0.74, "scaleY": 0.2, "alpha": 1, "x": 360 - 0.74 * 360, "y": 130 - 0.2 * 164},
                    {"frame": 26, "scaleX": 1, "scaleY": 1, "alpha": 1, "x": 0, "y": 0}]),
         span((keypad + 1, page), picture=lit)],
        [span((24, message), picture=message_rel, keys=[{"frame": 24, "alpha": 0}, {"frame": 36, "alpha": 1}])],
        [span((message, message), name="cc2", clip=type_btn, x=360, y=268)],
        # the keypad
        [span((keypad, keypad), picture=keypad_rel)],
        [span((keypad, keypad), name=f"c{k}", clip="LetterCell", x=x, y=CELL_Y, scale=s)
         for k, (x, s) in enumerate(zip(CELLS_X, CELL_SCALE), 1)],
        [span((keypad, keypad), name=f"d{k}", clip="LetterKey", x=key_centre(k - 1)[0], y=key_centre(k - 1)[1])
         for k in range(1, 27)],
        [span((keypad, keypad), name="crtbtn", clip=ok_btn, x=key_centre(25)[0] + KEY / 2 + 8 + OK_WIDTH / 2, y=key_centre(25)[1])],
        # solved, then the page
        [span((keypad + 1, accepted), picture=accepted_rel), span((page, page), picture=printing)],
        [span((accepted, accepted), name="dds", clip=print_btn, x=360, y=250)],
        [span((page, page), name="dd1", clip=page_btn, x=360, y=368)],
    ]
    write_clip("fg_430", page, layers, labels={"a3": message, "a4": keypad, "a5": accepted, "a6": page})


def main():
    write_wheels()
    for lock in LOCKS:
        write_wheel_lock(lock)
    write_hand_lock()
    write_printer()
    write_letter_lock()

