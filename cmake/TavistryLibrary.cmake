# tavistry_add_library(NAME SOURCES file... [PUBLIC target...] [PRIVATE target...]
#                      [EXACT_FLOATING_POINT])
#
# One static library of the project's own code: its sources, what it links
# (PUBLIC: what its headers expose; PRIVATE: what only its sources use), and
# the settings every such library shares: headers included from src/ as
# "folder/Header.h" and the project's warnings. EXACT_FLOATING_POINT compiles
# every file without contracting a*b + c into one rounding (never fast-math),
# for code whose floating-point results are defined to the bit.
function(tavistry_add_library name)
  cmake_parse_arguments(ARG "EXACT_FLOATING_POINT" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tavistry_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} tavistry_warnings)
  if(ARG_EXACT_FLOATING_POINT)
    target_compile_options(${name} PRIVATE -ffp-contract=off)
  endif()
endfunction()
