#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libvterm-dev
          clang libclang-rt-14-dev python3
          libcairo2-dev libfontconfig-dev libfreetype-dev fonts-dejavu-core poppler-utils
          libcli11-dev nlohmann-json3-dev libplplot-dev plplot-driver-cairo mandoc)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
