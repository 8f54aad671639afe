#!/usr/bin/env bash
# The bash completion of tavistry-sheet, as a shell completes words with it:
# options after "-", a value's choices after its option, and otherwise folders
# and pictures by their extension, in any case.
# Usage: check-completion.sh COMPLETION-SCRIPT
set -u
source "$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir photos
touch front.jpg BACK.JPEG side.png tag.bmp notes.txt anim.gif noextension
touch photos/shop.WEBP photos/notes.txt

failures=0
# Completes the words given (the last one being completed) and compares the
# replies, sorted and joined by spaces, with the expected text.
expect() {
  local expected=$1
  shift
  COMP_WORDS=(tavistry-sheet "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tavistry_sheet
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  if [[ $got != "$expected" ]]; then
    echo "tavistry-sheet $*<TAB>: got '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

expect '--files-from --force --format' --f
expect '--files-from' --fi
expect '--no-clobber --no-color-convert --no-rotate --null' --n
expect 'jpeg png' --format ''
expect 'png' -o x.jpg --format p
expect '' -q ''
expect 'BACK.JPEG front.jpg photos side.png tag.bmp' -o out.jpg ''
expect 'anim.gif' -o an
expect 'noextension notes.txt' --files-from no
expect 'front.jpg' fr
expect 'photos/shop.WEBP' photos/
expect '' no
exit $((failures > 0))
