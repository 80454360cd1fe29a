add_library(zenta_warnings INTERFACE)
target_compile_options(zenta_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wno-unused-parameter)
