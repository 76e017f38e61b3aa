"""The symbols on the wheels of the code locks, one row per lock (docs/house.md), drawn bold and
flat in a 60 x 60 box centred on the origin. The clues of the house show the same symbols.

Each function returns the SVG body of one symbol; `svg(body)` wraps it as a picture.
"""
import math

OUTLINE = "#2B2D42"
NAVY = "#264653"


def svg(body, box=30):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{-box} {-box} {2 * box} {2 * box}" '
            f'width="{2 * box}" height="{2 * box}">\n{body}\n</svg>\n')


def stroke(width=3):
    return f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def points(pts):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def star_points(outer, inner, n=5, cx=0.0, cy=0.0):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def crescent(r, cx=0.0, cy=0.0, cut=0.62):
    """A crescent opening to the right: a disc with a smaller disc bitten out of it."""
    # The bite's circle has radius r * 0.86 and its centre is shifted right; the two circles meet
    # at angle +-a on the big one.
    a = math.acos(cut)
    x1, y1 = cx + r * math.cos(a), cy - r * math.sin(a)
    x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
    rb = r * 0.86
    return (f"M{x1:.1f} {y1:.1f}A{r} {r} 0 1 0 {x2:.1f} {y2:.1f}"
            f"A{rb:.1f} {rb:.1f} 0 1 1 {x1:.1f} {y1:.1f}Z")


# --- shapes: circle, triangle, square, star, heart, moon, diamond, cross --------------------------

def shape(kind):
    fill = f'fill="{NAVY}" {stroke(2)}'
    return {
        "circle": f'<circle r="20" {fill}/>',
        "triangle": f'<polygon points="{points([(0, -22), (23, 18), (-23, 18)])}" {fill}/>',
        "square": f'<rect x="-19" y="-19" width="38" height="38" rx="3" {fill}/>',
        "star": f'<polygon points="{points(star_points(25, 10.5, cy=2))}" {fill}/>',
        "heart": f'<path d="M0 20C-10 12-24 3-24-8C-24-17-17-22-11-22C-5-22-1-18 0-14'
                 f'C1-18 5-22 11-22C17-22 24-17 24-8C24 3 10 12 0 20Z" {fill}/>',
        "moon": f'<path d="{crescent(22, -3)}" {fill}/>',
        "diamond": f'<polygon points="{points([(0, -25), (17, 0), (0, 25), (-17, 0)])}" {fill}/>',
        "cross": f'<path d="M-7-22H7V-7H22V7H7V22H-7V7H-22V-7H-7Z" {fill}/>',
    }[kind]


SHAPES = ["circle", "triangle", "square", "star", "heart", "moon", "diamond", "cross"]


# --- digits and letters: DejaVu Sans Bold, the font of the game -------------------------------

def glyph(text, size=44, fill=NAVY, y=None):
    y = size * 0.36 if y is None else y
    return (f'<text x="0" y="{y:.1f}" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" fill="{fill}">{text}</text>')


DIGITS = ["0", "3", "2", "9", "4", "5", "6", "7", "8", "1"]
LETTERS = [chr(ord("A") + k) for k in range(26)]


# --- kitchen things ------------------------------------------------------------------------------

