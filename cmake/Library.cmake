# mvqlk_library(NAME DIR [DEPS ...])
# A static library of every .cpp below DIR (but bench/, tools/ and fuzz/) (an interface library while the folder has none yet).
# Headers are included from the repository root: #include "framework/base/mem.h".
function(mvqlk_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  # Benchmarks, tools and fuzz harnesses are programs of their own.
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

# mvqlk_test(PREFIX DIR LIBS lib... [SUPPORT lib...])
# The GoogleTest programs of the .cpp files in DIR (not recursive), registered with CTest test by test.
# The files of one folder share one program, PREFIX_tests, since linking a program per file took
# longer than compiling the tests; a test that drives a real desktop (file name with "desktop") is
# a program of its own, PREFIX_<file>, whose tests run alone.
# Shared helpers for the tests of DIR live in DIR/support/*.cpp and are compiled once, as the
# library PREFIX_test_support. Every object of it goes into each program of the folder (some are
# stand-ins that replace a library function, which no test refers to by name), as when each test
# compiled them itself. SUPPORT names the support libraries of other folders that these tests use.
function(mvqlk_test prefix dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LIBS;SUPPORT")
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  file(GLOB support CONFIGURE_DEPENDS "${dir}/support/*.cpp")
  set(libs ${arg_LIBS} ${arg_SUPPORT} GTest::gtest GTest::gtest_main)
  if(support)
    set(support_lib ${prefix}_test_support)
    add_library(${support_lib} STATIC ${support})
    target_include_directories(${support_lib} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${support_lib} PUBLIC ${arg_LIBS} ${arg_SUPPORT} GTest::gtest)
    target_compile_definitions(${support_lib} PUBLIC MVQLK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    list(PREPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${support_lib}>")
  endif()
  set(grouped)
  set(programs)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    if(stem MATCHES "desktop")
      list(APPEND programs ${prefix}_${stem})
      add_executable(${prefix}_${stem} ${src})
    else()
      list(APPEND grouped ${src})
    endif()
  endforeach()
  if(grouped)
    list(APPEND programs ${prefix}_tests)
    add_executable(${prefix}_tests ${grouped})
  endif()
  foreach(name IN LISTS programs)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${libs})
    target_compile_definitions(${name} PRIVATE MVQLK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    # Tests that drive a real desktop (Xvfb, xdotool) depend on timing: they run alone.
    if(name MATCHES "desktop")
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
    else()
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
    endif()
  endforeach()
endfunction()
