#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing;
# "install-deps.sh web" also those of scripts/packages-web.txt (the browser
# build's toolchain), which the desktop build never needs.
# Safe to run again and again: it does nothing when everything is present.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here/packages.txt")
for extra in "$@"; do
    case "$extra" in
        web) lists+=("$here/packages-web.txt") ;;
        *) echo "install-deps: unknown package set '$extra'" >&2; exit 2 ;;
    esac
done

missing=()
for list in "${lists[@]}"; do
    while read -r pkg; do
        pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
        [ -z "$pkg" ] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$list"
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
