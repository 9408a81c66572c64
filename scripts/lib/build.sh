# Sourced by scripts/demo, scripts/test and scripts/screenshots: the one configure-and-build
# step, so that all three build the same way into the same folder.
#
#   zelmo_build [TARGET...]   configure when needed, then build the targets (all when none)
#
# Build folder: $ZELMO_BUILD_DIR, default build/ in the checkout (Debug, Ninja).
# Compiler cache (when ccache is installed): $CCACHE_DIR, default zelmo-ccache in the user's
# cache folder, so that a fresh clone of the same machine or CI runner starts warm. The
# checkout is the base folder, so clones at different paths share hits; the sloppiness is
# what the precompiled headers need.

zelmo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ZELMO_BUILD_DIR="${ZELMO_BUILD_DIR:-$zelmo_root/build}"

export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelmo-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$zelmo_root}"
# Debug information names the build folder; hashing it would keep clones apart.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# A unit's key includes the hash of its precompiled header (200 to 350 MB): remembered per
# file instead of hashed again for each of the hundreds of units that use it.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"

zelmo_configure() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$zelmo_root/scripts/lib/ccache-launcher")
  cmake -S "$zelmo_root" -B "$ZELMO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" >/dev/null
}

zelmo_build() {
  zelmo_configure
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$ZELMO_BUILD_DIR" -j "$(nproc)" "${targets[@]}"
}
