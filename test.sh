#!/usr/bin/env bash
# Runs every test: the normal build, the sanitizer build, and the fuzz targets
# for a short time each.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps.sh" --test
jobs="$(nproc)"

echo "== build and test (normal)"
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$top/build-test" -j "$jobs"
ctest --test-dir "$top/build-test" --output-on-failure -j "$jobs"

echo "== build and test (address and undefined-behaviour sanitizers)"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"

echo "== fuzz targets"
"$top/tests/fuzz/run_fuzzers.sh" "$top/build-fuzz" "${QM_FUZZ_SECONDS:-20}"
