# shellcheck shell=bash
# The benchmark inputs, sourced by the run-*.sh scripts. Every file is made by
# code (make-photo.py through Pillow, tavistry-bench-picture row by row,
# tavistry-bench-heic tile by tile) and
# kept in the bench build tree, so that the large ones are made only once; a
# file is made again when its recipe or the code that makes it changes (by
# content, not by date: checking out a branch would otherwise remake them all).
# Usage: source bench/inputs.sh; path=$(bench_input NAME)

bench_inputs_dir=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}/inputs
bench_inputs_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# NAME: the maker's source file, then its command with OUT for the file.
declare -A bench_input_recipes=(
  # Four camera-sized photographs, quality 92, 4:2:0.
  [photo1.jpg]="make-photo.py OUT 1 6000 4000 92"
  [photo2.jpg]="make-photo.py OUT 2 6000 4000 92"
  [photo3.jpg]="make-photo.py OUT 3 6000 4000 92"
  [photo4.jpg]="make-photo.py OUT 4 6000 4000 92"
  # The mixed sheet: a portrait JPEG, an RGB PNG, a grayscale JPEG, a 16-bit PNG.
  [portrait.jpg]="make-photo.py OUT 5 4000 6000 92"
  [photo.png]="MakePicture.cpp png-rgb8 6000 4000 OUT 6"
  [gray.jpg]="make-photo.py OUT 7 6000 4000 92 gray"
  [photo16.png]="MakePicture.cpp png-rgb16 4000 2500 OUT 8"
  # A phone's 12-megapixel photograph (run-orientation.sh tags it to be turned).
  [phone.jpg]="make-photo.py OUT 12 4032 3024 92"
  # A camera-sized photograph tagged Display P3, as phones and cameras write it.
  [display-p3.jpg]="MakePicture.cpp jpeg-display-p3 6000 4000 OUT 13"
  # Pictures far larger than a camera's.
  # A 20000 x 20000 photograph of fine grain (0.2 levels), some 130 MB; the
  # same with a camera's grain (10 levels), which leaves zlib little to
  # compress: some 815 MB, for memory that must not grow with the file.
  [huge.png]="MakePicture.cpp png-rgb8 20000 20000 OUT 9 -1 2"
  [huge-grainy.png]="MakePicture.cpp png-rgb8 20000 20000 OUT 9"
  [huge-gray.png]="MakePicture.cpp png-gray8 40000 40000 OUT 10"
  [black.png]="MakePicture.cpp png-black 30000 30000 OUT"
  [progressive.jpg]="MakePicture.cpp jpeg-progressive-444 17000 11336 OUT 11"
  # A phone's 12-megapixel photograph as a web shop keeps it: lossy WebP.
  [phone.webp]="MakePicture.cpp webp-lossy 4032 3024 OUT 13"
  # A phone's 12-megapixel photograph as it stores it: HEIC, a grid of 512 x 512 HEVC tiles.
  [phone.heic]="MakeHeic.cpp 4032 3024 OUT 14"
)

# The programs that make the inputs, by their source file.
declare -A bench_input_makers=([MakePicture.cpp]=tavistry-bench-picture [MakeHeic.cpp]=tavistry-bench-heic)

bench_input() {
  local name=$1 recipe maker path stamp
  recipe=${bench_input_recipes[$name]:?no benchmark input called $name}
  maker=${recipe%% *}
  path="$bench_inputs_dir/$name"
  stamp="$(sha256sum <"$bench_inputs_here/$maker" | cut -d' ' -f1) $recipe"
  if [[ ! -s "$path" || "$(cat "$path.recipe" 2>/dev/null)" != "$stamp" ]]; then
    mkdir -p "$bench_inputs_dir"
    echo "Making $path ..." >&2
    local command=${recipe#* }
    command=${command/OUT/$path.part}
    if [[ $maker == make-photo.py ]]; then
      # shellcheck disable=SC2086 # the recipe is a list of words
      /usr/bin/python3 "$bench_inputs_here/make-photo.py" $command
    else
      # shellcheck disable=SC2086
      "$TAVISTRY_BENCH_BUILD/bench/${bench_input_makers[$maker]}" $command
    fi
    mv "$path.part" "$path"
    echo "$stamp" >"$path.recipe"
  fi
  echo "$path"
}
