#!/usr/bin/env bash
# Builds the browser build's static C libraries (zlib, libpng, FreeType, pixman, cairo) from
# Debian's source packages into a cache outside the clone, and prints the cache folder on the last
# line of stdout. A second run with the same script, versions and Emscripten returns at once.
#
#   libs=$(tools/web/build-libs.sh | tail -1)
#   PKG_CONFIG_LIBDIR=$libs/lib/pkgconfig pkg-config --static --cflags --libs cairo
set -euo pipefail
exec 3>&1 1>&2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/emenv.sh"

# Debian's source package and version of each library.
declare -A sources=(
  [zlib]="zlib 1:1.2.13.dfsg-1"
  [libpng]="libpng1.6 1.6.39-2+deb12u5"
  [freetype]="freetype 2.12.1+dfsg-5+deb12u4"
  [pixman]="pixman 0.42.2-1"
  [cairo]="cairo 1.16.0-7"
)
# pixman's Debian diff is missing on the mirror, so it is built from the upstream tarball alone;
# the others carry Debian's patches.
upstream_only() { [[ "$1" == pixman ]]; }

key="$(cat "${BASH_SOURCE[0]}" "$here/emenv.sh" <(echo "$emscripten_version") | sha256sum | cut -c1-12)"
libs_root="$ESCAPE_HOUSE_CACHE/wasm-libs"
dest="$libs_root/$key"
if [[ -d "$dest" ]]; then
  echo "$dest" >&3
  exit 0
fi

mkdir -p "$libs_root"
work="$(mktemp -d "$libs_root/.build-$key.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
mkdir -p "$work/src" "$work/build" "$prefix"
jobs="$(nproc)"
export CFLAGS="-O2" CXXFLAGS="-O2" LDFLAGS=""
# emconfigure replaces PKG_CONFIG_PATH with its own; this one it keeps.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"

echo "build-libs: building into $dest with $jobs jobs"

fetch_sources() {
  local full=() tar_only=() name package version
  for name in "${!sources[@]}"; do
    read -r package version <<<"${sources[$name]}"
    if upstream_only "$name"; then
      tar_only+=("$package=$version")
    else
      full+=("$package=$version")
    fi
  done
  (
    cd "$work/src"
    # As root apt would fetch as _apt, which cannot write into this private folder.
    local apt=(apt-get source -q -o APT::Sandbox::User=root)
    { "${apt[@]}" --download-only "${full[@]}" && "${apt[@]}" --tar-only "${tar_only[@]}"; } \
      >"$work/fetch.log" 2>&1 || {
      cat "$work/fetch.log"
      echo "build-libs: apt-get source failed; scripts/setup --web adds the deb-src entries" >&2
      exit 1
    }
  )
}

# Unpacks a library into src/NAME: Debian's tree with its patches applied, or the upstream tarball.
unpack() {
  local name="$1" package version upstream
  read -r package version <<<"${sources[$name]}"
  upstream="${version#*:}"
  upstream="${upstream%-*}"
  if upstream_only "$name"; then
    mkdir "$work/src/$name"
    tar -xf "$work/src/${package}_${upstream}.orig.tar."* -C "$work/src/$name" --strip-components=1
  else
    dpkg-source --no-check -x "$work/src/${package}_${version#*:}.dsc" "$work/src/$name" >/dev/null
  fi
}

cmake_library() {
  local name="$1"
  shift
  emcmake cmake -S "$work/src/$name" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

build_zlib() {
  # Its CMake build wants a Windows resource file that Debian's tarball drops.
  cd "$work/src/zlib"
  emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" install
}

build_libpng() {
  cmake_library libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

build_freetype() {
  cmake_library freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_pixman() {
  cd "$work/src/pixman"
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --enable-static --disable-shared --disable-openmp --disable-gtk --disable-libpng \
    --disable-timers
  emmake make -C pixman -j "$jobs" install
  emmake make install-pkgconfigDATA
}

build_cairo() {
  cd "$work/src/cairo"
  # cairo 1.16's config.sub predates emscripten; Debian's patches touch configure.ac, and the
  # generated files must stay newer than it or make would rerun automake.
  cp /usr/share/misc/config.sub build/config.sub
  find . \( -name aclocal.m4 -o -name configure -o -name Makefile.in -o -name config.h.in \) \
    -exec touch {} +
  # Configure cannot run a test program to find the float word order.
  ax_cv_c_float_words_bigendian=no emconfigure ./configure \
    --host=wasm32-unknown-emscripten --prefix="$prefix" --enable-static --disable-shared \
    --enable-ft --enable-png --disable-fc --disable-xlib --disable-xlib-xrender --disable-xcb \
    --disable-xlib-xcb --disable-xcb-shm --disable-qt --disable-quartz --disable-win32 \
    --disable-gl --disable-glesv2 --disable-glesv3 --disable-egl --disable-glx --disable-wgl \
    --disable-cogl --disable-directfb --disable-vg --disable-drm --disable-pdf --disable-ps \
    --disable-svg --disable-script --disable-interpreter --disable-xml --disable-tee \
    --disable-gobject --disable-trace --disable-symbol-lookup --disable-valgrind \
    --disable-full-testing --without-x
  emmake make -C src -j "$jobs" install
}

# Unpacks and builds one library, its output in a log that is shown when it fails.
build() {
  local name="$1" started=$SECONDS log="$work/build/$1.log" status
  # Neither in an `if` nor behind `||`: either would switch errexit off inside the subshell.
  set +e
  (set -e; unpack "$name"; "build_$name") >"$log" 2>&1
  status=$?
  set -e
  if [[ $status -ne 0 ]]; then
    tail -n 40 "$log"
    echo "build-libs: $name failed; the lines above end its log" >&2
    return 1
  fi
  echo "build-libs: $name ${sources[$name]#* } built in $((SECONDS - started)) s"
}

started=$SECONDS
fetch_sources
echo "build-libs: sources fetched in $((SECONDS - started)) s"
# pixman needs none of the others, so its slow configure runs beside the zlib, libpng, FreeType
# chain; cairo needs them all. Its own process group lets a failure stop all of it.
set -m
build pixman &
pixman_job=$!
set +m
trap 'kill -- -$pixman_job 2>/dev/null || true; wait; rm -rf "$work"' EXIT
build zlib
build libpng
build freetype
wait $pixman_job
build cairo

# Keep only what a wasm build links against, plus the header-only JSON library (never all of
# /usr/include: glibc's headers break a wasm build).
rm -rf "$prefix/bin" "$prefix/share" "$prefix/lib/cmake" "$prefix/lib/libpng"
find "$prefix/lib" -name '*.la' -delete
ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
for expected in lib/libz.a lib/libpng16.a lib/libfreetype.a lib/libpixman-1.a lib/libcairo.a \
                lib/pkgconfig/cairo.pc include/nlohmann/json.hpp; do
  [[ -e "$prefix/$expected" ]] || { echo "build-libs: $expected was not installed" >&2; exit 1; }
done

# The .pc files name their own folder, so the cache can be renamed into place.
sed -i "s|$prefix|\${pcfiledir}/../..|g" "$prefix"/lib/pkgconfig/*.pc

# Another run may have finished the same key meanwhile; its copy is as good as this one.
mv -T "$prefix" "$dest" 2>/dev/null || [[ -d "$dest" ]]
echo "build-libs: done in $((SECONDS - started)) s, $(du -sh "$dest" | cut -f1) in $dest"
echo "$dest" >&3
