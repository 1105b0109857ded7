#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly from Debian's
# source packages, once, into a cache outside the clone:
#   ${VOSKET_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vosket-web}/<key>/
# where <key> names the library versions, the compiler and the recipe. Later
# builds (and CI) find the prefix there and build nothing. Prints the prefix
# on its last line.
#
# The sources are fetched with apt-get through a sources list of our own in
# the cache; the machine's apt configuration is only read, never changed.
# Nothing is fetched from anywhere but Debian's archive. Two builds at once
# wait for each other on a lock, and a prefix appears only when complete
# (built in a temporary folder and renamed).
set -euo pipefail

JOBS="${JOBS:-$(nproc)}"
CACHE="${VOSKET_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vosket-web}"
# Debian bookworm's source packages and the upstream versions they carry.
# The recipe number moves whenever the way they are built changes.
RECIPE=2
SOURCES=(
    "libsdl2 2.26.5"
    "libsdl2-image 2.6.3"
    "libsdl2-mixer 2.6.2"
    "freetype 2.12.1"
    "harfbuzz 6.0.0"
    "libsdl2-ttf 2.20.1"
    "pugixml 1.13"
)
MIRROR="${VOSKET_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

log() { echo "web-deps: $*" >&2; }

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if ! command -v emcc >/dev/null; then
    log "emcc not found (bash scripts/install-deps.sh web installs Debian's emscripten)"
    exit 1
fi
emver="$(emcc -dumpversion 2>/dev/null | head -n1)"
key="r${RECIPE}-emcc${emver}"
for s in "${SOURCES[@]}"; do
    set -- $s
    key="${key}_${1#lib}-$2"
done
prefix="$CACHE/$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
log "waiting for the cache lock" && flock 9
# Another build may have finished it while we waited.
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

started=$(date +%s)
work="$(mktemp -d "$CACHE/.build-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# ---- sources: Debian's archive through our own sources list ----
apt_dir="$CACHE/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat > "$apt_dir/sources/bookworm-src.sources" <<EOF
Types: deb-src
URIs: $MIRROR
Suites: bookworm
Components: main
Signed-By: $KEYRING
EOF
apt_opts=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$apt_dir/sources"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User=root
)
src_dir="$CACHE/src"
mkdir -p "$src_dir"

have_source() {  # package upstream-version: the unpacked tree, if fetched before
    local d
    for d in "$src_dir/$1-$2"/*/; do
        [ -f "$d/.unpacked" ] && { echo "${d%/}"; return 0; }
    done
    return 1
}

fetch_source() {  # package upstream-version
    local pkg="$1" up="$2" tree
    if tree="$(have_source "$pkg" "$up")"; then echo "$tree"; return 0; fi
    local version
    version="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')"
    case "$version" in
        "$up"*) ;;
        *) log "$pkg: Debian has '$version', the build expects $up"; return 1 ;;
    esac
    local dl="$src_dir/.dl-$pkg"
    rm -rf "$dl" && mkdir -p "$dl"
    log "fetching the source of $pkg $version"
    (cd "$dl" && apt-get "${apt_opts[@]}" source --download-only -q "$pkg=$version" >&2)
    local dsc
    dsc="$(ls "$dl"/*.dsc | head -n1)"
    # apt has checked every file against the signed index; the maintainers'
    # own signatures would need keyrings this machine does not carry.
    (cd "$dl" && dpkg-source --no-check -x "$(basename "$dsc")" tree >&2)
    mkdir -p "$src_dir/$pkg-$up"
    local dest="$src_dir/$pkg-$up/$(basename "$dsc" .dsc)"
    rm -rf "$dest"
    mv "$dl/tree" "$dest"
    touch "$dest/.unpacked"
    rm -rf "$dl"
    echo "$dest"
}

for s in "${SOURCES[@]}"; do
    set -- $s
    if ! have_source "$1" "$2" >/dev/null; then
        log "reading the source index of bookworm main"
        apt-get "${apt_opts[@]}" update -q >&2
        break
    fi
done
declare -A TREE
for s in "${SOURCES[@]}"; do
    set -- $s
    TREE[$1]="$(fetch_source "$1" "$2")"
done

# ---- builds ----
out="$work/prefix"
mkdir -p "$out"
common=(
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$out"
    -DCMAKE_PREFIX_PATH="$out"
    -DCMAKE_FIND_ROOT_PATH="$out"
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS="-O2"
    -DCMAKE_CXX_FLAGS="-O2"
)

build() {  # name source-tree cmake-options...
    local name="$1" tree="$2"
    shift 2
    local t0=$(date +%s)
    log "building $name"
    emcmake cmake -S "$tree" -B "$work/build-$name" "${common[@]}" "$@" > "$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log" >&2; log "$name: configure failed"; return 1; }
    cmake --build "$work/build-$name" -j "$JOBS" >> "$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log" >&2; log "$name: build failed"; return 1; }
    cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log" >&2; log "$name: install failed"; return 1; }
    rm -rf "$work/build-$name"
    log "$name built in $(( $(date +%s) - t0 )) s"
}

# SDL's configure links a test program for each of its checks; their answers
# for this compiler are kept beside this script.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sdl_checks=()
[ -f "$here/web/sdl2-checks-emcc$emver.cmake" ] && sdl_checks=(-C "$here/web/sdl2-checks-emcc$emver.cmake")

build sdl2 "${TREE[libsdl2]}" "${sdl_checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

build freetype "${TREE[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build harfbuzz "${TREE[harfbuzz]}" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF

# harfbuzz 6's installed CMake file names its build folder and a wrong
# include path; ours names the installed files, relative to itself.
cat > "$out/lib/cmake/harfbuzz/harfbuzzConfig.cmake" <<'EOF'
get_filename_component(_hb_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET harfbuzz::harfbuzz)
    add_library(harfbuzz::harfbuzz STATIC IMPORTED)
    set_target_properties(harfbuzz::harfbuzz PROPERTIES
        IMPORTED_LOCATION "${_hb_prefix}/lib/libharfbuzz.a"
        INTERFACE_INCLUDE_DIRECTORIES "${_hb_prefix}/include/harfbuzz"
        INTERFACE_LINK_LIBRARIES "${_hb_prefix}/lib/libfreetype.a")
endif()
set(harfbuzz_FOUND TRUE)
EOF
rm -f "$out/lib/cmake/harfbuzz/harfbuzzConfig-release.cmake"

build pugixml "${TREE[pugixml]}" -DPUGIXML_BUILD_TESTS=OFF

sdl_opts=(-DSDL2_DIR="$out/lib/cmake/SDL2")

build sdl2-image "${TREE[libsdl2-image]}" "${sdl_opts[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

build sdl2-mixer "${TREE[libsdl2-mixer]}" "${sdl_opts[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF

build sdl2-ttf "${TREE[libsdl2-ttf]}" "${sdl_opts[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=ON -DFREETYPE_INCLUDE_DIRS="$out/include/freetype2" \
    -DFREETYPE_LIBRARY="$out/lib/libfreetype.a"

touch "$out/.complete"
rm -rf "$prefix"
mv "$out" "$prefix"
log "libraries ready in $prefix ($(( $(date +%s) - started )) s)"
echo "$prefix"
