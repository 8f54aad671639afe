# tavistry_add_library(NAME SOURCES file... [PUBLIC target...] [PRIVATE target...]
#                      [EXACT_FLOATING_POINT] [INTERNAL_HEADERS])
#
# One static library of the project's own code: its sources, what it links
# (PUBLIC: what its headers expose; PRIVATE: what only its sources use), and
# the settings every such library shares: headers included from src/ as
# "folder/Header.h" and the project's warnings. EXACT_FLOATING_POINT compiles
# every file without contracting a*b + c into one rounding (never fast-math),
# for code whose floating-point results are defined to the bit.
# INTERNAL_HEADERS: the headers in the folder's internal/ are the library's
# own. Its sources (and its tests: tavistry_add_test INTERNALS_OF) include them
# by bare name ("Header.h") from there; no other target has that folder on its
# include path, and tests/InternalHeaders.cmake fails the build's tests when
# any file names one by its path.
function(tavistry_add_library name)
  cmake_parse_arguments(ARG "EXACT_FLOATING_POINT;INTERNAL_HEADERS" "" "SOURCES;PUBLIC;PRIVATE"
    ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tavistry_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} tavistry_warnings)
  if(ARG_INTERNAL_HEADERS)
    set(internal ${CMAKE_CURRENT_SOURCE_DIR}/internal)
    target_include_directories(${name} PRIVATE ${internal})
    set_target_properties(${name} PROPERTIES TAVISTRY_INTERNAL_HEADERS ${internal})
  endif()
  if(ARG_EXACT_FLOATING_POINT)
    target_compile_options(${name} PRIVATE -ffp-contract=off)
  endif()
endfunction()
