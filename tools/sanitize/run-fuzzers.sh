#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, seeded
# from the real assets, a preferences file the game wrote and the date forms
# under fuzz/seeds. The corpus grows in build-fuzz/corpus between runs;
# findings land in build-fuzz/findings and fail the run.
#   tools/sanitize/run-fuzzers.sh REPO JOBS SECONDS   (called by tools/setup.sh fuzz)
set -euo pipefail
here="$1"
jobs="$2"
seconds="$3"
build="$here/build-fuzz"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" \
  -DCURBSIDE_FUZZ=ON -DCURBSIDE_BUILD_TESTS=OFF -DCURBSIDE_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target fuzz_scene_loader fuzz_prefs_reader fuzz_saved_date

corpus="$build/corpus"
mkdir -p "$corpus/scene_loader" "$corpus/prefs_reader" "$corpus/saved_date" "$build/findings"
find "$here/assets/scenes" "$here/assets/prefabs" "$here/assets/levels" -name '*.json' \
  -exec cp -n {} "$corpus/scene_loader/" \; 2>/dev/null || true
cp -n "$here"/fuzz/seeds/date/* "$corpus/saved_date/"
# A real preferences file: the game's own writes on a start into a level.
seed_db="$build/seed-prefs.sqlite"
rm -f "$seed_db"
"$here/build/curbside" --headless --prefs "$seed_db" --scene GamePlay --level 3 --vehicle 2 --frames 120 >/dev/null 2>&1
cp "$seed_db" "$corpus/prefs_reader/game.sqlite"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for target in scene_loader prefs_reader saved_date; do
  echo "fuzz_$target: ${seconds}s"
  "$build/fuzz/fuzz_$target" "$corpus/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=262144 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" 2>"$build/fuzz_$target.log" || {
    status=1
    echo "fuzz_$target found a fault; its input is in $build/findings/" >&2
    tail -n 60 "$build/fuzz_$target.log" >&2
  }
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz_$target.log" || true
done
exit "$status"
