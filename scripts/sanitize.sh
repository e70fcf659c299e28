#!/usr/bin/env bash
# Builds the project in Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs the whole test
# suite there. Any sanitizer report ends its test with a failure: memory
# errors and leaks stop the process (ASan), and so does undefined behaviour
# (halt_on_error). Slow: see README for when to run it.
#
#   bash scripts/sanitize.sh [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

SANITIZE="-fsanitize=address,undefined -fno-omit-frame-pointer"
ORVEN_BUILD_DIR=build-sanitize bash scripts/setup.sh \
  -DCMAKE_BUILD_TYPE=Debug -DORVEN_BUILD_TESTS=ON -DORVEN_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" -DCMAKE_SHARED_LINKER_FLAGS="$SANITIZE" \
  -DCMAKE_MODULE_LINKER_FLAGS="$SANITIZE"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 1800 "$@"
