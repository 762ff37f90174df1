# tarvik_use_moc(<target> <files...>): moc for the target when one of the
# files declares a Q_OBJECT class (moc over every target slows the build).
function(tarvik_use_moc target)
  foreach(file ${ARGN})
    file(STRINGS ${file} declares REGEX "Q_OBJECT" LIMIT_COUNT 1)
    if(declares)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# tarvik_library(<target> [STATIC] [DEPS ...]): a library of every .cpp in the
# current folder (not its subfolders), of kind TARVIK_LIBRARY_KIND unless
# STATIC is given (the test supports, which carry GoogleTest into each test).
function(tarvik_library target)
  cmake_parse_arguments(ARG "STATIC" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(kind ${TARVIK_LIBRARY_KIND})
  if(ARG_STATIC)
    set(kind STATIC)
  endif()
  if(sources)
    add_library(${target} ${kind} ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    tarvik_use_moc(${target} ${sources} ${headers})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tarvik_tests(<prefix> DEPS ...): one GoogleTest executable per .cpp in the
# current folder, named <prefix>_<file>, each registered with CTest.
function(tarvik_tests prefix)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    set(exe ${prefix}_${name})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} tarvik_testsupport GTest::gmock GTest::gtest_main Threads::Threads)
    tarvik_use_moc(${exe} ${src})
    target_compile_definitions(${exe} PRIVATE TARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 30
      PROPERTIES ENVIRONMENT "TARVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# tarvik_fuzz(<name> SOURCE <file> DEPS ...): a fuzz entry point. Always built
# as a short smoke run inside CTest (random and mutated input); with
# TARVIK_FUZZ and clang also as a libFuzzer binary fuzz_<name>.
function(tarvik_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzzsmoke_${name} ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/fuzz/standalone_main.cpp)
  target_link_libraries(fuzzsmoke_${name} PRIVATE ${ARG_DEPS})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  add_test(NAME fuzzsmoke.${name} COMMAND fuzzsmoke_${name} --runs=3000 ${corpus})
  if(TARVIK_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_${name} ${ARG_SOURCE})
    # The project-wide flags (top CMakeLists) instrument the libraries; this
    # links libFuzzer's driver.
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()
