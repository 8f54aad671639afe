# shellcheck shell=bash disable=SC2154,SC2016
# The window for Windows: tavistry.exe built against the Qt of the "qt" step,
# staged with everything it needs in one folder, packed as a portable zip and
# as an installer made by NSIS (dist/windows/tavistry.nsi).
#
# Sourced by scripts/build-windows, whose helpers and settings it uses:
# resolve_deps, built, is_optional, needed_dlls, source_folder, step_packages,
# host_packages, libraries, versions, prefix, root, cache, target, jobs,
# toolchain, log, die; and build_qt from
# scripts/windows/qt-recipe.sh.
#
# The staged folder (and the zip) holds:
#   tavistry.exe, the DLLs it needs (Qt's, the libraries', the compiler's),
#   qt.conf, plugins/ (the windows platform and the Windows style),
#   translations/ (Qt's Japanese and English texts),
#   bin/tavistry-sheet.exe with the DLLs it needs: the folder the installer
#   puts on the PATH on request, which so holds no Qt,
#   README.md, licences/.

window_build=${TAVISTRY_WINDOWS_WINDOW_BUILD_DIR:-$root/build-windows-window}
window_name=tavistry-windows-x86_64

# What the window's smoke tests need besides the cross build: a virtual
# display, a window manager, a hand on the keys, screenshots, the test
# pictures' painter, a Japanese font and locale data; NSIS for the installer.
window_host_packages=(xvfb openbox xdotool imagemagick python3-pil fonts-ipafont-gothic fonts-dejavu-core
  locales nsis)

# What of Qt's plugins the window loads: the windows platform and the
# style that draws Windows' own controls.
window_qt_plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)

# Qt built, or built now (an hour the first time).
qt_prefix_built() {
  [[ -f $cache/qt/.built ]] || build_qt
  qt_prefix=$(readlink -f "$cache/qt")
}

build_window() {
  host_packages+=("${window_host_packages[@]}")
  step_packages
  [[ -n $prefix ]] || resolve_deps
  local library
  for library in "${libraries[@]}"; do
    built "$library" || is_optional "$library" ||
      die "$library is not built yet: run scripts/build-windows deps"
  done
  qt_prefix_built
  # Qt's toolchain file finds Qt in its folder and loads Tavistry's own.
  cmake -S "$root" -B "$window_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DTAVISTRY_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVISTRY_BUILD_UI=ON -DTAVISTRY_BUILD_TESTS=ON -DTAVISTRY_BUILD_BENCH=OFF \
    -DTAVISTRY_WERROR="${TAVISTRY_WERROR:-OFF}"
  cmake --build "$window_build" --parallel "$jobs" --target tavistry tavistry-sheet
  stage_window
}

# The window's tests that apply on Windows, under Wine (the core's and the
# command line's are the "test" step's): the windows on Qt's offscreen
# platform, the lock and coming forward, the instance channel's requests,
# drops. Every test program of the window carries the label "window".
window_tests=(app_tests components_tests ui_shared_tests ui_dialogs_tests ui_previewwindow_tests
  ui_mainwindow_tests ui_scaled_tests ui_language_tests)

test_window() {
  [[ -f $window_build/build.ninja ]] || die "the window is not built yet: run scripts/build-windows window"
  cmake --build "$window_build" --parallel "$jobs" --target "${window_tests[@]}"
  (cd "$window_build" && ctest --output-on-failure --parallel "$jobs" --timeout 300 \
    --repeat after-timeout:2 -L '^window$')
}

# Copies program and the DLLs it needs, stripped, into folder.
stage_program() {
  local program=$1 folder=$2 dll
  mkdir -p "$folder"
  cp "$program" "$folder/"
  "$target-strip" "$folder/$(basename "$program")"
  # Qt's DLLs are found in Qt's folder; the libraries' in theirs.
  for dll in $({ needed_dlls "$program"; prefix=$qt_prefix needed_dlls "$program"; } | sort -u); do
    [[ -f $folder/$(basename "$dll") ]] && continue
    cp "$dll" "$folder/"
    "$target-strip" "$folder/$(basename "$dll")"
  done
}

