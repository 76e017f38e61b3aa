"""Synthesises the game's sound effects and music and writes them as MP3 with their index.

tools/content/make_all.py runs it; it rewrites content/sounds/*.mp3 and
content/sounds/index.json. Needs Python's standard library and Debian's `lame`. Change the
recipes below, not the generated files.

MP3 because every phone browser's Web Audio decodes it (older iPhones decode no Ogg Vorbis) and
the desktop decodes it with libmpg123. Mono, 44.1 kHz, constant bit rate.
"""
import math
import random
import subprocess
import sys
import tempfile
import wave
from array import array
from pathlib import Path

import content_files

RATE = 44100
BUDGET_BYTES = 600 * 1024  # every sound together
EFFECT_KBPS = 64
MUSIC_KBPS = 80
PEAK = 0.89  # about -1 dBFS, so the encoder's ripple never clips

TAU = 2 * math.pi


# --- Building blocks: a sound is a list of floats at RATE ---

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(out, sound, at=0.0, gain=1.0, wrap=False):
    """Adds `sound` into `out` from `at` seconds; with `wrap`, what runs past the end goes on at
    the start, so that a loop is seamless."""
    start = int(round(at * RATE))
    n = len(out)
    for i, s in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        out[j] += s * gain


def envelope(n, attack, decay):
    """A fast rise over `attack` seconds, then an exponential fall with time constant `decay`."""
    a = max(1, int(attack * RATE))
    env = []
    for i in range(n):
        if i < a:
            env.append(i / a)
        else:
            env.append(math.exp(-(i - a) / (decay * RATE)))
    return env


def swell(n, attack, release):
    """Rises over `attack`, holds, and falls to nothing over the last `release` seconds."""
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = 0.5 - 0.5 * math.cos(math.pi * i / a)
        if i > n - r:
            g *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - r)) / r)
        out.append(g)
    return out


def sweep(f0, f1, seconds, partials=((1, 1.0),), curve=1.0):
    """A tone gliding from f0 to f1 Hz; `partials` are (multiple, amplitude) pairs."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = (i / n) ** curve
        f = f0 + (f1 - f0) * t
        phase += TAU * f / RATE
        out.append(sum(a * math.sin(phase * m) for m, a in partials))
    return out


def bell(freq, seconds, decay, level=1.0):
    """A struck bell or music-box note: a sine with a quieter inharmonic partial."""
    n = int(seconds * RATE)
    env = envelope(n, 0.003, decay)
    w, w2, w3 = TAU * freq / RATE, TAU * freq * 2.76 / RATE, TAU * freq * 5.4 / RATE
    return [level * env[i] * (math.sin(w * i) + 0.25 * math.sin(w2 * i) * math.exp(-i / (0.05 * RATE))
                               + 0.08 * math.sin(w3 * i) * math.exp(-i / (0.02 * RATE)))
            for i in range(n)]


def pad(freqs, seconds, attack, release, level=1.0, shimmer=0.0):
    """A soft sustained chord: each note a sine with a touch of its octave, gently detuned."""
    n = int(seconds * RATE)
    env = swell(n, attack, release)
    out = [0.0] * n
    for k, f in enumerate(freqs):
        w = TAU * f / RATE
        wd = TAU * (f * 1.003) / RATE
        wo = TAU * f * 2 / RATE
        p = k * 0.7
        for i in range(n):
            out[i] += (0.6 * math.sin(w * i + p) + 0.3 * math.sin(wd * i) + 0.12 * math.sin(wo * i)) * env[i]
    lfo = TAU * 0.25 / RATE
    scale = level / max(1, len(freqs))
    return [s * scale * (1 - shimmer + shimmer * math.sin(lfo * i)) for i, s in enumerate(out)]


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(sound, cutoff):
    """One pole; `cutoff` in Hz, a number or a function of the fraction done."""
    out, y, n = [], 0.0, len(sound)
    for i, x in enumerate(sound):
        c = cutoff(i / n) if callable(cutoff) else cutoff
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def bandpass(sound, centre, q=2.0):
    """A state-variable band-pass; `centre` in Hz, a number or a function of the fraction done."""
    out, low, band, n = [], 0.0, 0.0, len(sound)
    damp = 1 / q
    for i, x in enumerate(sound):
        c = centre(i / n) if callable(centre) else centre
        f = 2 * math.sin(math.pi * min(c, RATE / 6) / RATE)
        low += f * band
        high = x - low - damp * band
        band += f * high
        out.append(band)
    return out


def shaped(sound, env):
    return [s * e for s, e in zip(sound, env)]


def normalised(sound, peak=PEAK):
    top = max(abs(s) for s in sound) or 1.0
    return [s * peak / top for s in sound]


def note(name):
    """Frequency of a note such as "C5" or "F#4"."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]] + (1 if "#" in name else 0) - (1 if name[1:2] == "b" else 0)
    octave = int(name.lstrip("ABCDEFG#b"))
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12)


