# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

set(WENDLE_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (address + undefined) or 'thread'")
option(WENDLE_WERROR "Treat compiler warnings as errors (CI turns it on)" OFF)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${WENDLE_WERROR})

# Warnings for our own code. Link this into every target we write.
add_library(wendle_warnings INTERFACE)
target_compile_options(wendle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)

# Sanitizer builds keep line tables only as debugging information: reports
# still name files and lines, and the build takes a fraction of the disk.
if(WENDLE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
elseif(WENDLE_SANITIZE STREQUAL "thread")
  # GCC 12's value-range pass miscompiles instrumented code: in the two-player
  # altar's update, "a player's bit changed" came out as "the bit was set", so
  # a player standing in the altar was handed a slot at every frame. The pass
  # stays off in thread-sanitizer builds (the release build compiles that
  # function as written).
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-tree-vrp)
  endif()
  add_link_options(-fsanitize=thread)
elseif(NOT WENDLE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "WENDLE_SANITIZE must be empty, 'address' or 'thread'")
endif()

# A module that a soft reset really unloads: no unique symbols pin it in memory.
function(wendle_module_flags target)
  target_compile_options(${target} PRIVATE -fno-gnu-unique -fvisibility=hidden -fvisibility-inlines-hidden)
endfunction()

# Every test and probe links the whole game, debugging information and all:
# the linker compresses those sections, which shrinks a test build by a third
# or more while debuggers and backtraces still read them.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:--compress-debug-sections=zlib" WENDLE_LINKER_COMPRESSES_DEBUG)
if(WENDLE_LINKER_COMPRESSES_DEBUG)
  add_link_options("LINKER:--compress-debug-sections=zlib")
endif()

# Hundreds of test executables each carry a copy of the whole game: with its
# debugging information a test build needs over ten gigabytes of disk. Tests
# and their probes are linked without it (their symbols stay, so backtraces
# still name functions); WENDLE_TEST_DEBUG_INFO keeps it for a debugging session.
# Their own sources are most of a test build's compiling: without debugging
# information, and at -O1 in the default build type (the game they drive keeps
# its -O2), they compile in under half the time. The censuses' and the
# chain's helper libraries are test sources too and take the same flags.
option(WENDLE_TEST_DEBUG_INFO "Keep debugging information in test executables and probes" OFF)
function(wendle_test_flags target)
  if(NOT WENDLE_TEST_DEBUG_INFO)
    target_link_options(${target} PRIVATE "LINKER:--strip-debug")
    target_compile_options(${target} PRIVATE -g0 $<$<CONFIG:RelWithDebInfo>:-O1>)
  endif()
endfunction()
