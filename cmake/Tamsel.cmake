# Helpers shared by every folder's CMakeLists.txt.

set(TAMSEL_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(TAMSEL_DATA_DIR "${TAMSEL_BIN_DIR}/data")

include(GoogleTest)

if(TAMSEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors in our own code.
function(tamsel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Text is QString throughout: no silent conversions between QString and 8-bit strings in the
# program's own code (tests may use them for brevity).
function(tamsel_string_hygiene target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# Qt's large headers are precompiled once per target kind.
function(tamsel_pch target)
  if(NOT TAMSEL_SANITIZE)
    target_precompile_headers(${target} PRIVATE <QtCore/QString> <QtCore/QVariant> <QtCore/QList>
                              <QtCore/QObject> <QtCore/QByteArray>)
  endif()
endfunction()

# Headers are included by their folder ("cvFile/File.h", "core/Settings.h", "Platform/Html/Bridge.h"):
# the public include directory of a library is the top of its tree, never the library's own folder.
function(tamsel_include_root out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(rel MATCHES "^(Shared|Source|Addins)/")
    set(${out} ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} ${CMAKE_SOURCE_DIR} PARENT_SCOPE)
  endif()
endfunction()

# A static library of our own: tamsel_library(NAME SOURCES ... LIBS ...)
function(tamsel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tamsel_include_root(include_root)
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tamsel_warnings(${name})
  tamsel_string_hygiene(${name})
  tamsel_pch(${name})
endfunction()

# Adds every immediate sub-folder of DIR that has a CMakeLists.txt, in name order. The search is
# repeated by every build, so a new folder (or a CMakeLists.txt added to one) is configured and
# built without deleting the build tree.
function(tamsel_add_subdirectories dir)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(child ${list_file} DIRECTORY)
    add_subdirectory(${child})
  endforeach()
endfunction()

# A GoogleTest program whose every test case is one CTest entry, so that CTest runs the cases in
# parallel and names the one that failed:
#   tamsel_test(NAME SOURCES ... LIBS ... [GUI] [TIMEOUT seconds] [LABELS ...])
# GUI tests get a QApplication (offscreen) and are left out of a QtCore-only build; the others
# get a QCoreApplication. Every test process runs in a private HOME, configuration folder and
# temporary folder that its main() makes, offscreen, and knows where the shipped data and the
# source tree are (tests/support/TestMain.cpp), also when it is started by hand. The cases are listed when CTest starts, not at build
# time, so a build never runs a test program.
function(tamsel_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ARG_GUI AND TAMSEL_CORE_ONLY)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tamsel_test_main_gui ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE tamsel_test_main_core ${ARG_LIBS})
  endif()
  tamsel_warnings(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(labels ${name} ${ARG_LABELS})
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    EXTRA_ARGS --gtest_brief=1
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      LABELS "${labels}")
endfunction()

# A Google Benchmark program under bench/.
function(tamsel_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  tamsel_warnings(${name})
endfunction()
