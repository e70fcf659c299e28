#!/usr/bin/env bash
# Sets everything up and runs the whole test suite (GUI tests on Qt's
# offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
# The Test build type (optimised, no debug information) and no benchmarks:
# what the suite needs, in about half the time of a full RelWithDebInfo build.
bash scripts/setup.sh -DCMAKE_BUILD_TYPE=Test -DORVEN_BUILD_TESTS=ON -DORVEN_BUILD_BENCHMARKS=OFF
export QT_QPA_PLATFORM=offscreen
# Every setting may come from an ORVEN_ variable (a role password, a query
# timeout, another settings file): the tests set what they need, and none
# of the caller's reaches them.
while IFS= read -r name; do unset "$name"; done < <(compgen -e | grep '^ORVEN_' || true)
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# The screen driven in a real X server as a person would.
bash scripts/gui-check.sh
