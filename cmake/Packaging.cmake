# `cpack` in the build folder makes a Debian package of what `cmake --install`
# installs. Its library dependencies come from the binaries themselves
# (dpkg-shlibdeps); the ones no binary links are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavistry)
set(CPACK_PACKAGE_VENDOR "Tavistry developers")
set(CPACK_PACKAGE_CONTACT "Tavistry developers <tavistry@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stack up to four photographs into one JPEG listing picture")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavistry fits up to four photographs (JPEG, PNG, BMP, WebP, HEIC/HEIF or AVIF) into a square box each, stacks them on white with a margin between them and encodes the result as one baseline JPEG. Its window previews the JPEG as encoded, with its size, and saves it; tavistry-sheet does the same from a shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TAVISTRY_BUILD_UI)
  # Qt loads its platform plugins at run time, so no binary names them; the
  # window's font names IPAPGothic for its Japanese texts.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
  # Qt's own dialogs in Japanese, and the native Wayland platform.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
endif()

include(CPack)
