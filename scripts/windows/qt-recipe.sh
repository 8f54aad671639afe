# shellcheck shell=bash disable=SC2154
# Qt 6's base for Windows x86-64, for the window (tavistry.exe): built from
# Debian's qt6-base source with mingw-w64, using the host's Qt tools of the same
# version (moc, rcc, uic), into the cache beside the other libraries.
#
# Sourced by scripts/build-windows (its "qt" step), whose helpers and settings
# it uses: log, die, fetch_source, step_packages, host_packages, quietly,
# cache, target, jobs.
#
# The build costs about an hour of processor time, so it is kept: its folder
# is named by a key over the compiler, the Qt source's Debian version, the
# translations' version and this recipe (the configure line with it). An
# interrupted build goes on where Ninja stopped when run again with the same
# key; a finished one is found and takes seconds.
#
# What it holds: Core, Gui, Widgets, Network (the single-instance channel),
# Test (the window's tests), the windows and offscreen platform plugins, the
# styles and image format plugins, and Qt's own Japanese and English texts
# (translations/qtbase_{ja,en}.qm). tavistry.exe is built against it with
#   cmake -DCMAKE_TOOLCHAIN_FILE=QT/lib/cmake/Qt6/qt.toolchain.cmake
#         -DQT_CHAINLOAD_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# (QT being "$cache/qt", a link to the newest build).

# The host's Qt tools and their CMake files must be the very version the
# Windows build is made from; Qt's own texts come compiled in Debian's
# translations package (.qm files are the same on every system).
qt_host_packages=(qt6-base-dev qt6-base-dev-tools qt6-translations-l10n perl)

# Debian's source leaves out the Wacom tablet header (src/3rdparty/wintab),
# so tablet events are off; what the window does not use is left out to save
# build time (Direct2D alone is four minutes). Qt's Gui builds its DirectWrite 3
# font database only beside Direct2D, while the windows plugin links it
# whenever DirectWrite 3 is on: so that goes too (the plugin keeps its usual
# font database).
qt_configure_options=(
  -release -shared -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-pkg-config -no-zstd
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -qt-doubleconversion
  -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3
  -no-feature-sql -no-feature-xml -no-feature-printsupport -no-feature-concurrent
  -no-feature-vulkan -no-feature-androiddeployqt
)

# Qt's catalogues the window loads (WindowLanguage): its widgets' own texts.
qt_catalogues=(qtbase_ja.qm qtbase_en.qm)

installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }

# The toolchain Qt is configured with, kept in Qt's folder: Qt's
# qt.toolchain.cmake loads it again for every program built with this Qt,
# unless the program names its own (QT_CHAINLOAD_TOOLCHAIN_FILE).
write_qt_toolchain() {
  cat >"$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER $target-gcc-posix)
set(CMAKE_CXX_COMPILER $target-g++-posix)
set(CMAKE_RC_COMPILER $target-windres)
set(CMAKE_AR $target-ar CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB $target-ranlib CACHE FILEPATH "Ranlib")
set(CMAKE_FIND_ROOT_PATH /usr/$target)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Runs in the build folder, with $src, $qt_prefix and $qt_toolchain set.
# Configuring is done once per folder, so a second run only resumes Ninja.
# Every compiler and linker runs in the build's process group, so pausing
# that group (kill -STOP -PGID, as a benchmark on the same machine may)
# pauses them too, and resuming it goes on where they were.
recipe_qt() {
  if [[ ! -f .configured ]]; then
    "${quietly[@]}" "$src/configure" -prefix "$qt_prefix" "${qt_configure_options[@]}" \
      -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
      -DCMAKE_C_COMPILER_LAUNCHER="$qt_job_launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$qt_job_launcher" \
      -DCMAKE_C_LINKER_LAUNCHER="$qt_job_launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$qt_job_launcher"
    touch .configured
  fi
  "${quietly[@]}" cmake --build . --parallel "$jobs"
  cmake --install .
  mkdir -p "$qt_prefix/translations"
  local catalogue
  for catalogue in "${qt_catalogues[@]}"; do
    cp "/usr/share/qt6/translations/$catalogue" "$qt_prefix/translations/"
  done
}

qt_key() {
  {
    "$target-g++-posix" --version | head -n 1
    echo "qt6-base $1"
    echo "qt6-translations-l10n $(installed_version qt6-translations-l10n)"
    declare -f write_qt_toolchain recipe_qt
    declare -p qt_configure_options qt_catalogues
  } | sha256sum | cut -c1-16
}

# Whether the Qt of this recipe and of the installed host tools is built.
qt_is_built() {
  local version key
  version=$(installed_version qt6-base-dev-tools)
  [[ -n $version ]] || return 1
  key=$(qt_key "$version")
  [[ -f $cache/qt-$key/.built && $(head -n 1 "$cache/qt-$key/.built") == "$key" ]]
}

build_qt() {
  host_packages+=("${qt_host_packages[@]}")
  step_packages
  local version
  version=$(installed_version qt6-base-dev-tools)
  [[ -n $version ]] || die "qt6-base-dev-tools is not installed"
  fetch_source qt6-base "$version" ||
    die "Debian's qt6-base $version (the host tools' version) cannot be fetched; see $cache/downloads"

  local key
  key=$(qt_key "$version")
  qt_prefix=$cache/qt-$key
  if [[ -f $qt_prefix/.built && $(head -n 1 "$qt_prefix/.built") == "$key" ]]; then
    ln -sfn "$qt_prefix" "$cache/qt"
    log "Qt $version already built in $qt_prefix"
    return 0
  fi

  local work=$cache/work/qt-$key started=$SECONDS status
  # The launcher is kept in the build folder, which a resumed build uses.
  mkdir -p "$work"
  cp "$root/scripts/windows/in-build-group" "$work/"
  qt_job_launcher=$work/in-build-group
  TAVISTRY_BUILD_PGID=$(ps -o pgid= -p $$ | tr -d ' ')
  export TAVISTRY_BUILD_PGID
  # The build folders of other keys are left-overs of recipes no longer used.
  find "$cache/work" -maxdepth 1 -name 'qt-*' ! -name "qt-$key*" -exec rm -rf {} + 2>/dev/null || true
  mkdir -p "$work" "$qt_prefix"
  qt_toolchain=$qt_prefix/mingw-w64-toolchain.cmake
  write_qt_toolchain "$qt_toolchain"
  src=$(source_folder qt6-base "$version")
  log "qt6-base $version into $qt_prefix (log: $work.log)"
  set +e
  (set -ex && cd "$work" && recipe_qt) >>"$work.log" 2>&1
  status=$?
  set -e
  if [[ $status -ne 0 ]]; then
    tail -n 30 "$work.log" >&2
    die "Qt failed to build; the whole log: $work.log (run again to go on from there)"
  fi
  printf '%s\nqt6-base %s built in %s s\n' "$key" "$version" "$((SECONDS - started))" \
    >"$qt_prefix/.built"
  rm -rf "$work"
  ln -sfn "$qt_prefix" "$cache/qt"
  log "Qt in $qt_prefix"
}
