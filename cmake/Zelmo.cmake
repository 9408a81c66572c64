# Shared helpers for the project's targets.

# Warnings for our own code only; -Winvalid-pch tells when a precompiled header is not used.
function(zelmo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZELMO_PCH)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# The default GNU linker spends most of a clean build's link time on the ~80 executables
# (tests, tools, benchmarks) with their debug information; lld links the largest test in
# 8 s instead of 43 s, gold in 17 s. -DZELMO_LINKER=default keeps the system's linker.
set(ZELMO_LINKER "auto" CACHE STRING "Linker: auto (lld, else gold, else default), lld, gold or default")
function(zelmo_fast_linker)
  set(linker ${ZELMO_LINKER})
  if(linker STREQUAL "auto")
    set(linker default)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      find_program(ZELMO_LD_LLD ld.lld)
      find_program(ZELMO_LD_GOLD ld.gold)
      if(ZELMO_LD_LLD)
        set(linker lld)
      elseif(ZELMO_LD_GOLD)
        set(linker gold)
      endif()
    endif()
  endif()
  if(NOT linker STREQUAL "default")
    add_link_options(-fuse-ld=${linker})
  endif()
  message(STATUS "Linker: ${linker}")
endfunction()

# Qt's code generators run through cmake/same-output, so that a fresh clone generates the
# very sources the compiler cache has seen: qmlcachegen's output changed from run to run and
# rcc's with every checkout, and each of those units (one per QML file) was compiled again
# on every clean build.
function(zelmo_same_generated_sources)
  if(CMAKE_HOST_UNIX)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${PROJECT_SOURCE_DIR}/cmake/same-output")
  endif()
endfunction()

# moc reads every header a class's header includes, for the macros it may define. Given
# the compiler's own include folders as well, it also reads the whole C++ standard library
# behind Qt, QCoro and nlohmann::json: 0.4-1 s a header, and the screens' library's 48
# headers were the longest step of a warm build, one that every test's compile waits for.
# Without those folders moc skips the standard headers it cannot find and writes the very
# same output (checked header by header), four times as fast. AUTOMOC gives moc those
# folders itself, so the library targets run moc through a small script that leaves them out.
set(zelmo_moc_skipped ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
if(zelmo_moc_skipped AND TARGET Qt6::moc AND CMAKE_HOST_UNIX)
  list(TRANSFORM zelmo_moc_skipped PREPEND "-I")
  list(JOIN zelmo_moc_skipped "|" ZELMO_MOC_SKIPPED)
  get_target_property(ZELMO_MOC_REAL Qt6::moc LOCATION)
  set(ZELMO_MOC ${CMAKE_BINARY_DIR}/zelmo-moc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc.in ${ZELMO_MOC} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# AUTOMOC for the target, through the script above where there is one.
function(zelmo_automoc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  if(ZELMO_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${ZELMO_MOC})
  endif()
endfunction()

# Debug builds make the libraries below the screens (core to workflow, the sandbox's)
# shared: each of the ~70 executables (tests, tools, benchmarks) then links a few small
# objects against them instead of copying and relocating their debug information again,
# and with a warm compiler cache those links were half of the build. Release builds (the
# product, the benchmarks) stay static. The compile lines are the same either way, so the
# compiler cache serves both. -DZELMO_SHARED_LIBS=ON/OFF overrides.
set(ZELMO_SHARED_LIBS "auto" CACHE STRING "Shared internal libraries: auto (in Debug builds), ON or OFF")

# The type of an internal library: SHARED or STATIC (see ZELMO_SHARED_LIBS).
function(zelmo_library_type out)
  set(shared ${ZELMO_SHARED_LIBS})
  if(shared STREQUAL "auto")
    set(shared OFF)
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
      set(shared ON)
    endif()
  endif()
  if(shared)
    set(${out} SHARED PARENT_SCOPE)
  else()
    set(${out} STATIC PARENT_SCOPE)
  endif()
endfunction()

# Adds the internal library `name` of `type` (SHARED or STATIC). A shared one compiles its
# units exactly as a static one, so that both share the compiler cache's entries: no export
# macro (nothing here marks symbols), and no second -fPIC in front of the flags (every unit
# that links Qt gets -fPIC from Qt's own compile options already).
function(zelmo_add_internal_library name type)
  add_library(${name} ${type} ${ARGN})
  if(type STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "" POSITION_INDEPENDENT_CODE OFF)
  endif()
endfunction()

# One library per source folder: every .cpp/.h below the folder is part of it, so adding
# a file needs no CMake edit. Headers are included as "folder/file.h". The library is
# shared or static as zelmo_library_type says; STATIC keeps it static (a library that is
# its own static QML plugin).
function(zelmo_library name)
  cmake_parse_arguments(ARG "STATIC" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder not yet filled: still a target, so that dependants link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(type STATIC)
  if(NOT ARG_STATIC)
    zelmo_library_type(type)
  endif()
  zelmo_add_internal_library(${name} ${type} ${all})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zelmo_automoc(${name})
  zelmo_warnings(${name})
endfunction()

# Precompiled headers. Nearly every unit includes the same Qt, QCoro and nlohmann::json
# headers (appstate.h alone pulls json and QCoro in); parsing them once per kind of target
# instead of once per unit is most of a clean build. A kind is one header under
# cmake/pch/ compiled once by its own small target (zelmo_pch_<kind>) with the same
# libraries, so the same flags and macros, as the targets that reuse it:
#   core  Qt Core/Network, QCoro, json: the libraries below ui and the sandbox
#   ui    core + Qt Gui/Qml/Quick: the ui library and the app
#   test  ui + Qt Test: the test support library and the tests (made in tests/, whose
#         folder Qt Test writes into its macros)
# ccache caches these builds with sloppiness pch_defines,time_macros,include_file_mtime,
# include_file_ctime (the scripts set it). The header is named through the include path
# (<pch/core.h>), so CMake's generated wrapper reads the same in every clone and a clone at
# another path hits the cache. -DZELMO_PCH=OFF builds without them.
option(ZELMO_PCH "Use precompiled headers" ON)

function(zelmo_add_pch kind)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT ZELMO_PCH)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/zelmo_pch_${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the ${kind} precompiled header.\n")
  add_library(zelmo_pch_${kind} OBJECT ${source})
  set_target_properties(zelmo_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(zelmo_pch_${kind} PRIVATE ${ARG_DEPS})
  zelmo_warnings(zelmo_pch_${kind})
  # Named through the include path, not by its absolute path: the generated header that
  # includes it then reads the same in every clone, and so does the compiler cache's key.
  target_include_directories(zelmo_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  target_precompile_headers(zelmo_pch_${kind} PRIVATE <pch/${kind}.h>)
endfunction()

# The target compiles with the precompiled header of `kind` (see zelmo_add_pch).
# A library folder not yet filled is an interface target and compiles nothing.
function(zelmo_precompile target kind)
  get_target_property(type ${target} TYPE)
  if(ZELMO_PCH AND NOT type STREQUAL "INTERFACE_LIBRARY")
    target_precompile_headers(${target} REUSE_FROM zelmo_pch_${kind})
    # Where the header is found should the compiler turn the precompiled one down.
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  endif()
endfunction()
