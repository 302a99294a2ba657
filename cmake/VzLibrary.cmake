# One folder of src/ is one library; its sources are picked up by globbing so
# that adding a file never needs a CMake edit.
#
#   vz_read_layers(<layers file>)  sets VZ_MODEL_FOLDERS, VZ_BAND_FOLDERS, VZ_APP_FOLDERS
#   vz_target_name(<var> <folder>) "model/objects" -> vz_model_objects
#   vz_library(<target> <folder relative to src/> [WIDGETS] [EXCLUDE <files...>] LIBS <targets...>)
#   vz_test(<target> <folder relative to tests/> LIBS <targets...> [TESTS_PER_ENTRY <n>] [SERIAL <suites...>]
#           [SPLIT <suites...>])
#   vz_no_unity(<files...>)         compiles these files of the current folder alone
#
# What keeps the build fast is in docs/building.md ("Keeping the build fast").

set(VZ_WARNINGS -Wall -Wextra)

# The precompiled headers. Only headers the layer may include: the model
# libraries' set has nothing of QtWidgets, and only tests get gtest. A file
# still includes what it uses itself; the set only saves parsing.
set(VZ_PCH_CORE
  <QString> <QStringList> <QByteArray> <QVariant> <QVariantMap> <QList> <QMap> <QHash> <QSet>
  <QDateTime> <QFile> <QDir> <QFileInfo> <QRectF> <QPointF> <QSizeF> <QCborMap>
  <algorithm> <deque> <functional> <memory> <optional> <string> <vector> <mutex> <atomic>)
set(VZ_PCH_GUI ${VZ_PCH_CORE} <QImage> <QColor> <QPainter> <QPainterPath> <QTransform> <QFont>)
set(VZ_PCH_WIDGETS ${VZ_PCH_GUI} <QWidget> <QDialog>)

# Each set is compiled once, by a host target of its own, and every library
# and test program of that kind reuses it (REUSE_FROM): one precompiled
# header per library cost as much CPU as a library's worth of sources. GCC
# uses a precompiled header only when the options that matter match (-fPIC,
# -O, -g, the sanitizers, the macros it reads); the hosts get the same ones
# as their users, and -Winvalid-pch, which CMake adds, warns where one is
# refused.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/vz_pch/host.cpp)
  file(WRITE ${CMAKE_BINARY_DIR}/vz_pch/host.cpp "// Only carries a precompiled header.\n")
