#!/usr/bin/env bash
# Installs what building and testing need that a fresh Debian machine lacks.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libunicorn-dev dosbox bible-kjv)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
