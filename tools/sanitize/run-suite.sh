#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (float-to-int overflow included). Any report
# ends the program that made it, so the test running it fails.
#   tools/sanitize/run-suite.sh REPO JOBS      (called by tools/setup.sh sanitize)
set -euo pipefail
here="$1"
jobs="$2"
build="$here/build-sanitize"

# -O1 with line tables: readable reports, and a build that fits CI's time.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" \
  -DCURBSIDE_SANITIZE=ON -DCURBSIDE_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

asan="abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/tools/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The windowed drawing tests (the render tests, the resting-window test and
# the kept-programs test) run the game on Mesa under Xvfb. SDL and the GL
# loader unload the X, D-Bus and driver libraries they opened before the
# leak check runs, so what those libraries keep shows up from an "unknown
# module" that no suppression can name. Those tests run with every check
# but the leak check; everything else runs with it.
windowed='^(RenderTest|RestingWindowTest|KeptPrograms|EdgeSmoothingTest)\.'
ASAN_OPTIONS="$asan:detect_leaks=1" ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 1800 -E "$windowed"
ASAN_OPTIONS="$asan:detect_leaks=0" ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 1800 -R "$windowed"