endif()
function(vz_pch_host target)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  add_library(${target} OBJECT ${CMAKE_BINARY_DIR}/vz_pch/host.cpp)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS} ${ARG_OPTIONS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()
vz_pch_host(vz_pch_gui HEADERS ${VZ_PCH_GUI} LIBS Qt6::Gui)
vz_pch_host(vz_pch_widgets HEADERS ${VZ_PCH_WIDGETS} LIBS Qt6::Widgets)
# The test programs' own code is compiled without optimisation: what they test,
# the libraries and the program, is built as it ships, and optimising the long
# test bodies (every EXPECT expands to branches and temporaries) took three
# times as long as compiling them and was half of a clean build.
set(VZ_TEST_OPTIONS -O0)
vz_pch_host(vz_pch_test HEADERS ${VZ_PCH_WIDGETS} <gtest/gtest.h> LIBS Qt6::Widgets GTest::gtest
  OPTIONS ${VZ_TEST_OPTIONS})

# Unity builds: a target's sources are compiled in batches of
# VZ_UNITY_BATCH_SIZE files, so the headers they share are parsed and their
# inline code generated once per batch instead of once per file. Files of a
# batch share one translation unit: two files' helpers in anonymous
# namespaces must not share a name. -DVZ_UNITY_BUILD=OFF compiles every file
# alone (the check that each file includes what it uses).
option(VZ_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
set(VZ_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch of a library")
# Test code is compiled without optimisation, so a batch of it costs less to
# recompile after an edit, and what a batch repeats (instantiating gtest's,
# Qt's and the fixtures' templates) weighs more.
set(VZ_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unity batch of a test program")

function(vz_speed_up target pch_host)
  cmake_parse_arguments(ARG "" "BATCH_SIZE" "" ${ARGN})
  if(NOT ARG_BATCH_SIZE)
    set(ARG_BATCH_SIZE ${VZ_UNITY_BATCH_SIZE})
  endif()
  if(VZ_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH_SIZE})
    # GCC warns when a type of an included file uses a type of an anonymous
    # namespace (a header's type would then differ between files). In a batch
    # every source is an included file, so a test fixture in an anonymous
    # namespace would trip it; the file-by-file build still checks headers.
    # (clang has no such warning.)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch_host})
endfunction()

# A file that cannot share a batch (a name clash it must keep, a macro it
# defines for itself) is compiled alone: vz_no_unity(foundation/Foo.cpp) in
# src/CMakeLists.txt, or vz_no_unity(model/book/FooTest.cpp) in
# tests/CMakeLists.txt, before the targets are made.
function(vz_no_unity)
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# The layer order lives in src/layers.txt alone; CMake and the layering check
# both read it.
set(VZ_LAYERS_FILE ${CMAKE_SOURCE_DIR}/src/layers.txt)

function(vz_read_layers file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines REGEX "^[a-z]")
  set(model "")
  set(band "")
  set(app "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(model|app)[ \t]+([a-z/]+)[ \t]*$")
      list(APPEND ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    elseif(line MATCHES "^band(([ \t]+[a-z/]+)+)[ \t]*$")
      # Peers share a line; the band keeps the file's order.
      string(REGEX MATCHALL "[a-z/]+" peers "${CMAKE_MATCH_1}")
      list(APPEND band ${peers})
    else()
      message(FATAL_ERROR "${file}: cannot read the line \"${line}\"")
    endif()
  endforeach()
  set(VZ_MODEL_FOLDERS ${model} PARENT_SCOPE)
  set(VZ_BAND_FOLDERS ${band} PARENT_SCOPE)
  set(VZ_APP_FOLDERS ${app} PARENT_SCOPE)
endfunction()

function(vz_target_name var folder)
  string(REPLACE "/" "_" name ${folder})
  set(${var} vz_${name} PARENT_SCOPE)
endfunction()

function(vz_library target folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${folder}/${excluded})
  endforeach()
  if(NOT sources)
    # A folder without sources (platform/ui) still answers for its layer.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    if(ARG_WIDGETS)
      target_link_libraries(${target} INTERFACE Qt6::Widgets)
    endif()
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  if(ARG_WIDGETS)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
    vz_speed_up(${target} vz_pch_widgets)
  else()
    target_link_libraries(${target} PUBLIC Qt6::Gui)
    vz_speed_up(${target} vz_pch_gui)
  endif()
endfunction()

# A test program is registered with CTest in entries of whole suites
# (cmake/VzTestSuites.cmake lists them when CTest starts), so that CTest can
# spread a program's suites over every core. An entry holds consecutive suites
# up to TESTS_PER_ENTRY tests (20; 1 for programs whose every suite takes
# seconds); SERIAL names suites that must run with no other test beside them,
# SPLIT suites whose every test takes seconds, one entry per test.
function(vz_test target folder)
  cmake_parse_arguments(ARG "" "TESTS_PER_ENTRY" "LIBS;SERIAL;SPLIT" ${ARGN})
  if(NOT ARG_TESTS_PER_ENTRY)
    set(ARG_TESTS_PER_ENTRY 20)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS} ${VZ_TEST_OPTIONS})
  target_link_libraries(${target} PRIVATE vz_testmain ${ARG_LIBS})
  vz_speed_up(${target} vz_pch_test BATCH_SIZE ${VZ_TEST_UNITY_BATCH_SIZE})
  add_dependencies(${target} vz_installed_tree)
  set(environment "VZ_INSTALLED_ROOT=${VZ_BUILD_INSTALLED_ROOT}" "VZ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    "QT_QPA_PLATFORM=offscreen" ${VZ_SANITIZE_TEST_ENVIRONMENT})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(VZ_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(VZ_PROGRAM_NAME ${target})
set(VZ_SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(VZ_INCLUDE_FILE [==[${include_file}]==])
set(VZ_ENVIRONMENT [==[${environment}]==])
set(VZ_TIMEOUT 300)
set(VZ_TESTS_PER_ENTRY ${ARG_TESTS_PER_ENTRY})
set(VZ_SERIAL_SUITES [==[${ARG_SERIAL}]==])
set(VZ_SPLIT_SUITES [==[${ARG_SPLIT}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/VzTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