# --- The effects ---

def button(rng):
    click = shaped(sweep(1500, 900, 0.08, ((1, 1.0), (2, 0.2))), envelope(int(0.08 * RATE), 0.001, 0.012))
    tick = shaped(noise(0.004, rng), envelope(int(0.004 * RATE), 0.0005, 0.001))
    mix_into(click, tick, 0, 0.4)
    return click


def tap(rng):
    n = int(0.3 * RATE)
    air = shaped(bandpass(noise(0.3, rng), lambda t: 400 + 2600 * t, 3), swell(n, 0.12, 0.15))
    rise = shaped(sweep(600, 900, 0.3), swell(n, 0.05, 0.2))
    out = [0.0] * n
    mix_into(out, air, 0, 1.4)
    mix_into(out, rise, 0, 0.25)
    return out


def take(rng):
    out = silence(0.9)
    for k, name in enumerate(["E6", "G#6", "B6"]):
        mix_into(out, bell(note(name), 0.6, 0.18), 0.07 * k, 0.5)
    # The flight into the bar: air falling away as the item shrinks into its slot.
    n = int(0.6 * RATE)
    whoosh = shaped(lowpass(bandpass(noise(0.6, rng), lambda t: 3000 - 2400 * t, 2.5), 3500), swell(n, 0.2, 0.3))
    mix_into(out, whoosh, 0.3, 0.25)
    return out


def use(rng):
    out = silence(0.5)
    thump = shaped(sweep(150, 80, 0.12, ((1, 1.0), (2, 0.3))), envelope(int(0.12 * RATE), 0.002, 0.04))
    knock = shaped(lowpass(noise(0.02, rng), 1800), envelope(int(0.02 * RATE), 0.001, 0.005))
    mix_into(out, thump, 0, 1.0)
    mix_into(out, knock, 0, 0.8)
    mix_into(out, bell(note("C6"), 0.42, 0.12), 0.07, 0.35)
    mix_into(out, bell(note("G6"), 0.35, 0.1), 0.12, 0.3)
    return out


def send_back(rng):
    out = silence(0.34)
    for at in (0.0, 0.17):
        n = int(0.13 * RATE)
        buzz = sweep(118, 112, 0.13, [(m, 1 / m) for m in range(1, 10)])
        buzz = shaped(lowpass(buzz, 1600), swell(n, 0.008, 0.03))
        mix_into(out, buzz, at)
    return out


def panel_open(rng):
    n = int(0.3 * RATE)
    out = shaped(bandpass(noise(0.3, rng), lambda t: 500 + 2200 * t ** 0.7, 2.5), swell(n, 0.1, 0.14))
    mix_into(out, shaped(sweep(440, 660, 0.3), swell(n, 0.08, 0.15)), 0, 0.15)
    return out


def panel_close(rng):
    n = int(0.25 * RATE)
    out = shaped(bandpass(noise(0.25, rng), lambda t: 2600 - 2100 * t ** 0.7, 2.5), swell(n, 0.04, 0.14))
    mix_into(out, shaped(sweep(660, 440, 0.25), swell(n, 0.03, 0.15)), 0, 0.15)
    return out


