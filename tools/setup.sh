#!/usr/bin/env bash
# Installs the Debian packages of the given lists (default: tools/packages.txt) that are missing.
# A package of another architecture (name:arm64) adds that architecture to dpkg first. Safe to
# run again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$@")
if [ ${#lists[@]} -eq 0 ]; then lists=("$here/packages.txt"); fi
mapfile -t wanted < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
for p in "${missing[@]}"; do
  if [[ "$p" == *:* ]]; then
    arch="${p##*:}"
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
    fi
  fi
done
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
