#!/usr/bin/env bash
# Sets everything up and runs the whole test suite (GUI tests on Qt's
# offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
# The Test build type (optimised, no debug information) and no benchmarks:
# what the suite needs, in about half the time of a full RelWithDebInfo build.
bash scripts/setup.sh -DCMAKE_BUILD_TYPE=Test -DORVEN_BUILD_TESTS=ON -DORVEN_BUILD_BENCHMARKS=OFF
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# The screen driven in a real X server as a person would.
bash scripts/gui-check.sh
