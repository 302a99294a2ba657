# One folder of src/ is one library; its sources are picked up by globbing so
# that adding a file never needs a CMake edit.
#
#   vz_read_layers(<layers file>)  sets VZ_MODEL_FOLDERS, VZ_BAND_FOLDERS, VZ_APP_FOLDERS
#   vz_target_name(<var> <folder>) "model/objects" -> vz_model_objects
#   vz_library(<target> <folder relative to src/> [WIDGETS] [EXCLUDE <files...>] LIBS <targets...>)
#   vz_test(<target> <folder relative to tests/> LIBS <targets...>)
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
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${target} OBJECT ${CMAKE_BINARY_DIR}/vz_pch/host.cpp)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()
vz_pch_host(vz_pch_gui HEADERS ${VZ_PCH_GUI} LIBS Qt6::Gui)
vz_pch_host(vz_pch_widgets HEADERS ${VZ_PCH_WIDGETS} LIBS Qt6::Widgets)
vz_pch_host(vz_pch_test HEADERS ${VZ_PCH_WIDGETS} <gtest/gtest.h> LIBS Qt6::Widgets GTest::gtest)

# Unity builds: a target's sources are compiled in batches of
# VZ_UNITY_BATCH_SIZE files, so the headers they share are parsed and their
# inline code generated once per batch instead of once per file. Files of a
# batch share one translation unit: two files' helpers in anonymous
# namespaces must not share a name. -DVZ_UNITY_BUILD=OFF compiles every file
# alone (the check that each file includes what it uses).
option(VZ_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
set(VZ_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")

function(vz_speed_up target pch_host)
  if(VZ_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VZ_UNITY_BATCH_SIZE})
    # GCC warns when a type of an included file uses a type of an anonymous
    # namespace (a header's type would then differ between files). In a batch
    # every source is an included file, so a test fixture in an anonymous
    # namespace would trip it; the file-by-file build still checks headers.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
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

function(vz_test target folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
  target_link_libraries(${target} PRIVATE vz_testmain ${ARG_LIBS})
  vz_speed_up(${target} vz_pch_test)
  add_dependencies(${target} vz_installed_tree)
  add_test(NAME ${target} COMMAND ${target})
  set(environment "VZ_INSTALLED_ROOT=${VZ_BUILD_INSTALLED_ROOT}" "VZ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    "QT_QPA_PLATFORM=offscreen" ${VZ_SANITIZE_TEST_ENVIRONMENT})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT 600)
endfunction()
