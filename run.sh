#!/usr/bin/env bash
# Builds qmlink and starts it in its working directory, run/ (made from the
# installation files on the first run; your settings and data stay there).
# Until QMLINK.CFG names a real device for COM1, the instrument simulator
# plays a QM-7 on a pseudo-terminal there, so the program can be tried at once.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps.sh" --build
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCHES=OFF >/dev/null
cmake --build "$top/build"
run="$top/run"
mkdir -p "$run/DATA"
for f in "$top"/install/*.PGM "$top"/install/*.PRN "$top"/install/*.TXT "$top"/install/*.CFG; do
  [ -e "$run/$(basename "$f")" ] || cp "$f" "$run/"
done

cfg="$run/QMLINK.CFG"
com1='^[[:space:]]*[Cc][Oo][Mm]1[[:space:]]*='
if ! grep -q "$com1" "$cfg"; then
  echo "COM1=qm7sim.tty" >>"$cfg"
fi
if grep -q "${com1}[[:space:]]*qm7sim\.tty[[:space:]]*$" "$cfg"; then
  rm -f "$run/qm7sim.tty"
  "$top/build/tools/qm7sim/qm7sim" --link "$run/qm7sim.tty" --auto \
    --file "$top/tools/qm7sim/samples/ONEBYTE.DAT" >/dev/null &
  simulator=$!
  trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    [ -e "$run/qm7sim.tty" ] && break
    sleep 0.1
  done
fi

cd "$run"
"$top/build/qmlink/qmlink"
