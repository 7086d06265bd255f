#!/usr/bin/env bash
# Installs the Debian packages that are missing, without the packages apt
# would only recommend.
#
# Usage: scripts/install-deps.sh [--build | --test] [--list | --dry-run]
#   --build    what building and running qmlink needs (./run.sh); the default
#   --test     that and what the tests need on top (./test.sh)
#   --list     prints the packages of the set, one a line, and installs nothing
#   --dry-run  prints the apt-get line that installs the whole set on a machine
#              that has none of it yet, and apt's simulation of it; installs nothing
set -euo pipefail

# The compiler and build tools, the libraries the programs link (ncursesw,
# cairo with fontconfig and freetype, PLplot), the header-only CLI11 and JSON
# libraries, and what the programs open at run time: PLplot's cairo driver
# (qmdata's pictures) and the font of the PDF pages.
build_packages=(g++ cmake ninja-build pkg-config
                libncurses-dev libcairo2-dev libfontconfig-dev libfreetype-dev
                libplplot-dev plplot-driver-cairo libcli11-dev nlohmann-json3-dev
                fonts-dejavu-core)
# clang with its sanitizer and libFuzzer runtimes (the sanitizer and fuzz
# builds), GoogleTest and GMock, libvterm (the end-to-end tests' terminal),
# python3 (the language file generator, CSV and SVG read back), poppler's
# pdftotext/pdfinfo/pdffonts (PDFs read back), the font's own oblique faces
# (the PDF tests check the faces embedded; without them fontconfig slants the
# upright ones), mandoc (the manual pages' lint) and lintian (the package's check).
test_packages=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libvterm-dev
               python3 poppler-utils fonts-dejavu-extra mandoc lintian)

usage() { sed -n 's/^# \{0,1\}//; 5,10p' "$0" >&2; exit 2; }

set_name=build
mode=install
for arg in "$@"; do
  case "$arg" in
    --build) set_name=build ;;
    --test) set_name=test ;;
    --list) mode=list ;;
    --dry-run) mode=dry-run ;;
    -h|--help) usage ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; usage ;;
  esac
done

packages=("${build_packages[@]}")
[ "$set_name" = build ] || packages+=("${test_packages[@]}")
apt_options=(--no-install-recommends -q)

case "$mode" in
  list)
    printf '%s\n' "${packages[@]}"
    exit 0 ;;
  dry-run)
    # An empty package status stands for a machine that has none of them.
    echo "apt-get install -s ${apt_options[*]} -o Dir::State::status=/dev/null ${packages[*]}"
    exec apt-get install -s "${apt_options[@]}" -o Dir::State::status=/dev/null "${packages[@]}" ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${apt_options[@]}" "${missing[@]}"
fi
