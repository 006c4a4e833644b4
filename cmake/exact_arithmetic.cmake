# The arithmetic, checked at configure time rather than deep in the build or by a wrong digit:
# cmake/exact_arithmetic.cpp is built with the compiler, the flags (CMAKE_CXX_FLAGS and the build
# type's) and the extended type this build uses, which stops here with the compiler's message
# where the type cannot be built or arithmetic/extended.h refuses a flag; natively it is run too, to
# see that a two-sum's rounding error survives the flags where no macro tells of reassociation
# (Clang's -fassociative-math). A cross build only compiles it, needing no emulator.

# The options every user of the arithmetic's headers gets (a PUBLIC property of its library).
set(newton_roots_arithmetic_options -ffp-contract=off)

set(probe_definitions ${newton_roots_arithmetic_options})
if(NEWTON_ROOTS_SOFT_EXTENDED OR NEWTON_ROOTS_SOFT_EXTENDED_HALVES)
  list(APPEND probe_definitions -DNEWTON_ROOTS_SOFT_EXTENDED)
endif()
if(NEWTON_ROOTS_SOFT_EXTENDED_HALVES)
  list(APPEND probe_definitions -DNEWTON_ROOTS_SOFT_EXTENDED_HALVES)
endif()
set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
set(probe_options
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/exact_arithmetic.cpp ${PROJECT_SOURCE_DIR}/arithmetic/soft_extended.cpp
  NO_CACHE
  CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}"
  COMPILE_DEFINITIONS ${probe_definitions}
  CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
# NO_CACHE: checked afresh at every configure, since the flags may have changed.
set(probe_run "")
if(CMAKE_CROSSCOMPILING)
  try_compile(newton_roots_arithmetic_builds ${probe_options} OUTPUT_VARIABLE probe_build)
else()
  try_run(newton_roots_arithmetic_run newton_roots_arithmetic_builds ${probe_options}
    COMPILE_OUTPUT_VARIABLE probe_build RUN_OUTPUT_VARIABLE probe_run)
endif()
if(NOT newton_roots_arithmetic_builds)
  string(REGEX MATCHALL "[^\n]*error:[^\n]*" probe_errors "${probe_build}")
  list(JOIN probe_errors "\n" probe_errors)
  if(NOT probe_errors)
    set(probe_errors "${probe_build}")
  endif()
  message(FATAL_ERROR "The extended type cannot be built with this compiler and these flags:\n${probe_errors}")
endif()
if(NOT CMAKE_CROSSCOMPILING AND NOT newton_roots_arithmetic_run EQUAL 0)
  message(FATAL_ERROR "The arithmetic is not exact with these flags (CMAKE_CXX_FLAGS: '${CMAKE_CXX_FLAGS}'): ${probe_run}")
endif()