stage_window() {
  local stage=$window_build/dist/$window_name plugin dll
  rm -rf "$stage"
  stage_program "$window_build/src/app/tavistry.exe" "$stage"
  for plugin in "${window_qt_plugins[@]}"; do
    mkdir -p "$stage/plugins/$(dirname "$plugin")"
    cp "$qt_prefix/plugins/$plugin" "$stage/plugins/$plugin"
    "$target-strip" "$stage/plugins/$plugin"
    # A plugin's own DLLs beside the program (Qt's are there already).
    for dll in $(prefix=$qt_prefix needed_dlls "$qt_prefix/plugins/$plugin"); do
      [[ -f $stage/$(basename "$dll") ]] || cp "$dll" "$stage/"
    done
  done
  mkdir -p "$stage/translations"
  cp "$qt_prefix"/translations/qtbase_{ja,en}.qm "$stage/translations/"
  # Qt's folders are the program's own: plugins and translations beside it.
  printf '[Paths]\nPrefix = .\n' >"$stage/qt.conf"
  stage_program "$window_build/src/cli/tavistry-sheet.exe" "$stage/bin"
  cp "$root/README.md" "$stage/README.md"
  stage_licences "$stage/licences"
  log "the window staged in $stage"
}

stage_licences() {
  local folder=$1 library copyright
  mkdir -p "$folder"
  for library in "${libraries[@]}"; do
    [[ $library == googletest || -e $prefix/.built/$library.failed ]] && continue
    copyright=$(source_folder "$library" "${versions[$library]}")/debian/copyright
    [[ -f $copyright ]] && cp "$copyright" "$folder/$library.txt"
  done
  copyright=$(source_folder qt6-base "$(installed_version qt6-base-dev-tools)")/debian/copyright
  [[ -f $copyright ]] && cp "$copyright" "$folder/qt6-base.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/gcc-runtime.txt" 2>/dev/null || true
  cp /usr/share/doc/mingw-w64-common/copyright "$folder/mingw-w64.txt" 2>/dev/null || true
}

# The portable zip: the staged folder as it is.
zip_window() {
  (cd "$window_build/dist" && rm -f "$window_name.zip" && zip -qr "$window_name.zip" "$window_name")
  log "$window_build/dist/$window_name.zip"
}

# The lists the installer script includes: every staged file, to install and
# to remove one by one, and the picture types offered "Open with".
write_installer_lists() {
  local stage=$1 lists=$2 file folder windows_name
  mkdir -p "$lists"
  {
    echo '!macro InstallFiles'
    while IFS= read -r folder; do
      windows_name=${folder#.}
      echo "  SetOutPath \"\$INSTDIR${windows_name//\//\\}\""
      while IFS= read -r file; do
        echo "  File \"${stage}${windows_name}/${file}\""
      done < <(find "$stage/$folder" -maxdepth 1 -type f -printf '%f\n' | sort)
    done < <(cd "$stage" && find . -type d | sort)
    echo '  SetOutPath "$INSTDIR"'
    echo '!macroend'
    echo '!macro UninstallFiles'
    while IFS= read -r file; do
      file=${file#./}
      echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
    done < <(cd "$stage" && find . -type f | sort)
    # The deepest folders first; each goes only when empty.
    while IFS= read -r folder; do
      folder=${folder#./}
      echo "  RMDir \"\$INSTDIR\\${folder//\//\\}\""
    done < <(cd "$stage" && find . -mindepth 1 -type d | sort -r)
    echo '!macroend'
  } >"$lists/files.nsh"
  {
    echo '!macro ForEachPictureExtension MACRO'
    local extension
    for extension in $(picture_extensions); do
      echo "  !insertmacro \${MACRO} \".$extension\""
    done
    echo '!macroend'
  } >"$lists/extensions.nsh"
}

# The extensions of the picture types this build decodes: those of the
# formats with pixels in src/imaging/decode/PictureFormats.cpp, AVIF only when
# its decoder was built.
picture_extensions() {
  local extensions=(jpg jpeg png bmp webp heic heif hif)
  [[ -f $prefix/.built/dav1d ]] && extensions+=(avif)
  echo "${extensions[@]}"
}

build_installer() {
  local stage=$window_build/dist/$window_name lists=$window_build/dist/installer
  [[ -f $stage/tavistry.exe ]] || die "the window is not staged yet: run scripts/build-windows window"
  host_packages+=("${window_host_packages[@]}")
  step_packages
  rm -rf "$lists"
  write_installer_lists "$stage" "$lists"
  cp "$window_build/dist/windows/tavistry.ico" "$lists/tavistry.ico"
  local version
  version=$(sed -n 's/^project(Tavistry VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" \
    -DOUTFILE="$window_build/dist/tavistry-$version-setup.exe" "$root/dist/windows/tavistry.nsi"
  log "$window_build/dist/tavistry-$version-setup.exe"
}
