# Helpers shared by every folder's CMakeLists.txt.

set(TAMSEL_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(TAMSEL_DATA_DIR "${TAMSEL_BIN_DIR}/data")

include(GoogleTest)

if(TAMSEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' settings and the leak suppressions, built into every program (see the source).
  add_library(tamsel_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/tests/support/sanitizer/SanitizerDefaults.cpp)
  target_compile_definitions(tamsel_sanitizer_defaults PRIVATE
    TAMSEL_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/tests/support/sanitizer/lsan.supp")
endif()

# lld links the many test programs in a fraction of the time the default linker takes.
find_program(TAMSEL_LLD ld.lld)
if(TAMSEL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The tests' own code is compiled without debug information and without optimisation, except in
# the sanitizer build, whose reports name the test's lines: compiling the tests is most of a cold
# build's work. The program's own code, which the tests exercise, keeps its optimisation.
# tests/CMakeLists.txt applies these to everything below it; the tests' precompiled headers take
# them too, or the tests could not reuse them.
if(TAMSEL_SANITIZE)
  set(TAMSEL_TEST_COMPILE_OPTIONS "")
else()
  set(TAMSEL_TEST_COMPILE_OPTIONS -g0 -O0)
endif()

# A program of ours: in the sanitizer build it carries the sanitizers' settings.
function(tamsel_program target)
  if(TAMSEL_SANITIZE)
    target_link_libraries(${target} PRIVATE tamsel_sanitizer_defaults)
  endif()
endfunction()

# Warnings are errors in our own code.
function(tamsel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Every target of ours compiles its files a few at a time as one unit (CMake's unity build): each
# file repeats the same heavy headers, and compiling them together is most of what a cold build
# saves. Two files of one target therefore cannot both define a file-local name (unnamed namespace
# or static) alike: the compiler refuses the second. A class in an unnamed namespace, or one with
# such a member, is then seen as coming from a header, which GCC would warn of.
# TAMSEL_UNITY_BUILD=OFF compiles every file alone. (scripts/compile-alone does not need it: it
# compiles the changed files each on its own with the normal build's commands, without the
# precompiled header.)
option(TAMSEL_UNITY_BUILD "Compile each target's files eight at a time as one unit" ON)
function(tamsel_unity_build target)
  if(NOT TAMSEL_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Text is QString throughout: no silent conversions between QString and 8-bit strings in the
# program's own code (tests may use them for brevity).
function(tamsel_string_hygiene target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# Qt's and GoogleTest's large headers are precompiled once per kind of target and the result is
# reused by every target of that kind: libraries on QtCore, libraries on widgets, tests on QtCore,
# widget tests. A target reuses a header only when it is compiled with the same options
# (-Winvalid-pch makes any mismatch an error), so the holders below take the options their users
# have. tamsel_add_pch_holders() runs once Qt is found.
set(TAMSEL_PCH_CORE <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash>
    <QtCore/QObject> <QtCore/QByteArray> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>)
set(TAMSEL_PCH_WIDGETS <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel>
    <QtWidgets/QPushButton> <QtWidgets/QTreeWidget> <QtWidgets/QLineEdit>)
set(TAMSEL_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

function(tamsel_pch_holder name)
  cmake_parse_arguments(ARG "HYGIENE" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Only the precompiled headers are built from this target.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  tamsel_warnings(${name})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  if(ARG_HYGIENE)
    tamsel_string_hygiene(${name})
  endif()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

function(tamsel_add_pch_holders)
  tamsel_pch_holder(tamsel_pch_core HYGIENE HEADERS ${TAMSEL_PCH_CORE} LIBS Qt6::Core)
  tamsel_pch_holder(tamsel_pch_test_core HEADERS ${TAMSEL_PCH_CORE} ${TAMSEL_PCH_TESTS}
                    LIBS Qt6::Core GTest::gtest GTest::gmock OPTIONS ${TAMSEL_TEST_COMPILE_OPTIONS})
  if(NOT TAMSEL_CORE_ONLY)
    tamsel_pch_holder(tamsel_pch_widgets HYGIENE HEADERS ${TAMSEL_PCH_CORE} ${TAMSEL_PCH_WIDGETS}
                      LIBS Qt6::Widgets)
    tamsel_pch_holder(tamsel_pch_test_widgets HEADERS ${TAMSEL_PCH_CORE} ${TAMSEL_PCH_WIDGETS}
                      ${TAMSEL_PCH_TESTS} LIBS Qt6::Widgets GTest::gtest GTest::gmock
                      OPTIONS ${TAMSEL_TEST_COMPILE_OPTIONS})
  endif()
endfunction()

# Libraries that use widgets, directly or through another library of ours.
set_property(GLOBAL PROPERTY TAMSEL_WIDGET_LIBRARIES Qt6::Widgets)

function(tamsel_uses_widgets out)
  get_property(widget_libraries GLOBAL PROPERTY TAMSEL_WIDGET_LIBRARIES)
  set(${out} FALSE PARENT_SCOPE)
  foreach(lib ${ARGN})
    if(lib IN_LIST widget_libraries)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Headers are included by their folder ("cvFile/File.h", "core/Settings.h", "Platform/Html/Bridge.h"),
# and each library sees, as include folders, only itself and the libraries it links (PUBLIC links
# pass a library's folder on to its users): an include of a library it may not use does not
# compile. The include folder of a library is one of its own in the build tree,
# include/<target>/, which holds the library's own headers under the name of their folder: a link
# to each header the library lists among its sources (a header-only file too) and to the header
# beside each of its sources, in its sub-folder. Two libraries of one folder (a model on QtCore
# and its part on widgets, FunctionLibrary and FunctionLibraryUi) therefore share the name
# ("FunctionLibrary/ShellFunctions.h") but not the headers: the model does not see its widget
# part's. The links are made once the folder's CMakeLists.txt is read, so that sources added to the
# target after it is made count too; links no longer wanted are removed. A header of the folder
# (or of a sub-folder without a CMakeLists.txt of its own) that no library of the folder lists,
# nor has beside one of its sources, would be seen by none: the configure fails and names it, also
# when it is added later (the folder's headers are searched again by every build).
set(TAMSEL_HEADER_SUFFIXES .h .hh .hpp .hxx .inl)
# OFF only for the layering check, which reads the includes of every file, listed or not.
option(TAMSEL_UNLISTED_HEADERS_FAIL "Fail the configure on a header no library of its folder lists" ON)

function(tamsel_include_folder target scope)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "^(Shared|Source|Addins)/" "" name "${rel}")
  set(top ${CMAKE_BINARY_DIR}/include/${target})
  target_include_directories(${target} ${scope} ${top})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tamsel_link_headers [[${target}]] [[${top}/${name}]])")
  get_directory_property(libraries TAMSEL_FOLDER_LIBRARIES)
  if(NOT libraries)
    cmake_language(DEFER CALL tamsel_check_headers_claimed)
  endif()
  set_property(DIRECTORY APPEND PROPERTY TAMSEL_FOLDER_LIBRARIES ${target})
endfunction()

# Fails the configure for each header of the current folder that none of its libraries owns. A
# build of the QtCore libraries alone leaves the other libraries of a folder out: the full builds
# judge.
function(tamsel_check_headers_claimed)
  if(TAMSEL_CORE_ONLY)
    return()
  endif()
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  set(patterns "")
  foreach(suffix ${TAMSEL_HEADER_SUFFIXES})
    list(APPEND patterns ${folder}/*${suffix})
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${folder} ${patterns})
  get_directory_property(libraries TAMSEL_FOLDER_LIBRARIES)
  set(claimed "")
  foreach(library ${libraries})
    tamsel_own_headers(${library} own)
    list(APPEND claimed ${own})
  endforeach()
  set(unclaimed "")
  foreach(header ${headers})
    # A sub-folder with a CMakeLists.txt of its own holds other libraries, or none of ours.
    set(parent ${header})
    set(elsewhere FALSE)
    while(parent MATCHES "/")
      get_filename_component(parent ${parent} DIRECTORY)
      if(EXISTS ${folder}/${parent}/CMakeLists.txt)
        set(elsewhere TRUE)
        break()
      endif()
    endwhile()
    if(NOT elsewhere AND NOT header IN_LIST claimed)
      list(APPEND unclaimed ${header})
    endif()
  endforeach()
  if(unclaimed)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
    list(JOIN unclaimed ", " names)
    list(JOIN libraries ", " owners)
    if(TAMSEL_UNLISTED_HEADERS_FAIL)
      set(severity FATAL_ERROR)
    else()
      set(severity WARNING)
    endif()
    message(${severity} "${rel}: ${names}: no library of the folder (${owners}) lists the header among its "
                        "SOURCES, so none sees it: list it with the library it belongs to")
  endif()
endfunction()

# The headers of a target that its include folder holds: paths relative to its source folder.
function(tamsel_own_headers target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(headers "")
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
    cmake_path(GET source EXTENSION LAST_ONLY suffix)
    if(suffix IN_LIST TAMSEL_HEADER_SUFFIXES)
      set(candidates ${source})
    else()
      set(candidates "")
      foreach(header_suffix ${TAMSEL_HEADER_SUFFIXES})
        cmake_path(REPLACE_EXTENSION source LAST_ONLY ${header_suffix} OUTPUT_VARIABLE beside)
        list(APPEND candidates ${beside})
      endforeach()
    endif()
    foreach(candidate ${candidates})
      cmake_path(IS_PREFIX folder ${candidate} NORMALIZE inside)
      if(inside AND EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        file(RELATIVE_PATH relative ${folder} ${candidate})
        list(APPEND headers ${relative})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

function(tamsel_link_headers target folder)
  tamsel_own_headers(${target} wanted)
  get_target_property(source_folder ${target} SOURCE_DIR)
  # Links that are no longer wanted go first, those to whole folders too (include folders once
  # linked a library's sub-folders whole): a link is removed, never what it points to.
  if(IS_DIRECTORY ${folder})
    file(GLOB_RECURSE present LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
    foreach(entry ${present})
      if(IS_SYMLINK ${folder}/${entry} AND NOT entry IN_LIST wanted)
        file(REMOVE ${folder}/${entry})
      endif()
    endforeach()
  endif()
  foreach(header ${wanted})
    set(source ${source_folder}/${header})
    set(link ${folder}/${header})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(current STREQUAL source)
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # The link goes into the build tree, never through a link into the sources, nor over a file.
    file(REAL_PATH ${parent} real_parent)
    file(REAL_PATH ${CMAKE_BINARY_DIR} real_build)
    cmake_path(IS_PREFIX real_build ${real_parent} in_build)
    if(NOT in_build OR (EXISTS ${link} AND NOT IS_SYMLINK ${link}))
      message(FATAL_ERROR "${link}: not a link of the include folder; remove ${CMAKE_BINARY_DIR}/include")
    endif()
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endforeach()
endfunction()

# A static library of our own: tamsel_library(NAME [SHARED] SOURCES ... LIBS ...)
# SHARED makes a shared library instead, for the layers that the program and the add-ins it
# loads must share as one copy (their registry, error record, responder and browser set-up). An
# installed one sits in lib/tamsel beside bin, and finds the others there.
function(tamsel_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    set_property(GLOBAL APPEND PROPERTY TAMSEL_SHARED_LIBRARIES ${name})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  tamsel_include_folder(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tamsel_warnings(${name})
  tamsel_string_hygiene(${name})
  tamsel_unity_build(${name})
  tamsel_uses_widgets(widgets ${ARG_LIBS})
  if(widgets)
    set_property(GLOBAL APPEND PROPERTY TAMSEL_WIDGET_LIBRARIES ${name})
    target_precompile_headers(${name} REUSE_FROM tamsel_pch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM tamsel_pch_core)
  endif()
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
#   tamsel_test(NAME SOURCES ... LIBS ... [GUI] [TIMEOUT seconds] [FIXTURES ...])
# FIXTURES names CTest fixtures (tests that set something up) the cases need. Each case carries
# one label, its program's name: CMake's discovery passes the cases' properties on as one flat
# list, in which a second label would be read as a property of its own.
# GUI tests get a QApplication (offscreen) and are left out of a QtCore-only build; the others
# get a QCoreApplication. Every test process runs in a private HOME, configuration folder and
# temporary folder that its main() makes, offscreen, and knows where the shipped data and the
# source tree are (tests/support/TestMain.cpp), also when it is started by hand. The cases are listed when CTest starts, not at build
# time, so a build never runs a test program.
function(tamsel_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;FIXTURES" ${ARGN})
  if(ARG_GUI AND TAMSEL_CORE_ONLY)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tamsel_test_main_gui ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM tamsel_pch_test_widgets)
  else()
    target_link_libraries(${name} PRIVATE tamsel_test_main_core ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM tamsel_pch_test_core)
  endif()
  tamsel_warnings(${name})
  tamsel_program(${name})
  tamsel_unity_build(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(fixtures "")
  if(ARG_FIXTURES)
    set(fixtures FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  # Parameterised cases are named by their test's name generator (NO_PRETTY_VALUES), never by
  # a dump of their parameter's bytes.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES
    EXTRA_ARGS --gtest_brief=1
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      LABELS ${name}
      ${fixtures})
endfunction()

# A Google Benchmark program under bench/.
function(tamsel_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  # Their shared helpers are included by the folder ("bench/support/Yardstick.h").
  set(folder ${CMAKE_BINARY_DIR}/include/tamsel_bench)
  if(NOT IS_SYMLINK ${folder}/bench)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/bench ${folder}/bench SYMBOLIC)
  endif()
  target_include_directories(${name} PRIVATE ${folder})
  tamsel_warnings(${name})
endfunction()

# An add-in: a Qt plugin built into addins/<name>/ beside the executable, with the files that lie
# beside it (its menu icon and description), and installed the same way below the prefix's bin.
#   tamsel_addin(NAME VERSION major.minor.revision SOURCES ... LIBS ... FILES ...)
# The version reaches the code as TAMSEL_ADDIN_VERSION_MAJOR, _MINOR and _REVISION.
function(tamsel_addin name)
  cmake_parse_arguments(ARG "" "VERSION" "SOURCES;LIBS;FILES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  string(REPLACE "." ";" version_parts "${ARG_VERSION}")
  list(GET version_parts 0 version_major)
  list(GET version_parts 1 version_minor)
  list(GET version_parts 2 version_revision)
  target_compile_definitions(${name} PRIVATE
    TAMSEL_ADDIN_VERSION_MAJOR=${version_major}
    TAMSEL_ADDIN_VERSION_MINOR=${version_minor}
    TAMSEL_ADDIN_VERSION_REVISION=${version_revision})
  tamsel_include_folder(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  tamsel_warnings(${name})
  tamsel_string_hygiene(${name})
  tamsel_unity_build(${name})
  set(folder ${TAMSEL_BIN_DIR}/addins/${name})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    INSTALL_RPATH "$ORIGIN/../../../lib/tamsel")
  foreach(file ${ARG_FILES})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${folder}/${file})
    install(FILES ${file} DESTINATION bin/addins/${name})
  endforeach()
  install(TARGETS ${name} LIBRARY DESTINATION bin/addins/${name})
  add_dependencies(Tamsel ${name})
endfunction()
