#!/usr/bin/env bash
# Runs every test of an already built tree; GUI tests get a virtual display.
# Usage: scripts/test.sh [build-dir [ctest arguments...]], e.g. scripts/test.sh build -R engine
# In a tree built with KREVO_SANITIZE=ON any AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer report fails the run, also one written by a program that a
# test starts itself, whatever exit status that program ends with:
#  - AddressSanitizer and LeakSanitizer write their reports to files (log_path), which
#    are printed after the run, so even a report whose standard error nobody reads counts;
#  - UndefinedBehaviorSanitizer (a separate runtime with GCC) does not follow log_path
#    and writes to standard error, so the output of every test program, passed ones included,
#    is searched for sanitizer reports as well.
set -euo pipefail
build_dir=${1:-build}
shift $(($# > 0 ? 1 : 0))
repo_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

sanitized=
if grep -q '^KREVO_SANITIZE:BOOL=ON$' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  sanitized=1
fi

# Reports go to files named report.<pid> in this directory; the output of all test
# programs is kept there too.
report_dir=$(mktemp -d "${TMPDIR:-/tmp}/krevo-sanitizer-XXXXXX")
trap 'rm -rf "$report_dir"' EXIT
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:halt_on_error=1:log_path=$report_dir/report${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$repo_dir/tests/support/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

test_output="$report_dir/ctest-results.xml"
run_ctest() {
  ctest --test-dir "$build_dir" --output-on-failure --output-junit "$test_output" \
    --test-output-size-passed 100000000 --test-output-size-failed 100000000 "$@"
}
# The programs the tests start remember their settings in a folder of the run's own,
# never in the settings of whoever runs the tests.
mkdir -p "$report_dir/config"
export XDG_CONFIG_HOME="$report_dir/config"
export NO_AT_BRIDGE=1
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export LIBGL_ALWAYS_SOFTWARE=1
status=0
if [ -n "${DISPLAY:-}" ] && [ -z "${KREVO_FORCE_XVFB:-}" ]; then
  run_ctest "$@" || status=$?
else
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c "$(declare -f run_ctest)"'; build_dir=$1; test_output=$2; shift 2; run_ctest "$@"' \
    run_ctest "$build_dir" "$test_output" "$@" || status=$?
fi

reports=("$report_dir"/report.*)
if [ -e "${reports[0]}" ]; then
  for report in "${reports[@]}"; do
    echo "==== sanitizer report ${report##*/}"
    cat "$report"
  done
  echo "test.sh: ${#reports[@]} sanitizer report(s) in $build_dir"
  [ "$status" -ne 0 ] || status=1
fi
report_pattern='runtime error:|==[0-9]+==ERROR: [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer'
if [ -f "$test_output" ] && grep -qE "$report_pattern" "$test_output"; then
  echo "==== sanitizer reports in the output of the test programs"
  grep -E -A 12 "$report_pattern" "$test_output"
  echo "test.sh: sanitizer reports in the test output of $build_dir"
  [ "$status" -ne 0 ] || status=1
fi

what="tests in $build_dir${sanitized:+ (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer)}"
if [ "$status" -eq 0 ]; then
  echo "test.sh: all $what passed"
else
  echo "test.sh: FAILED: $what"
fi
exit "$status"
