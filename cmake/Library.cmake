# mvqlk_library(NAME DIR [DEPS ...])
# A static library of every .cpp below DIR (but bench/, tools/ and fuzz/) (an interface library while the folder has none yet).
# Headers are included from the repository root: #include "framework/base/mem.h".
function(mvqlk_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  # Benchmarks and tools are programs of their own, built by their scripts.
  list(FILTER srcs EXCLUDE REGEX "/(bench|tools|fuzz)/")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# mvqlk_test(PREFIX DIR [LIBS ...])
# One GoogleTest program per .cpp in DIR (not recursive), named PREFIX_<file>, registered with CTest.
# Shared helpers for the tests of DIR live in DIR/support/*.cpp and are linked into each program.
function(mvqlk_test prefix dir)
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  file(GLOB support CONFIGURE_DEPENDS "${dir}/support/*.cpp")
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    set(name ${prefix}_${stem})
    add_executable(${name} ${src} ${support})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE MVQLK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    # Tests that drive a real desktop (Xvfb, xdotool) depend on timing: they run alone.
    if(stem MATCHES "desktop")
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
    else()
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
    endif()
  endforeach()
endfunction()
