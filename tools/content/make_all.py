#!/usr/bin/env python3
"""Makes every generated file of content/: the clips and pictures of the views, the locks and the
items, and the sounds (docs/content.md).

    tools/content/make_all.py           # rewrites the generated files in content/
    tools/content/make_all.py --check   # makes them in a scratch folder; names each that differs

Change the generators and their tables, never the generated files: the check fails on any hand
edit. The sounds run beside the clips, so the whole takes about as long as the slower of the two.
"""
import argparse
import importlib
import shutil
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import content_files

# Each group runs in order in its own process; the lock clips replace the placeholders the views
# write for them, so they come after the views.
GROUPS = [["make_scene_clips", "make_lock_clips", "make_bar_items"], ["make_sounds"]]
TOOLS = ["rsvg-convert", "lame"]


def run_group(group, out):
    content_files.write_to(out)
    for name in group:
        importlib.import_module(name).main()
    return content_files.written


def make(out):
    """Runs every generator into the content root `out`; returns the files written, relative."""
    with ProcessPoolExecutor(len(GROUPS)) as pool:
        runs = [pool.submit(run_group, group, out) for group in GROUPS]
        return sorted(set().union(*(run.result() for run in runs)))


def differences(made, out):
    for rel in made:
        committed = content_files.SOURCE / rel
        if not committed.exists():
            yield f"{rel}: made, but not in content/"
        elif committed.read_bytes() != (out / rel).read_bytes():
            yield f"{rel}: differs from content/"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="make everything in a scratch folder and compare it with content/")
    args = parser.parse_args()
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        sys.exit(f"make_all: needs {', '.join(missing)} (scripts/setup installs them)")
    if not args.check:
        made = make(content_files.SOURCE)
        print(f"make_all: {len(made)} files in {content_files.SOURCE}")
        return
    with tempfile.TemporaryDirectory() as scratch:
        made = make(Path(scratch))
        problems = list(differences(made, Path(scratch)))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(f"make_all: {len(problems)} of {len(made)} generated files differ; "
                 "run tools/content/make_all.py and review the change")
    print(f"make_all: the {len(made)} generated files match content/")


if __name__ == "__main__":
    main()
