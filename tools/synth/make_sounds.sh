#!/usr/bin/env bash
# Regenerates every sound of the game: builds vosket-synth, renders all
# sounds, encodes them to OGG Vorbis under resources/ and checks the encoded
# files (levels, loop seams, clean edges, lengths).
#
#   tools/synth/make_sounds.sh            render, encode and check everything
#   tools/synth/make_sounds.sh --check    only check the committed .ogg files
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${SYNTH_BUILD_DIR:-${TMPDIR:-/tmp}/vosket-synth-build}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vosket-synth.XXXXXX")"
trap 'rm -rf "$work"' EXIT
quality="${SYNTH_QUALITY:-4}"

for tool in cmake ffmpeg sox; do
    command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
done

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
synth="$build/vosket-synth"

decode_all() {
    while read -r path _kind _channels _mode; do
        mkdir -p "$(dirname "$work/decoded/$path")"
        # sox decodes through libvorbisfile, which trims to the exact length as the game's player does.
        sox "$root/resources/$path.ogg" -e floating-point -b 32 "$work/decoded/$path.wav"
    done < <("$synth" list)
}

if [ "${1:-}" = "--check" ]; then
    decode_all
    "$synth" check "$work/decoded"
    exit $?
fi

echo "== rendering"
"$synth" render "$work/wav"

echo "== encoding (Vorbis q$quality)"
while read -r path _kind _channels _mode; do
    out="$root/resources/$path.ogg"
    mkdir -p "$(dirname "$out")"
    # bitexact keeps the stream serial and tags fixed, so a rerun gives identical files.
    ffmpeg -nostdin -loglevel error -y -i "$work/wav/$path.wav" -map_metadata -1 \
        -c:a libvorbis -q:a "$quality" -fflags +bitexact -flags:a +bitexact "$out"
done < <("$synth" list)

echo "== checking the encoded files"
decode_all
"$synth" check "$work/decoded" "$work/wav"

total=0
while read -r path _rest; do
    total=$((total + $(stat -c %s "$root/resources/$path.ogg")))
done < <("$synth" list)
echo "== total size: $((total / 1024)) KiB"
