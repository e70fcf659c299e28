#!/usr/bin/env bash
# Sets everything up and runs the whole test suite (GUI tests on Qt's
# offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DORVEN_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
