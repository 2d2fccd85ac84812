#!/usr/bin/env bash
# Builds the libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs it for a bounded time over a scratch copy of the seed corpus and the kept
# regression inputs. Fails on any crash, leak, time-out or out-of-memory.
#   scripts/fuzz.sh [seconds, default 60] [build dir, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=${2:-build-fuzz}

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
# Leaks inside system libraries that never call back into the project's code are the ones
# the test programs ignore too.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
CC=clang CXX=clang++ cmake -S fuzz -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j 2 --target load_and_convert_fuzz

# Every run starts from the seed corpus alone, with a fixed random seed and a fixed number
# of inputs (time-bounded as well), so that a run here and a run in CI try the same inputs.
work=fuzz/corpus-work
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/* "$work/corpus/" 2>/dev/null || true
cp fuzz/regressions/* "$work/corpus/" 2>/dev/null || true

# The kept crash inputs first: each must now run clean.
if compgen -G "fuzz/regressions/*" >/dev/null; then
  "$build_dir/load_and_convert_fuzz" -rss_limit_mb=2048 -timeout=10 fuzz/regressions/*
fi

"$build_dir/load_and_convert_fuzz" "$work/corpus" \
  -seed="${KREVO_FUZZ_SEED:-1}" -runs="${KREVO_FUZZ_RUNS:-200000}" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/"
echo "fuzz.sh: no crash (at most ${seconds} s)"
