#!/bin/bash
# make install into a DESTDIR, the installed game run headless from another
# folder (it must find its resources in its prefix, not in the source tree),
# then make uninstall, which must leave nothing of it behind.
set -u
build=$1
src=$2
prefix=/opt/vosket-install-test
dest=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$dest" "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
root="$dest$prefix"
id=com.glowmarrow.Vosket

[ -x "$root/bin/vosket" ] || fail "no bin/vosket"
[ -f "$root/share/vosket/Table/StageTable.xml" ] || fail "no resources in share/vosket"
[ -f "$root/share/vosket/GLOWMARROW_Logo_Movie.mp4" ] || fail "no logo movie in share/vosket"
desktop="$root/share/applications/$id.desktop"
grep -qx 'Categories=Game;Simulation;' "$desktop" || fail "desktop entry without Categories=Game;"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry without its icon"
grep -qx 'Exec=vosket' "$desktop" || fail "desktop entry does not start vosket"
[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$png" ]; then fail "no ${size}x${size} icon"; continue; fi
    got=$(png_size "$png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
metainfo="$root/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate"
else
    fail "no appstreamcli (scripts/install-deps.sh installs Debian's appstream)"
fi
# What the game shows (third-party advertisements) and what each release brought.
grep -q '<content_attribute id="money-advertising">intense</content_attribute>' "$metainfo" ||
    fail "the content rating does not declare the advertisements"
releases=$(grep -c '<release ' "$metainfo")
described=$(grep -c '<release [^>]*[^/]>' "$metainfo")
[ "$releases" -gt 0 ] && [ "$releases" = "$described" ] || fail "a release without its notes"

# From an unrelated folder, through PATH, with nothing of the source tree
# in reach but what was installed.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && HOME="$work" XDG_DATA_HOME="$work/data" PATH="$root/bin:$PATH" \
    vosket --headless --seconds 9 --screenshot "8:$work/shot.png" --log "$work/run.log" >/dev/null 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "the installed game exited with $rc"
[ -s "$work/shot.png" ] || fail "the installed game saved no screenshot"
grep -q "Table Load : UiLocalizedTable" "$work/run.log" || fail "the installed game loaded no tables"
grep -q "LoadUI : Prefabs/UI/UIStage" "$work/run.log" || fail "the installed game never reached the stage"
# Without the installed resources it has nothing to fall back on.
mv "$root/share/vosket" "$root/share/vosket.away"
(cd "$work/elsewhere" && HOME="$work" XDG_DATA_HOME="$work/data" "$root/bin/vosket" --headless --frames 2 \
    --log "$work/away.log" >/dev/null 2>&1)
rc=$?
mv "$root/share/vosket.away" "$root/share/vosket"
[ $rc -ne 0 ] || fail "the installed game ran without its installed resources (it used others)"

bash "$src/scripts/uninstall.sh" "$build" "$prefix" "$dest" >/dev/null || fail "uninstall"
left=$(find "$dest" \( -type f -o -type l \) | sed "s|^$dest||")
[ -z "$left" ] || fail "files left after uninstall: $left"
[ ! -e "$root/share/vosket" ] && [ ! -e "$root/share/icons/hicolor/16x16" ] || fail "folders of the game left"
extra=$(find "$dest" -mindepth 1 -type d | sed "s|^$dest||" | grep -vxE "/opt|$prefix(/bin|/share|/share/applications|/share/metainfo|/share/icons|/share/icons/hicolor)?")
[ -z "$extra" ] || fail "folders left after uninstall: $extra"

[ $fails -eq 0 ] && echo "install, run from elsewhere, uninstall: ok"
exit $((fails > 0))
