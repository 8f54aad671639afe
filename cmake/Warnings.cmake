# Warning flags for the project's own targets (not for generated or third-party code).
add_library(tavistry_warnings INTERFACE)
target_compile_options(tavistry_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-qual -Wformat=2
  -Wimplicit-fallthrough -Wmissing-declarations)
if(TAVISTRY_WERROR)
  target_compile_options(tavistry_warnings INTERFACE -Werror)
endif()
