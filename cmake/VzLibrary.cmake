# One folder of src/ is one library; its sources are picked up by globbing so
# that adding a file never needs a CMake edit.
#
#   vz_read_layers(<layers file>)  sets VZ_MODEL_FOLDERS, VZ_BAND_FOLDERS, VZ_APP_FOLDERS
#   vz_target_name(<var> <folder>) "model/objects" -> vz_model_objects
#   vz_library(<target> <folder relative to src/> [WIDGETS] [EXCLUDE <files...>] LIBS <targets...>)
#   vz_test(<target> <folder relative to tests/> LIBS <targets...>)

set(VZ_PCH_CORE
  <QString> <QStringList> <QByteArray> <QVariant> <QVariantMap> <QList> <QMap> <QHash>
  <QDateTime> <QFile> <QDir> <QFileInfo> <QRectF> <QPointF> <QSizeF>
  <functional> <memory> <string> <vector> <mutex> <atomic>)
set(VZ_PCH_GUI ${VZ_PCH_CORE} <QImage> <QColor> <QPainter>)
set(VZ_PCH_WIDGETS ${VZ_PCH_GUI} <QWidget> <QDialog>)

set(VZ_WARNINGS -Wall -Wextra)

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
    if(line MATCHES "^(model|band|app)[ \t]+([a-z/]+)[ \t]*$")
      list(APPEND ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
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
    # A folder whose first code has not arrived yet still answers for its layer.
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
    target_precompile_headers(${target} PRIVATE ${VZ_PCH_WIDGETS})
  else()
    target_link_libraries(${target} PUBLIC Qt6::Gui)
    target_precompile_headers(${target} PRIVATE ${VZ_PCH_GUI})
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
  target_precompile_headers(${target} PRIVATE ${VZ_PCH_WIDGETS} <gtest/gtest.h>)
  add_dependencies(${target} vz_installed_tree)
  add_test(NAME ${target} COMMAND ${target})
  set(environment "VZ_INSTALLED_ROOT=${VZ_BUILD_INSTALLED_ROOT}" "VZ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    "QT_QPA_PLATFORM=offscreen" ${VZ_SANITIZE_TEST_ENVIRONMENT})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT 600)
endfunction()
