# Sourced by the browser build's scripts: a writable Emscripten cache outside the clone and the
# variables Debian's emcc needs. Quick and safe to source again.

export ESCAPE_HOUSE_CACHE="${ESCAPE_HOUSE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/escape-house}"

# Debian's packaged cache is read-only and frozen. A tree of symlinks to it lets emcc add what it
# builds beside the prebuilt libraries; it is keyed by the package version so an upgrade starts a
# fresh tree instead of mixing libraries of two releases.
emscripten_packaged_cache=/usr/share/emscripten/cache
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null)" || {
  echo "emenv: emscripten is not installed; run scripts/setup --web" >&2
  return 1
}
export EM_CACHE="$ESCAPE_HOUSE_CACHE/emscripten/$emscripten_version"
if [[ ! -e "$EM_CACHE/sysroot_install.stamp" ]]; then
  mkdir -p "$(dirname "$EM_CACHE")"
  emscripten_cache_tmp="$(mktemp -d "$EM_CACHE.XXXXXX")"
  cp -rs "$emscripten_packaged_cache/." "$emscripten_cache_tmp/"
  # Another shell may have laid the same tree meanwhile; either copy will do.
  mv -T "$emscripten_cache_tmp" "$EM_CACHE" 2>/dev/null || rm -rf "$emscripten_cache_tmp"
  unset emscripten_cache_tmp
fi
unset emscripten_packaged_cache

# Any non-empty value, "0" included, reads as frozen.
export EM_FROZEN_CACHE=""
# emcc's JS optimiser loads Debian's node modules (acorn).
case ":${NODE_PATH:-}:" in
  *:/usr/share/nodejs:*) ;;
  *) export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" ;;
esac
