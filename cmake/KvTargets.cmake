# One helper per kind of target, so that each folder's CMakeLists.txt stays a few lines.
# Sources are collected from the folder (recursively): a new class is a new .h/.cpp pair, nothing more.
include(GoogleTest)

function(kv_collect_sources out_var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# kv_add_library(<name> SHARED|STATIC [EXCLUDE <regex>] [LINKS <targets...>])
# Headers are included as <Folder/Sub/File.h> relative to the folder's parent.
function(kv_add_library name kind)
  cmake_parse_arguments(ARG "" "EXCLUDE" "LINKS" ${ARGN})
  kv_collect_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources MATCHES "\\.cpp")
    # A module whose classes have not arrived yet still yields its deliverable.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "namespace { [[maybe_unused]] int kvEmptyModule = 0; }\n")
    list(APPEND sources ${placeholder})
  endif()
  add_library(${name} ${kind} ${sources})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(kind STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endfunction()

# kv_add_test_suite(<name> LINKS <targets...>): every .cpp of the folder in one GoogleTest program.
# Widgets run headless; tests never depend on the user's settings or locale.
function(kv_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
               TIMEOUT 600)
endfunction()

# kv_add_benchmark(<name> LINKS <targets...>)
function(kv_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  find_package(benchmark REQUIRED)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()
