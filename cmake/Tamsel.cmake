# Helpers shared by every folder's CMakeLists.txt.

set(TAMSEL_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(TAMSEL_DATA_DIR "${TAMSEL_BIN_DIR}/data")

if(TAMSEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors in our own code.
function(tamsel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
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
  tamsel_pch(${name})
endfunction()

# Adds every immediate sub-folder of DIR that has a CMakeLists.txt, in name order.
function(tamsel_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# A GoogleTest program run by CTest as one test:
#   tamsel_test(NAME SOURCES ... LIBS ... [GUI] [LABELS ...])
# GUI tests get a QApplication (offscreen) and are skipped in the QtCore-only build;
# the others get a QCoreApplication. Every test program runs in a private HOME,
# configuration folder and temporary folder that its main() makes.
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
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;TAMSEL_DATA_DIR=${TAMSEL_DATA_DIR};TAMSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# A Google Benchmark program under bench/.
function(tamsel_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  tamsel_warnings(${name})
endfunction()
