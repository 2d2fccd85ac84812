# Sourced by the install tests: installs the build tree named by $1 into a new temporary
# prefix, $prefix, removed when the test ends. Also sets $work, a scratch folder, and
# `fail`, which ends the test with a message.
set -euo pipefail
build_dir=${1:?usage: $0 BUILD_DIR}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

source "$source_dir/tests/install/scratch.sh"

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install $build_dir --prefix $prefix"; }
