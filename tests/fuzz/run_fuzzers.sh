#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined
# behaviour sanitizers, then runs each from its seed corpus for a while.
# Fails when any target finds a crash, a hang or a sanitizer report.
#
# Usage: tests/fuzz/run_fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]   (default 20)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run_fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]}
seconds=${2:-20}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_SANITIZE=ON >/dev/null

# Each target with the build folder its binary lands in (rn55list has its own).
targets=()
declare -A folder
for source in "$here"/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("$name")
  folder[$name]=tests/fuzz
done
for source in "$root"/tests/rn55list/*_fuzz.cpp; do
  name=rn55list_$(basename "$source" .cpp)
  targets+=("$name")
  folder[$name]=tests/rn55list
done
# Seeds kept where the program ships them rather than copied into a corpus folder.
declare -A shipped_seed=([rn55list_stock_file_fuzz]="$root/rn55list/RN55.DAT")
ninja -C "$build" "${targets[@]}"

failed=0
for target in "${targets[@]}"; do
  # New inputs go to a work corpus in the build directory; the seeds stay untouched.
  work="$build/fuzz-work/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ -n "${shipped_seed[$target]:-}" ]; then cp "${shipped_seed[$target]}" "$work/corpus/"; fi
  corpora=("$work/corpus")
  [ -d "$here/corpus/$target" ] && corpora+=("$here/corpus/$target")
  if "$build/${folder[$target]}/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "${corpora[@]}" >"$work/log" 2>&1; then
    echo "ok    $target ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || echo '?') runs)"
  else
    echo "FAIL  $target: see $work/log and $work/artifacts/"
    tail -n 40 "$work/log"
    failed=1
  fi
done
exit "$failed"
