# Fails when a file includes a header internal to a library it is not part of.
# A library's internal headers sit in the internal/ folder of its source folder
# (src/imaging/jpeg/internal/JpegDecompressor.h) and are included by bare name
# ("JpegDecompressor.h") from the library's private include directory, which
# only the library and its own tests (tests/imaging/jpeg) have. The single
# include root src/ would still let anyone name such a header by its path;
# this check refuses that, and refuses a bare name of another library's
# internal header outside that library and its tests.
# Usage: cmake -DSOURCE_ROOT=<checkout> -P InternalHeaders.cmake
cmake_minimum_required(VERSION 3.20)

file(GLOB_RECURSE internal_headers RELATIVE ${SOURCE_ROOT}/src ${SOURCE_ROOT}/src/*.h)
list(FILTER internal_headers INCLUDE REGEX "/internal/[^/]+$")
set(internal_names)
foreach(header IN LISTS internal_headers)
  get_filename_component(name ${header} NAME)
  string(REGEX REPLACE "/internal/[^/]+$" "" owner ${header})
  list(APPEND internal_names ${name})
  list(APPEND "owners_of_${name}" ${owner})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT}
  ${SOURCE_ROOT}/src/*.h ${SOURCE_ROOT}/src/*.cpp ${SOURCE_ROOT}/tests/*.h ${SOURCE_ROOT}/tests/*.cpp
  ${SOURCE_ROOT}/fuzz/*.h ${SOURCE_ROOT}/fuzz/*.cpp ${SOURCE_ROOT}/bench/*.h
  ${SOURCE_ROOT}/bench/*.cpp ${SOURCE_ROOT}/dist/*.h ${SOURCE_ROOT}/dist/*.cpp)

set(violations)
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(folder ${source} DIRECTORY)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(included MATCHES "(^|/)internal/")
      list(APPEND violations "${source}: \"${included}\" names an internal header by its path")
      continue()
    endif()
    if(included MATCHES "/" OR NOT included IN_LIST internal_names)
      continue()
    endif()
    if(EXISTS ${SOURCE_ROOT}/${folder}/${included})
      continue()  # a header of the includer's own folder that has the same name
    endif()
    set(allowed FALSE)
    foreach(owner IN LISTS "owners_of_${included}")
      if(source MATCHES "^(src|tests)/${owner}/")
        set(allowed TRUE)
      endif()
    endforeach()
    if(NOT allowed)
      list(APPEND violations
        "${source}: \"${included}\" is internal to ${owners_of_${included}}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "Internal headers included from outside their library:\n  ${listed}")
endif()
list(LENGTH internal_headers header_count)
list(LENGTH sources source_count)
message(STATUS "${source_count} files include no internal header of another library "
  "(${header_count} internal headers)")