def kitchen(kind):
    s = stroke(2.5)
    return {
        "apple": f'<path d="M0-12C-6-17-22-16-22 0C-22 14-12 23-6 23C-3 23-2 21 0 21C2 21 3 23 6 23'
                 f'C12 23 22 14 22 0C22-16 6-17 0-12Z" fill="#E63946" {s}/>'
                 f'<path d="M0-12C0-17 2-21 4-24" fill="none" {s}/>'
                 f'<path d="M3-18C6-25 14-25 17-22C13-17 7-16 3-18Z" fill="#6A994E" {s}/>',
        "pear": f'<path d="M0-20C-6-20-8-14-8-8C-8-2-19 3-19 12C-19 20-11 25 0 25C11 25 19 20 19 12'
                f'C19 3 8-2 8-8C8-14 6-20 0-20Z" fill="#B5C94C" {s}/>'
                f'<path d="M0-20L2-27" fill="none" {s}/>'
                f'<path d="M2-23C6-28 12-27 14-25C10-21 5-21 2-23Z" fill="#6A994E" {s}/>',
        "cherry": f'<path d="M-10 8C-8-8-2-18 6-24M12 10C10-4 8-14 6-24" fill="none" {s}/>'
                  f'<path d="M6-24C10-27 17-26 20-22C15-19 9-20 6-24Z" fill="#6A994E" {s}/>'
                  f'<circle cx="-11" cy="14" r="10" fill="#C1121F" {s}/>'
                  f'<circle cx="12" cy="15" r="10" fill="#C1121F" {s}/>'
                  f'<circle cx="-14" cy="10" r="2.5" fill="#FFFFFF"/><circle cx="9" cy="11" r="2.5" fill="#FFFFFF"/>',
        "lemon": f'<path d="M-25 0C-23-3-20-5-17-7C-10-16 10-16 17-7C20-5 23-3 25 0C23 3 20 5 17 7'
                 f'C10 16-10 16-17 7C-20 5-23 3-25 0Z" fill="#FFD60A" {s}/>'
                 f'<path d="M-8-6C-4-9 4-9 8-7" fill="none" stroke="#FFF3B0" stroke-width="3" stroke-linecap="round"/>',
        "grapes": "".join(f'<circle cx="{x}" cy="{y}" r="7.5" fill="#7B2CBF" {s}/>' for x, y in
                          [(-14, -8), (0, -8), (14, -8), (-7, 4), (7, 4), (0, 16)])
                  + f'<path d="M0-15V-24" fill="none" {s}/>'
                  + f'<path d="M0-20C5-27 13-26 16-22C11-18 5-18 0-20Z" fill="#6A994E" {s}/>',
        "carrot": f'<path d="M-10-12C-4-16 6-14 10-8C12-4 11 0 8 4L-16 26C-18 27-19 26-18 24L-6 0'
                  f'C-10-4-12-8-10-12Z" fill="#F77F00" {s}/>'
                  f'<path d="M-3 2L2 6M-9 12L-4 15" fill="none" stroke="#C45F00" stroke-width="2.5" stroke-linecap="round"/>'
                  f'<path d="M4-12C4-20 2-25-2-27M6-11C10-18 16-21 22-20M8-9C15-10 20-7 24-3" fill="none" '
                  f'stroke="#4C7A34" stroke-width="5" stroke-linecap="round"/>',
        "fish": f'<path d="M-16 0C-10-12 8-14 18 0C8 14-10 12-16 0Z" fill="#3A86FF" {s}/>'
                f'<path d="M-14 0L-26-11V11Z" fill="#3A86FF" {s}/>'
                f'<circle cx="9" cy="-3" r="3" fill="{OUTLINE}"/>'
                f'<path d="M-2-7C1-3 1 3-2 7" fill="none" stroke="#1D4ED8" stroke-width="2.5" stroke-linecap="round"/>',
        "cheese": f'<path d="M-24 18V-2L22-18V18Z" fill="#FFD166" {s}/>'
                  f'<path d="M-24-2L22-18L24-14L-22 0Z" fill="#F4B942" {s}/>'
                  f'<circle cx="-9" cy="8" r="4.5" fill="#E9A93A"/><circle cx="8" cy="2" r="3.5" fill="#E9A93A"/>'
                  f'<circle cx="12" cy="12" r="3" fill="#E9A93A"/>',
        "cup": f'<path d="M-20-14H14V8C14 17 8 22-3 22C-14 22-20 17-20 8Z" fill="#2A9D8F" {s}/>'
               f'<path d="M14-8C26-8 26 12 14 12" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>'
               f'<path d="M14-8C26-8 26 12 14 12" fill="none" stroke="#2A9D8F" stroke-width="3.5" stroke-linecap="round"/>'
               f'<path d="M-10-20C-13-24-7-26-10-30M0-20C-3-24 3-26 0-30" fill="none" stroke="#9AA0A6" stroke-width="2.5" stroke-linecap="round"/>',
        "spoon": f'<g transform="rotate(35)"><ellipse cx="0" cy="-13" rx="10" ry="13" fill="#B8C0C8" {s}/>'
                 f'<rect x="-3.5" y="-1" width="7" height="28" rx="3.5" fill="#B8C0C8" {s}/></g>',
        "fork": f'<g transform="rotate(35)"><path d="M-11-27V-12C-11-6-6-3-3-3V26H3V-3C6-3 11-6 11-12V-27'
                f'H6.5V-12H2.5V-27H-2.5V-12H-6.5V-27Z" fill="#B8C0C8" {s}/></g>',
        "knife": f'<g transform="rotate(35)"><path d="M-4 4V-26C6-20 8-8 5 4Z" fill="#D9D9D9" {s}/>'
                 f'<rect x="-5" y="3" width="10" height="25" rx="4" fill="#7A5A3C" {s}/></g>',
    }[kind]


KITCHEN = ["apple", "pear", "cherry", "lemon", "grapes", "carrot", "fish", "cheese", "cup", "spoon", "fork", "knife"]


