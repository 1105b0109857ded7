#!/usr/bin/env bash
# Builds the frame renderer, renders the studio logo movie and encodes it to
# resources/GLOWMARROW_Logo_Movie.mp4. Run from anywhere; the output is the
# same on every run (fixed seeds, fixed encoder settings).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${LOGO_BUILD_DIR:-${TMPDIR:-/tmp}/vosket-logo-build}"
out="${1:-$root/resources/GLOWMARROW_Logo_Movie.mp4}"

for tool in cmake ffmpeg fc-match; do
    if ! command -v "$tool" >/dev/null; then
        echo "make_movie: '$tool' is missing; run scripts/install-deps.sh" >&2
        exit 1
    fi
done

font="$(fc-match "Noto Sans:bold" --format=%{file})"
if [ ! -f "$font" ] || [[ "$font" != *NotoSans* ]]; then
    echo "make_movie: Noto Sans Bold not found (got '$font'); install fonts-noto-core" >&2
    exit 1
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel >/dev/null
frames="$build/vosket-logo-frames"

read -r width height fps count < <("$frames" --info)
mkdir -p "$(dirname "$out")"
echo "make_movie: rendering $count frames at ${width}x${height}, $fps fps"

"$frames" --font "$font" |
    ffmpeg -hide_banner -loglevel error -y \
        -f rawvideo -pix_fmt rgb24 -video_size "${width}x${height}" -framerate "$fps" -i - \
        -vf "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p" \
        -c:v libx264 -preset slow -crf 19 -x264-params aq-mode=3 -threads 4 \
        -color_primaries bt709 -color_trc bt709 -colorspace bt709 \
        -an -movflags +faststart -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
        "$out"

size=$(stat -c %s "$out")
echo "make_movie: wrote $out ($size bytes)"
