#!/usr/bin/env bash
# The installed manual pages render without a warning and have their sections; the bash
# completion is valid bash and completes options and their values.
# Usage: manual_test.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/installed_tree.sh"

for page in krevoimg krevoimg-cli; do
  file=$prefix/share/man/man1/$page.1.gz
  [[ -f $file ]] || fail "no manual page $file"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$work/$page.txt" 2>"$work/$page.err" ||
    fail "man -l $file"
  [[ ! -s $work/$page.err ]] || { cat "$work/$page.err"; fail "warnings rendering $page(1)"; }
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" "$work/$page.txt" || fail "$page(1) has no $section section"
  done
done
# The exit statuses of the converter, 0 to 3, each described.
for status in 0 1 2 3; do
  sed -n '/^EXIT STATUS$/,/^[A-Z]/p' "$work/krevoimg-cli.txt" | grep -q "^ *$status\b" ||
    fail "krevoimg-cli(1) does not describe exit status $status"
done

completion=$prefix/share/bash-completion/completions/krevoimg-cli
[[ -f $completion ]] || fail "no bash completion $completion"
bash -n "$completion" || fail "$completion is not valid bash"
# What the completion offers for the words of a command line, the last one being completed.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _krevoimg_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    complete "$completion" krevoimg-cli "$@"
}
[[ $(complete_words --ta) == --target ]] || fail "--ta completes to '$(complete_words --ta)'"
[[ $(complete_words --target tw) == twitch ]] || fail "--target tw completes to '$(complete_words --target tw)'"
[[ $(complete_words --format =) == $'html\ntext\npng' ]] || fail "--format= completes to '$(complete_words --format =)'"
touch "$work/picture.png"
[[ $(cd "$work" && complete_words -q pic) == picture.png ]] || fail "a picture name is not completed"
echo "manual pages and completion in $prefix work"