def lock_wheel(rng):
    out = shaped(sweep(2300, 2100, 0.05), envelope(int(0.05 * RATE), 0.0005, 0.008))
    grain = shaped(bandpass(noise(0.006, rng), 4000, 1.5), envelope(int(0.006 * RATE), 0.0005, 0.0015))
    mix_into(out, grain, 0, 1.2)
    return out


def lock_solved(rng):
    out = silence(1.0)
    clack = shaped(lowpass(noise(0.05, rng), 2500), envelope(int(0.05 * RATE), 0.001, 0.01))
    thump = shaped(sweep(320, 200, 0.08), envelope(int(0.08 * RATE), 0.001, 0.02))
    mix_into(out, clack, 0, 0.9)
    mix_into(out, thump, 0, 0.6)
    for k, name in enumerate(["C6", "E6", "G6", "C7"]):
        mix_into(out, bell(note(name), 0.7, 0.22), 0.1 + 0.08 * k, 0.35)
    return out


def reveal(rng):
    n = int(0.55 * RATE)
    slide = lowpass(noise(0.55, rng), lambda t: 700 + 500 * t)
    rough = [0.6 + 0.4 * math.sin(TAU * 17 * i / RATE) * math.sin(TAU * 5 * i / RATE) for i in range(n)]
    out = shaped(shaped(slide, rough), swell(n, 0.06, 0.2))
    stop = shaped(sweep(110, 70, 0.12), envelope(int(0.12 * RATE), 0.002, 0.035))
    mix_into(out, stop, 0.43, 0.5)
    return out


def escape(rng):
    out = silence(2.4)
    # The door swings open on its hinges...
    n = int(0.8 * RATE)
    creak = sweep(170, 260, 0.8, [(m, 0.6 / m) for m in range(1, 7)], curve=0.6)
    wobble = [0.5 + 0.5 * math.sin(TAU * 23 * i / RATE) for i in range(n)]
    creak = shaped(lowpass(shaped(creak, wobble), 1400), swell(n, 0.1, 0.3))
    mix_into(out, creak, 0, 0.5)
    # ...and a fanfare for the way out.
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        brass = sweep(note(name), note(name), 1.0 if k == 3 else 0.3, [(m, 0.7 ** m) for m in range(1, 6)])
        brass = shaped(lowpass(brass, 2400), swell(len(brass), 0.02, 0.2 if k < 3 else 0.6))
        mix_into(out, brass, 0.75 + 0.15 * k, 0.35)
    for k, name in enumerate(["E6", "G6", "C7"]):
        mix_into(out, bell(note(name), 0.8, 0.3), 1.25 + 0.06 * k, 0.2)
    return out


def pause(rng):
    out = silence(0.2)
    for k, name in enumerate(["A5", "E5"]):
        n = int(0.09 * RATE)
        mix_into(out, shaped(sweep(note(name), note(name), 0.09), envelope(n, 0.004, 0.03)), 0.08 * k, 0.6)
    return out


# --- The music ---

BEAT = 60 / 72  # a calm walk


def rooms(rng):
    """Eight bars of soft chords with a sparse music box over them; the tails wrap round so that
    the loop has no seam, and the ends stay quiet so that a decoder's gap goes unheard."""
    bars = [("C4", "E4", "G4", "B4"), ("A3", "C4", "E4", "G4"), ("F3", "A3", "C4", "E4"), ("G3", "B3", "D4", "E4"),
            ("C4", "E4", "G4", "B4"), ("A3", "C4", "E4", "G4"), ("D4", "F4", "A4", "C5"), ("G3", "B3", "D4", "F4")]
    bar = 4 * BEAT
    out = silence(bar * len(bars))
    for k, chord in enumerate(bars):
        freqs = [note(n) for n in chord]
        mix_into(out, pad(freqs, bar + 1.2, 0.9, 1.4, shimmer=0.15), k * bar, 0.55, wrap=True)
        mix_into(out, pad([freqs[0] / 2], bar + 0.8, 0.5, 1.0), k * bar, 0.35, wrap=True)
    melody = [(0, "E5"), (1.5, "G5"), (3, "B5"), (4, "C6"), (5.5, "A5"), (7, "E5"), (8, "F5"), (9.5, "A5"),
              (11, "C6"), (12, "B5"), (13.5, "G5"), (16, "E5"), (17.5, "G5"), (19, "C6"), (20, "A5"),
              (21.5, "E5"), (24, "F5"), (25.5, "A5"), (27, "D6"), (28, "B5"), (29.5, "G5")]
    for beat, name in melody:
        mix_into(out, bell(note(name), 2.0, 0.6), (beat + 1) * BEAT, 0.22, wrap=True)
    return loop_point_dip(out, 0.7, 0.35)