# --- colours: a disc filled with the colour ------------------------------------------------------

COLOURS = {"red": "#E63946", "blue": "#1D6FE0", "green": "#2BA84A", "yellow": "#FFD60A",
           "purple": "#8E44AD", "orange": "#F77F00"}


def colour(kind):
    return (f'<circle r="24" fill="{COLOURS[kind]}" {stroke(3)}/>'
            f'<path d="M-13-12C-9-17-3-19 3-19" fill="none" stroke="#FFFFFF" stroke-opacity="0.55" '
            f'stroke-width="4" stroke-linecap="round"/>')


# --- smiley faces --------------------------------------------------------------------------------

def smiley(kind):
    face = f'<circle r="25" fill="#FFD166" {stroke(3)}/>'
    line = f'fill="none" {stroke(3.2)}'
    dot_eyes = f'<circle cx="-9" cy="-7" r="3.6" fill="{OUTLINE}"/><circle cx="9" cy="-7" r="3.6" fill="{OUTLINE}"/>'
    features = {
        "happy": dot_eyes + f'<path d="M-12 6Q0 18 12 6" {line}/>',
        "sad": dot_eyes + f'<path d="M-11 15Q0 5 11 15" {line}/>',
        "winking": f'<circle cx="-9" cy="-7" r="3.6" fill="{OUTLINE}"/><path d="M4-7Q9-11 14-7" {line}/>'
                   f'<path d="M-12 6Q0 18 12 6" {line}/>',
        "surprised": f'<circle cx="-9" cy="-8" r="4.5" fill="#FFFFFF" {stroke(2.5)}/>'
                     f'<circle cx="9" cy="-8" r="4.5" fill="#FFFFFF" {stroke(2.5)}/>'
                     f'<circle cx="-9" cy="-8" r="1.8" fill="{OUTLINE}"/><circle cx="9" cy="-8" r="1.8" fill="{OUTLINE}"/>'
                     f'<ellipse cx="0" cy="11" rx="5.5" ry="7" fill="{OUTLINE}"/>',
        "sleepy": f'<path d="M-14-6Q-9-2-4-6M4-6Q9-2 14-6" {line}/><path d="M-6 12H6" {line}/>'
                  f'<path d="M12-22H20L12-14H20" fill="none" stroke="{NAVY}" stroke-width="2.6" stroke-linejoin="round" stroke-linecap="round"/>',
        "angry": f'<path d="M-15-14L-4-9M15-14L4-9" {line}/>'
                 f'<circle cx="-8" cy="-4" r="3.4" fill="{OUTLINE}"/><circle cx="8" cy="-4" r="3.4" fill="{OUTLINE}"/>'
                 f'<path d="M-10 15Q0 7 10 15" {line}/>',
        "laughing": f'<path d="M-14-5L-9-10L-4-5M4-5L9-10L14-5" {line}/>'
                    f'<path d="M-14 4H14C14 14 8 20 0 20C-8 20-14 14-14 4Z" fill="{OUTLINE}"/>'
                    f'<path d="M-7 15C-3 12 3 12 7 15C5 18 2 19 0 19C-2 19-5 18-7 15Z" fill="#E76F51"/>',
        "cool": f'<path d="M-20-11H20" {line}/>'
                f'<path d="M-19-11H-2V-6C-2 0-6 2-10 2C-15 2-19-1-19-6Z" fill="{OUTLINE}"/>'
                f'<path d="M2-11H19V-6C19-1 15 2 10 2C6 2 2 0 2-6Z" fill="{OUTLINE}"/>'
                f'<path d="M-8 11Q2 16 12 8" {line}/>',
    }
    return face + features[kind]


SMILEYS = ["happy", "sad", "winking", "surprised", "sleepy", "angry", "laughing", "cool"]


# --- weather -------------------------------------------------------------------------------------

def cloud_path(dx=0.0, dy=0.0, k=1.0):
    def p(x, y):
        return f"{dx + k * x:.1f} {dy + k * y:.1f}"
    return (f"M{p(-18, 10)}C{p(-26, 10)} {p(-27, -2)} {p(-19, -4)}C{p(-19, -14)} {p(-6, -18)} {p(-1, -11)}"
            f"C{p(3, -20)} {p(18, -19)} {p(18, -7)}C{p(27, -7)} {p(28, 10)} {p(18, 10)}Z")


