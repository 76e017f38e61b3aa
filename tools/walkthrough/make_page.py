#!/usr/bin/env python3
"""Makes the game's walkthrough page, content/walkthrough/, from the solver's route.

The solver gives the route from a new game and its words (escape-house-solve --json), and a
runner script of the route that snaps the stage after each step (--script --snaps); the headless
runner plays it, and cwebp makes each snapshot a small picture. The page is plain HTML and CSS:
one section per step, grouped by the room it is taken in, a nudge first and the answer behind
"Show the answer".

Run it again whenever the house or the solver changes (a test checks that the page matches the
solver's route):

    tools/walkthrough/make_page.py [--build DIR]
"""

import argparse
import html
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE_DIR = ROOT / "content" / "walkthrough"
PICTURE_WIDTH = 480        # the stage is 800 x 480
PICTURE_HEIGHT = 288
MAX_PICTURE = 40 * 1024    # bytes, each picture
MAX_PAGE = 2 * 1024 * 1024  # bytes, the page with all its pictures
QUALITIES = [60, 50, 40, 30]

STYLE = """
:root { color-scheme: light; --ink: #1f2b3a; --soft: #5b6b7f; --paper: #fffaf2; --card: #ffffff;
        --accent: #1f8a8a; --accent-ink: #ffffff; --line: #e7dccb; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--paper); color: var(--ink);
       font: 17px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }
header, main { max-width: 44rem; margin: 0 auto; padding: 0 1rem; }
header { padding-top: 1.5rem; }
h1 { font-size: 1.6rem; margin: 0 0 .4rem; }
header p { margin: .4rem 0 1rem; color: var(--soft); }
nav { display: flex; flex-wrap: wrap; gap: .4rem; margin-bottom: 1rem; }
nav a { background: var(--card); border: 1px solid var(--line); border-radius: 1rem; padding: .2rem .7rem;
        color: var(--ink); text-decoration: none; font-size: .9rem; }
h2 { position: sticky; top: 0; z-index: 1; margin: 1.5rem -1rem .5rem; padding: .5rem 1rem;
     background: var(--accent); color: var(--accent-ink); font-size: 1.15rem; }
section.step { background: var(--card); border: 1px solid var(--line); border-radius: .8rem;
               margin: .7rem 0; padding: .7rem .9rem; scroll-margin-top: 3.2rem; }
section.step:target { border-color: var(--accent); box-shadow: 0 0 0 3px rgba(31, 138, 138, .25); }
h3 { margin: 0 0 .2rem; font-size: .85rem; text-transform: uppercase; letter-spacing: .04em; color: var(--soft); }
h3 a { color: inherit; text-decoration: none; }
.nudge { margin: .2rem 0 .5rem; }
details summary { cursor: pointer; display: inline-block; background: var(--accent); color: var(--accent-ink);
                  border-radius: 1.2rem; padding: .3rem .9rem; font-weight: 600; }
details[open] summary { margin-bottom: .5rem; }
.answer { margin: .3rem 0 .6rem; font-weight: 600; }
img { display: block; width: 100%; height: auto; border-radius: .5rem; border: 1px solid var(--line); }
footer { max-width: 44rem; margin: 2rem auto; padding: 0 1rem; color: var(--soft); font-size: .9rem; }
""".strip()


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"make_page: {' '.join(map(str, command))} failed:\n{result.stderr}{result.stdout}")
    return result.stdout


def picture(png, webp):
    """Writes the snapshot as a picture at the best quality that fits; returns its size."""
    for quality in QUALITIES:
        run(["cwebp", "-quiet", "-q", str(quality), "-resize", str(PICTURE_WIDTH), "0", str(png), "-o", str(webp)])
        size = webp.stat().st_size
        if size <= MAX_PICTURE:
            return size
    sys.exit(f"make_page: {webp.name} stays over {MAX_PICTURE} bytes")


def room_groups(steps):
    groups = []
    for step in steps:
        if not groups or groups[-1][0] != step["room"]:
            groups.append((step["room"], []))
        groups[-1][1].append(step)
    return groups


def page(steps):
    e = html.escape
    out = ['<!DOCTYPE html>', '<html lang="en">', '<head>', '<meta charset="utf-8">',
           '<meta name="viewport" content="width=device-width, initial-scale=1">',
           '<title>Escape House: the walkthrough</title>', f'<style>\n{STYLE}\n</style>', '</head>', '<body>',
           '<header>', '<h1>Escape House: the walkthrough</h1>',
           f'<p>The shortest way out of the house, in {len(steps)} steps, room by room. Each step gives a '
           'nudge first; open <em>Show the answer</em> to see exactly what to do and what the screen '
           'shows after it.</p>', '<nav aria-label="Rooms">']
    groups = room_groups(steps)
    for room, group in groups:
        out.append(f'<a href="#step-{group[0]["step"]}">{e(room.capitalize())} ({group[0]["step"]})</a>')
    out += ['</nav>', '</header>', '<main>']
    for room, group in groups:
        out.append(f'<h2>{e(room.capitalize())}</h2>')
        for step in group:
            n = step["step"]
            out += [f'<section class="step" id="step-{n}" data-key="{e(step["key"])}">',
                    f'<h3><a href="#step-{n}">Step {n}</a></h3>',
                    f'<p class="nudge">{e(step["nudge"])}</p>',
                    '<details>', '<summary>Show the answer</summary>',
                    f'<p class="answer">{e(step["answer"])}</p>',
                    f'<img src="step-{n}.webp" width="{PICTURE_WIDTH}" height="{PICTURE_HEIGHT}" loading="lazy" '
                    f'alt="The screen after step {n}">',
                    '</details>', '</section>']
    out += ['</main>', '<footer>The front door opens after the last step, and the end page shows your score.</footer>',
            '</body>', '</html>', '']
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"), help="the build folder (default: build/)")
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    solve, runner = build / "escape-house-solve", build / "escape-house-headless"
    for tool in (solve, runner):
        if not tool.exists():
            sys.exit(f"make_page: no {tool}; build first (cmake --build --preset default)")
    if not shutil.which("cwebp"):
        sys.exit("make_page: no cwebp; scripts/setup installs it")

    steps = json.loads(run([solve, "--json"]))
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        script = work / "route.play"
        script.write_text(run([solve, "--script", "--snaps"]))
        run([runner, "--data-dir", work / "data", "--snap-dir", work / "snaps", "--fresh", "--quiet", script])
        PAGE_DIR.mkdir(parents=True, exist_ok=True)
        for old in PAGE_DIR.glob("step-*.webp"):
            old.unlink()
        sizes = [picture(work / "snaps" / f"step-{s['step']}.png", PAGE_DIR / f"step-{s['step']}.webp") for s in steps]
    text = page(steps)
    (PAGE_DIR / "index.html").write_text(text)
    total = sum(sizes) + len(text.encode())
    if total > MAX_PAGE:
        sys.exit(f"make_page: the page comes to {total} bytes, over {MAX_PAGE}")
    print(f"make_page: {len(steps)} steps, {len(text.encode())} bytes of page, pictures up to {max(sizes)} bytes, "
          f"{total} bytes in all, in {PAGE_DIR.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
