# Sourced by the install and package tests: $work, a scratch folder removed when the test
# ends (after the functions listed in cleanup_hooks have run), and `fail`, which ends the
# test with a message.
work=$(mktemp -d "${TMPDIR:-/tmp}/krevo-${scratch_name:-install}-XXXXXX")
cleanup_hooks=()
cleanup() {
  local hook
  for hook in "${cleanup_hooks[@]}"; do "$hook" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
