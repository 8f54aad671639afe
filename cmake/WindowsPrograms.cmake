# What every program of a Windows build shares: the manifest (a UTF-8 process
# code page, long paths), the C runtime opening files and the standard streams
# in binary mode (mingw-w64's binmode.o), and the header that spells POSIX's
# open() flags for Windows' C runtime.
set(_windows ${CMAKE_CURRENT_LIST_DIR}/windows)
set(_manifest_object ${CMAKE_BINARY_DIR}/tavistry-manifest.res.o)
execute_process(
  COMMAND ${CMAKE_RC_COMPILER} -I ${_windows} -O coff -o ${_manifest_object}
    ${_windows}/tavistry-manifest.rc
  RESULT_VARIABLE _manifest_result)
if(NOT _manifest_result EQUAL 0)
  message(FATAL_ERROR "windres could not compile ${_windows}/tavistry-manifest.rc")
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=binmode.o
  OUTPUT_VARIABLE _binmode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${_binmode}" OR NOT EXISTS "${_binmode}")
  message(FATAL_ERROR "mingw-w64's binmode.o not found")
endif()
add_link_options(${_manifest_object} ${_binmode})
add_compile_options(-include ${_windows}/PosixOpenFlags.h)
