#!/bin/bash
# Removes what `make install` puts under DESTDIR/PREFIX: the list of files
# comes from installing into a scratch folder with the same prefix, so it is
# exactly what an install writes. Folders left empty go too, except the
# prefix's shared ones (bin, share, share/applications, ...).
set -euo pipefail
build=$1
prefix=$2
destdir=${3:-}
case "$prefix" in /*) ;; *) echo "uninstall: PREFIX must be an absolute path: $prefix" >&2; exit 2 ;; esac
prefix=${prefix%/}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null

removed=0
while IFS= read -r -d '' f; do
    target="$destdir${f#"$stage"}"
    if [ -e "$target" ] || [ -L "$target" ]; then
        rm -f -- "$target"
        echo "-- Removed: $target"
        removed=$((removed + 1))
    fi
done < <(find "$stage" \( -type f -o -type l \) -print0)

keep=" $prefix $prefix/bin $prefix/share $prefix/share/applications $prefix/share/metainfo"
keep+=" $prefix/share/icons $prefix/share/icons/hicolor "
# Deepest first, so a folder is looked at after everything inside it.
while IFS= read -r d; do
    rel=${d#"$stage"}
    [ -n "$rel" ] || continue
    case "$prefix/" in "$rel"/*) continue ;; esac   # the prefix and the folders above it
    case "$keep" in *" $rel "*) continue ;; esac
    [ -d "$destdir$rel" ] && rmdir --ignore-fail-on-non-empty -- "$destdir$rel"
done < <(find "$stage" -mindepth 1 -type d | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)
echo "-- Uninstalled $removed files from $destdir$prefix"