def loop_point_dip(sound, seconds, depth):
    """Lowers the level to `depth` around the loop point, over `seconds` on either side."""
    n, w = len(sound), int(seconds * RATE)
    out = list(sound)
    for i in range(w):
        g = depth + (1 - depth) * (0.5 - 0.5 * math.cos(math.pi * i / w))
        out[i] *= g
        out[n - 1 - i] *= g
    return out


def end_tune(rng):
    out = silence(4.6)
    tune = [(0, "C5", 0.5), (0.5, "E5", 0.5), (1, "G5", 0.5), (1.5, "C6", 1), (2.5, "A5", 0.5), (3, "G5", 0.5),
            (3.5, "E5", 0.5), (4, "G5", 0.5), (4.5, "C6", 2)]
    step = 0.38
    for at, name, length in tune:
        mix_into(out, bell(note(name), length * step + 0.8, 0.35 + 0.2 * length), at * step, 0.45)
    for at, chord in [(0, ("C4", "E4", "G4")), (2.5, ("F3", "A3", "C4")), (4.5, ("C4", "E4", "G4", "C5"))]:
        length = (2.5 if at < 4 else 3.5) * step + 0.6
        mix_into(out, pad([note(n) for n in chord], length, 0.05, 0.6), at * step, 0.5)
    return out


# name in the game, file, recipe, volume at play, bit rate
RECIPES = [
    ("Button", "button", button, 0.55, EFFECT_KBPS),
    ("Tap", "tap", tap, 0.6, EFFECT_KBPS),
    ("Take", "take", take, 0.7, EFFECT_KBPS),
    ("Use", "use", use, 0.8, EFFECT_KBPS),
    ("SendBack", "send-back", send_back, 0.5, EFFECT_KBPS),
    ("PanelOpen", "panel-open", panel_open, 0.55, EFFECT_KBPS),
    ("PanelClose", "panel-close", panel_close, 0.5, EFFECT_KBPS),
    ("LockWheel", "lock-wheel", lock_wheel, 0.6, EFFECT_KBPS),
    ("LockSolved", "lock-solved", lock_solved, 0.8, EFFECT_KBPS),
    ("Reveal", "reveal", reveal, 0.7, EFFECT_KBPS),
    ("Escape", "escape", escape, 0.85, EFFECT_KBPS),
    ("Pause", "pause", pause, 0.5, EFFECT_KBPS),
    ("Rooms", "rooms", rooms, 0.35, MUSIC_KBPS),
    ("EndTune", "end-tune", end_tune, 0.7, MUSIC_KBPS),
]


def write_wav(path, sound):
    pcm = array("h", (int(max(-1.0, min(1.0, s)) * 32767) for s in sound))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(wav, mp3, kbps):
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "-m", "m", "--cbr", "-b", str(kbps),
                    str(wav), str(mp3)], check=True)


def main():
    index = {}
    total = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, stem, recipe, volume, kbps in RECIPES:
            sound = normalised(recipe(random.Random(stem)))
            wav = Path(tmp) / f"{stem}.wav"
            write_wav(wav, sound)
            mp3 = content_files.target(f"sounds/{stem}.mp3")
            encode(wav, mp3, kbps)
            total += mp3.stat().st_size
            index[name] = {"file": mp3.name, "volume": volume}
    if total > BUDGET_BYTES:
        sys.exit(f"make_sounds: the sounds take {total} bytes, over the budget of {BUDGET_BYTES}")
    for stale in (content_files.out / "sounds").glob("*.mp3"):
        if stale.name not in {entry["file"] for entry in index.values()}:
            stale.unlink()
    content_files.write_json("sounds/index.json", index)
