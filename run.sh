#!/usr/bin/env bash
# Builds qmlink and starts it in its working directory, run/ (made from the
# installation files on the first run; your settings and data stay there).
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF >/dev/null
cmake --build "$top/build"
run="$top/run"
mkdir -p "$run/DATA"
for f in "$top"/install/*.PGM "$top"/install/*.PRN "$top"/install/*.TXT "$top"/install/*.CFG; do
  [ -e "$run/$(basename "$f")" ] || cp "$f" "$run/"
done
cd "$run"
exec "$top/build/qmlink/qmlink"
