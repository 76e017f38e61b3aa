#!/usr/bin/env bash
# Builds the wasm libraries when the cache lacks them, then compiles a small program against the
# cache and runs it under node; fails when any step does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

scripts/setup --web
libs="$(tools/web/build-libs.sh | tail -n 1)"
source tools/web/emenv.sh

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Only the cache's own .pc files: the host's would hand emcc glibc's headers.
flags="$(PKG_CONFIG_LIBDIR="$libs/lib/pkgconfig" pkg-config --static --cflags --libs cairo)"
read -ra flags <<<"$flags"
em++ -std=c++20 -O2 -I"$libs/include" tools/web/check/main.cpp "${flags[@]}" \
  --embed-file content/fonts/font2.ttf@/font2.ttf -o "$out/check.js"
node --no-experimental-fetch "$out/check.js"
echo "check-libs: $libs holds $(du -sh "$libs" | cut -f1)"
