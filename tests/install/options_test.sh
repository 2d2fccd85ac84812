#!/usr/bin/env bash
# The manual page and the bash completion keep in step with the converter: every option
# that the installed `krevoimg-cli --help` lists heads an entry of krevoimg-cli(1) and is
# offered by the completion, and so is every named value of an option (formats, fills,
# targets). Adding an option to the converter without them fails here.
# Usage: options_test.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/installed_tree.sh"

"$prefix/bin/krevoimg-cli" --help >"$work/help.txt" || fail "krevoimg-cli --help"
completion=$prefix/share/bash-completion/completions/krevoimg-cli
zcat "$prefix/share/man/man1/krevoimg-cli.1.gz" >"$work/page.1" || fail "no manual page"

# The option lines of the help: "  -o, --output FILE   text" or "      --block   text".
options=$(sed -n 's/^ *\(-[a-zA-Z], \)\{0,1\}\(--[a-z][a-z0-9-]*\).*/\1\2/p' "$work/help.txt" | tr -d ',' | tr ' ' '\n')
(($(wc -l <<<"$options") >= 10)) || fail "the help lists only: $options"

# The heading lines of the manual page's entries (the line after each .TP).
sed -n '/^\.TP/{n;p}' "$work/page.1" >"$work/headings"
offered=$(bash -c 'source "$1"; COMP_WORDS=(krevoimg-cli -); COMP_CWORD=1; _krevoimg_cli; printf "%s\n" "${COMPREPLY[@]}"' \
  complete "$completion")
missing=()
for option in $options; do
  grep -qF -- "${option//-/\\-}" "$work/headings" || missing+=("$option: no entry in krevoimg-cli(1)")
  grep -qx -- "$option" <<<"$offered" || missing+=("$option: not offered by the completion")
done

# Named values: "--fill dot|nbsp|minus|comma", and the targets listed on the line after
# "--target".
values_of() {
  bash -c 'source "$1"; COMP_WORDS=(krevoimg-cli "$2" ""); COMP_CWORD=2; _krevoimg_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    complete "$completion" "$1"
}
check_values() {
  local option=$1 value offered_values
  shift
  offered_values=$(values_of "$option")
  for value in "$@"; do
    grep -qF -- "${value//-/\\-}" "$work/page.1" || missing+=("$option $value: not in krevoimg-cli(1)")
    grep -qx -- "$value" <<<"$offered_values" || missing+=("$option $value: not offered by the completion")
  done
}
choices=0
while read -r option list; do
  IFS='|' read -ra names <<<"$list"
  check_values "$option" "${names[@]}"
  choices=$((choices + 1))
done < <(sed -n 's/^ *\(-[a-z], \)\{0,1\}\(--[a-z-]*\) \([a-z][a-z-]*\(|[a-z][a-z-]*\)\{1,\}\)\( .*\)\{0,1\}$/\2 \3/p' "$work/help.txt")
((choices >= 2)) || fail "no option with named values found in the help"
read -ra targets <<<"$(sed -n '/^ *--target /{n;p}' "$work/help.txt" | tr ',' ' ' | sed 's/ or / /g')"
((${#targets[@]} >= 3)) || fail "no targets found after --target in the help"
check_values --target "${targets[@]}"

if ((${#missing[@]})); then
  printf '%s\n' "${missing[@]}" >&2
  fail "${#missing[@]} option(s) or value(s) of krevoimg-cli --help are not documented or completed"
fi
echo "krevoimg-cli(1) and the completion have the $(wc -w <<<"$options") options of --help"
