# Warnings and sanitizers for the project's own targets only.
function(ambrel_target_options target)
  # Designated initializers leave fields out on purpose (named options).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                                   -Wold-style-cast -Wnon-virtual-dtor -Wshadow)
  if(AMBREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(AMBREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(AMBREL_FUZZ)
    # Coverage for libFuzzer in every library a target links; any sanitizer report ends the run.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # The optimised build keeps line tables only (function names and lines for a backtrace, no
  # variables): the full debug information costs a fifth of the program's compile time.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  # Text conversions must be explicit about their encoding.
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                               QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# Precompiled headers (GCC only): the Qt and standard headers that most sources include are
# parsed once for the program's libraries and once for the tests, instead of once per source.
# A source that builds only through the header still has to include what it uses: the clang
# build of the fuzz targets has no precompiled header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(AMBREL_PCH_DEFAULT ON)
else()
  set(AMBREL_PCH_DEFAULT OFF)
endif()
option(AMBREL_PCH "Precompile the common headers" ${AMBREL_PCH_DEFAULT})

# Tests and their fixtures build without optimisation or debug information: they are compiled far
# more often than they run long, and a failure names its file and line by itself. The program and
# the benchmarks keep their build type.
function(ambrel_test_build_options target)
  target_compile_options(${target} PRIVATE -O0 -g0)
endfunction()

# ambrel_make_pch(<name> <header> [TEST] LIBS <libraries...> INCLUDES <libraries...>): the one
# target that compiles <header>; every other target reuses its result (ambrel_use_pch). GCC uses a
# precompiled header only where the macros that it looks at are defined as when it was made, so it
# is made with the macros of LIBS, which every user links, and only the include folders of the
# other libraries.
function(ambrel_make_pch name header)
  cmake_parse_arguments(ARG "TEST" "" "LIBS;INCLUDES" ${ARGN})
  if(NOT AMBREL_PCH)
    return()
  endif()
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/Empty.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  foreach(lib ${ARG_INCLUDES})
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${header})
  ambrel_target_options(${name})
  if(ARG_TEST)
    ambrel_test_build_options(${name})
  endif()
endfunction()

# ambrel_use_pch(<target> PROGRAM|TEST|REPLAY [WIDGETS])
function(ambrel_use_pch target kind)
  if(NOT AMBREL_PCH)
    return()
  endif()
  set(pch ambrel_program)
  if(kind STREQUAL "TEST")
    set(pch ambrel_test)
  elseif(kind STREQUAL "REPLAY")
    set(pch ambrel_replay)
  endif()
  if("WIDGETS" IN_LIST ARGN)
    string(APPEND pch "_widgets")
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch}_pch)
  # What moc makes for a target is an empty file where the target has nothing for moc, as most
  # have: without the header it costs nothing, with it a second.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Engine code may not include Qt Widgets: its targets find a header ahead of Qt's that stops the
# build at any widget include, whatever their link line brings.
function(ambrel_forbid_widgets target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/no-widgets)
endfunction()

# The engine's operations return outcomes and take the answers to their questions from their callers;
# only the window edge shows messages and asks. Targets of these folders under src/ find a header
# ahead of the platform's that stops the build at any include of the responder; the tests check
# every target so held (AMBREL_HEADLESS_TARGETS).
set(AMBREL_HEADLESS_FOLDERS data details prefs pos thermal designer import handheld stock sharing net capture)
function(ambrel_forbid_responder target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/no-responder)
  set_property(GLOBAL APPEND PROPERTY AMBREL_HEADLESS_TARGETS ${target})
endfunction()

# ambrel_add_library(<name> [WIDGETS] LIBS <link libraries...>)
# One static library per source folder: every .cpp and .h of the calling folder. Only folders that
# show windows say WIDGETS; the others cannot include Qt Widgets.
function(ambrel_add_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  ambrel_target_options(${name})
  if(ARG_WIDGETS)
    ambrel_use_pch(${name} PROGRAM WIDGETS)
  else()
    ambrel_use_pch(${name} PROGRAM)
    ambrel_forbid_widgets(${name})
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top ${folder})
  if(top IN_LIST AMBREL_HEADLESS_FOLDERS)
    ambrel_forbid_responder(${name})
  endif()
endfunction()


# ambrel_add_test_library(<name> [WIDGETS] SOURCES <files...> LIBS <link libraries...>)
# Fixtures that several test programs share, compiled once.
function(ambrel_add_test_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  ambrel_target_options(${name})
  ambrel_test_build_options(${name})
  if(ARG_WIDGETS)
    ambrel_use_pch(${name} TEST WIDGETS)
  else()
    ambrel_use_pch(${name} TEST)
    ambrel_forbid_widgets(${name})
  endif()
endfunction()

# What a test takes of the machine where CTest is given the resources that ./test.sh describes:
# one of the lanes, as many as the jobs asked for. A road test of the whole program mostly waits
# for the program it drives; it takes a desktop instead (RESOURCE_GROUPS desktops:1), so that the
# roads run beside the lanes rather than in them. Without the resources CTest passes this over.
set(AMBREL_TEST_LANE "lanes:1")

# ambrel_add_test(<name> [WIDGETS] [SOURCES <files...>] LIBS <link libraries...>
#                 [LAUNCHER <script>] [PROPERTIES <ctest properties of each test...>])
# Without SOURCES, every .cpp of the calling folder. The test runs headless in its own
# temporary application folder (the fixtures make one per test). Tests of windows say WIDGETS and
# run under a widget application; the others, like the engine they test, cannot include Widgets.
# The two mains are libraries of tests/support, built once. A LAUNCHER runs each test (its command
# line after the script's name), and lists them.
function(ambrel_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "LAUNCHER" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ambrel_testmain_widgets Qt6::Widgets)
    ambrel_use_pch(${name} TEST WIDGETS)
  else()
    target_link_libraries(${name} PRIVATE ambrel_testmain)
    ambrel_forbid_widgets(${name})
    ambrel_use_pch(${name} TEST)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ambrel_testsupport GTest::gtest)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  ambrel_target_options(${name})
  ambrel_test_build_options(${name})
  if(ARG_LAUNCHER)
    # The discovery of the tests reads it as the command that runs the program.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${ARG_LAUNCHER})
  endif()
  if(NOT "RESOURCE_GROUPS" IN_LIST ARG_PROPERTIES)
    list(APPEND ARG_PROPERTIES RESOURCE_GROUPS ${AMBREL_TEST_LANE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
endfunction()
