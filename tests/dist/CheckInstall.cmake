# Installs the build into a fresh staging folder and checks what arrived: the
# exact list of files, icons of the sizes their folders name, a desktop entry
# that validates, names the installed icon, the window's class and the picture
# types and passes file names on, a desktop program that sets the desktop file
# name the entry is installed under, and metainfo screenshots that are the
# README's pictures.
# Run by ctest as cmake -D... -P CheckInstall.cmake (see CMakeLists.txt).

function(fail message)
  message(FATAL_ERROR "install check: ${message}")
endfunction()

# The width and height of a PNG file, from its IHDR chunk (bytes 16 to 23).
function(png_size path out_width out_height)
  file(READ ${path} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 width_hex)
  string(SUBSTRING ${header} 8 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  set(${out_width} ${width} PARENT_SCOPE)
  set(${out_height} ${height} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  fail("cmake --install failed (${result})")
endif()

set(expected ${BINDIR}/tavistry-sheet ${MANDIR}/man1/tavistry-sheet.1.gz
             ${DATADIR}/doc/tavistry/copyright
             ${DATADIR}/bash-completion/completions/tavistry-sheet)
if(WITH_UI)
  list(APPEND expected
       ${BINDIR}/tavistry
       ${MANDIR}/man1/tavistry.1.gz
       ${DATADIR}/applications/${APP_ID}.desktop
       ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
  foreach(side IN LISTS ICON_SIDES)
    list(APPEND expected ${DATADIR}/icons/hicolor/${side}x${side}/apps/${APP_ID}.png)
  endforeach()
endif()
file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  fail("installed files differ.\n  installed: ${installed}\n  expected:  ${expected}")
endif()

if(NOT WITH_UI)
  return()
endif()

foreach(side IN LISTS ICON_SIDES)
  png_size(${STAGE}/${DATADIR}/icons/hicolor/${side}x${side}/apps/${APP_ID}.png width height)
  if(NOT width EQUAL side OR NOT height EQUAL side)
    fail("the ${side}x${side} icon is ${width}x${height}")
  endif()
endforeach()

set(desktop_entry ${STAGE}/${DATADIR}/applications/${APP_ID}.desktop)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop_entry} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("the installed desktop entry does not validate")
endif()
file(STRINGS ${desktop_entry} icon_lines REGEX "^Icon=")
if(NOT icon_lines STREQUAL "Icon=${APP_ID}")
  fail("the desktop entry names the icon '${icon_lines}', not ${APP_ID}")
endif()

# The entry's line key=value, exactly as written.
function(expect_entry_line file key value)
  file(STRINGS ${file} lines REGEX "^${key}=")
  if(NOT lines STREQUAL "${key}=${value}")
    fail("the desktop entry has '${lines}', not ${key}=${value}")
  endif()
endfunction()
expect_entry_line(${desktop_entry} StartupWMClass "${WINDOW_CLASS}")
expect_entry_line(${desktop_entry} Exec "tavistry %F")
list(JOIN MIME_TYPES "\\;" mime_line)
expect_entry_line(${desktop_entry} MimeType "${mime_line}\\;")

# Each screenshot is one of the README's pictures, published under the homepage.
file(READ ${STAGE}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml metainfo)
string(REGEX MATCHALL "<image>[^<]*</image>" images "${metainfo}")
if(NOT images)
  fail("the metainfo shows no screenshot")
endif()
file(READ ${SOURCE}/README.md readme)
foreach(image IN LISTS images)
  string(REGEX REPLACE "^<image>${HOMEPAGE}/(.*)</image>$" "\\1" picture "${image}")
  if(picture STREQUAL image OR NOT EXISTS ${SOURCE}/${picture})
    fail("the screenshot ${image} is no picture of the source tree under ${HOMEPAGE}")
  endif()
  string(FIND "${readme}" "](${picture})" in_readme)
  if(in_readme EQUAL -1)
    fail("the screenshot ${picture} is not shown in README.md")
  endif()
endforeach()

# Wayland shells match a window to its desktop entry by the desktop file name.
file(STRINGS ${STAGE}/${BINDIR}/tavistry id_strings REGEX "${APP_ID}")
if(NOT id_strings)
  fail("tavistry does not set the desktop file name ${APP_ID}")
endif()