def weather(kind):
    s = stroke(2.5)
    sun_rays = "".join(
        f'<path d="M{14 * math.cos(a):.1f} {14 * math.sin(a):.1f}L{25 * math.cos(a):.1f} {25 * math.sin(a):.1f}" '
        f'stroke="#F4A261" stroke-width="5" stroke-linecap="round"/>'
        for a in (i * math.pi / 4 for i in range(8)))
    return {
        "sun": sun_rays + f'<circle r="12" fill="#FFD60A" {s}/>',
        "cloud": f'<path d="{cloud_path(0, 4, 1.1)}" fill="#FFFFFF" {s}/>',
        "rain": f'<path d="{cloud_path(0, -6, 1.0)}" fill="#D9D9D9" {s}/>'
                + "".join(f'<path d="M{x} {y}C{x - 4} {y + 6} {x - 4} {y + 10} {x} {y + 10}C{x + 4} {y + 10} {x + 4} {y + 6} {x} {y}Z" '
                          f'fill="#1D6FE0"/>' for x, y in [(-12, 10), (0, 14), (12, 10)]),
        "snow": "".join(
            f'<g transform="rotate({a})"><path d="M0-24V24M-6-18L0-12L6-18M-6 18L0 12L6 18" fill="none" '
            f'stroke="#1D6FE0" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/></g>'
            for a in (0, 60, 120)),
        "lightning": f'<polygon points="{points([(6, -26), (-14, 4), (-1, 4), (-7, 26), (15, -6), (2, -6)])}" '
                     f'fill="#FFD60A" {s}/>',
        "wind": f'<path d="M-24-8H8C14-8 16-16 11-19C7-21 3-18 4-14M-24 2H16C23 2 25 12 19 15C15 17 11 14 12 10'
                f'M-18 12H2" fill="none" stroke="#4F9BD6" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
        "rainbow": "".join(
            f'<path d="M{-r} 14A{r} {r} 0 0 1 {r} 14" fill="none" stroke="{c}" stroke-width="5"/>'
            for r, c in [(25, "#E63946"), (20, "#F77F00"), (15, "#FFD60A"), (10, "#2BA84A"), (5, "#1D6FE0")]),
        "moon": f'<path d="{crescent(22, -3)}" fill="#FFE66D" {s}/>',
        "star": f'<polygon points="{points(star_points(25, 10.5, cy=2))}" fill="#FFD60A" {s}/>',
    }[kind]


WEATHER = ["sun", "cloud", "rain", "snow", "lightning", "wind", "rainbow", "moon", "star"]


# --- hands showing 1 to 9 fingers; six and more are a full hand and a second hand -------------

SKIN = "#F4C7A1"


def one_hand(fingers, cx, cy, k):
    """A hand seen from the palm with `fingers` raised (the thumb is the fifth), about 40 x 56,
    scaled by k and centred on (cx, cy). Folded fingers are not drawn, so the count reads at once."""
    s = f'stroke="{OUTLINE}" stroke-width="2.4" stroke-linejoin="round"'
    parts = []
    if fingers >= 5:
        parts.append(f'<rect x="-33" y="-2" width="27" height="9" rx="4.5" fill="{SKIN}" {s} '
                     f'transform="rotate(-48 -10 3)"/>')
    # index, middle, ring, little: x of the finger and its length above the palm
    for fx, length in [(-10, 24), (-2.5, 27), (5, 25), (12, 20)][:min(fingers, 4)]:
        parts.append(f'<rect x="{fx - 3.6:.1f}" y="{-4 - length:.1f}" width="7.2" height="{length + 8:.1f}" '
                     f'rx="3.6" fill="{SKIN}" {s}/>')
    parts.append(f'<path d="M-15 2C-15-4-12-6-8-6H12C15-6 17-4 17 2V12C17 20 10 26 1 26C-8 26-15 20-15 12Z" '
                 f'fill="{SKIN}" {s}/>')
    return f'<g transform="translate({cx} {cy}) scale({k})">' + "".join(parts) + "</g>"


def hand(fingers):
    if fingers <= 5:
        return one_hand(fingers, 0, 3, 1.0)
    return one_hand(5, -12, 4, 0.66) + one_hand(fingers - 5, 15, 4, 0.66)


# --- the rows ------------------------------------------------------------------------------------

ROWS = {
    "shape": [shape(k) for k in SHAPES],
    "digit": [glyph(d) for d in DIGITS],
    "kitchen": [kitchen(k) for k in KITCHEN],
    "colour": [colour(k) for k in COLOURS],
    "smiley": [smiley(k) for k in SMILEYS],
    "weather": [weather(k) for k in WEATHER],
    "hand": [hand(n) for n in range(1, 10)],
    "letter": [glyph(c, 40) for c in LETTERS],
}
