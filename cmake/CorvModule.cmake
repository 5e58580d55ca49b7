# Warnings for our own code; dependencies' headers come in as system headers.
# GCC 12 with optimisation reports -Wrestrict inside std::string's own
# inlined copies (GCC bug 105329), so optimised trees leave that warning out;
# the Debug tree never reports it.
function(corv_warnings target)
  # The fuzz build uses another compiler, whose extra warnings must not stop it.
  if(CORV_FUZZ)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<IF:$<CONFIG:Debug>,-Wno-error=restrict,-Wno-restrict>)
  endif()
endfunction()

# Sources of a module: the .cpp files of its folder and of its subfolders,
# except tests/, resources/ and anything the caller excludes.
function(corv_collect_sources out_var folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER found EXCLUDE REGEX "/(tests|resources)/")
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# corv_add_tests(LABEL <module> LIBS <libs...> [FOLDER <dir>] [INCLUDES <dirs...>])
# One CTest test <module>_<File> per *Test.cpp file in the folder (default:
# tests/ of the calling folder), labelled with the module name; helpers/,
# resources/ and data/ hold no tests. The file's code is an object library of
# the test's name, so what a module adds for one test (add_dependencies,
# corv_add_resources, target_link_libraries, target_compile_definitions,
# target_sources) goes on it. Once every folder is read, the tests of one
# area subfolder that carry the same resources are linked into one program,
# <module>[_<area>][_<resources>]_tests in tests/, and each test runs that
# program on its own file's tests (see platform/tests/helpers/TestMain.cpp).
function(corv_add_tests)
  cmake_parse_arguments(ARG "" "LABEL;FOLDER" "LIBS;INCLUDES" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${ARG_FOLDER}/*Test.cpp)
  list(FILTER test_sources EXCLUDE REGEX "^${ARG_FOLDER}/(.*/)?(helpers|resources|data)/")
  foreach(source IN LISTS test_sources)
    get_filename_component(name ${source} NAME_WE)
    file(RELATIVE_PATH relative ${ARG_FOLDER} ${source})
    get_filename_component(area "${relative}" DIRECTORY)
    string(REPLACE "/" "_" area "${area}")
    set(target ${ARG_LABEL}_${name})
    add_library(${target} OBJECT ${source})
    corv_warnings(${target})
    target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest Threads::Threads)
    target_compile_definitions(${target} PRIVATE CORV_TEST_DATA_DIR="${ARG_FOLDER}/data")
    set_target_properties(${target} PROPERTIES CORV_TEST_FILE ${name} CORV_TEST_LABEL ${ARG_LABEL}
      CORV_TEST_AREA "${area}" CORV_TEST_DIR ${CMAKE_CURRENT_BINARY_DIR})
    set_property(GLOBAL APPEND PROPERTY CORV_TESTS ${target})
  endforeach()
endfunction()

# The object library of a resource table's compiled resources, made once for
# every test program that carries them.
function(corv_test_resources out_var table)
  get_filename_component(stem ${table} NAME_WE)
  string(MD5 key ${table})
  string(SUBSTRING ${key} 0 8 key)
  set(library corv_test_resources_${stem}_${key})
  if(NOT TARGET ${library})
    add_library(${library} OBJECT)
    target_link_libraries(${library} PRIVATE corvplatform)
    corv_compile_resources(${library} ${table})
  endif()
  set(${out_var} ${library} PARENT_SCOPE)
endfunction()

# Links the test programs and adds their tests, once every folder is read.
function(corv_link_test_programs)
  get_property(tests GLOBAL PROPERTY CORV_TESTS)
  foreach(test IN LISTS tests)
    get_target_property(file ${test} CORV_TEST_FILE)
    get_target_property(label ${test} CORV_TEST_LABEL)
    get_target_property(area ${test} CORV_TEST_AREA)
    get_target_property(folder ${test} CORV_TEST_DIR)
    get_target_property(table ${test} CORV_TEST_RESOURCES)
    set(program ${label})
    if(area)
      string(APPEND program _${area})
    endif()
    if(table)
      get_filename_component(stem ${table} NAME_WE)
      string(APPEND program _${stem})
    endif()
    string(APPEND program _tests)
    if(NOT TARGET ${program})
      add_executable(${program} $<TARGET_OBJECTS:corv_test_main>)
      target_link_libraries(${program} PRIVATE GTest::gtest Threads::Threads)
      # The resource loader finds the table through the program's handle.
      set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        ENABLE_EXPORTS ON CORV_TEST_RESOURCES "${table}")
      if(table)
        corv_test_resources(resources ${table})
        target_link_libraries(${program} PRIVATE ${resources})
      endif()
    else()
      get_target_property(program_table ${program} CORV_TEST_RESOURCES)
      if(NOT "${program_table}" STREQUAL "${table}")
        message(FATAL_ERROR "${test}: ${program} already carries ${program_table}, not ${table}")
      endif()
    endif()
    target_link_libraries(${program} PRIVATE ${test})
    # A file with CORV_TEST_SHARDS runs as that many tests side by side:
    # the first keeps the file's name, the others add their shard number.
    get_target_property(shards ${test} CORV_TEST_SHARDS)
    if(NOT shards)
      set(shards 1)
    endif()
    math(EXPR last_shard "${shards} - 1")
    foreach(shard RANGE ${last_shard})
      set(name ${test})
      if(shard GREATER 0)
        string(APPEND name _${shard})
      endif()
      set(environment "CORV_DISPLAY=headless;CORV_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
      if(shards GREATER 1)
        list(APPEND environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${shard})
      endif()
      add_test(NAME ${name} COMMAND ${program} --corv_test_file=${file} WORKING_DIRECTORY ${folder})
      set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600 ENVIRONMENT "${environment}")
    endforeach()
  endforeach()
endfunction()

# corv_add_benchmark(<name> <source> LIBS <libs...>)
function(corv_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${source})
  corv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# corv_add_module(<target> LABEL <label> [DEPS <libs...>] [EXCLUDE <subfolder>])
# A static library of the calling folder's sources with its tests; a folder
# without sources yet defines nothing. EXCLUDE leaves out a subfolder that is
# a module of its own.
function(corv_add_module target)
  cmake_parse_arguments(ARG "" "LABEL;EXCLUDE" "DEPS" ${ARGN})
  corv_collect_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ARG_EXCLUDE}/")
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  corv_warnings(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  corv_add_tests(LABEL ${ARG_LABEL} LIBS ${target})
endfunction()

# corv_add_resources(<target> <table>)
# Compiles the resource table (and the files it names, beside it) into a
# source of the target that exports its resources; an executable exports
# its symbols so the loader finds the table through the program's handle.
# A test's table goes into its program (see corv_add_tests).
function(corv_add_resources target table)
  get_filename_component(table_path ${table} ABSOLUTE)
  get_target_property(test_file ${target} CORV_TEST_FILE)
  if(test_file)
    set_target_properties(${target} PROPERTIES CORV_TEST_RESOURCES ${table_path})
    return()
  endif()
  corv_compile_resources(${target} ${table_path})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  endif()
endfunction()

# The compiled resources of a table (an absolute path) as a source of the target.
function(corv_compile_resources target table_path)
  get_filename_component(table_dir ${table_path} DIRECTORY)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${table_dir}/*)
  # The folders of included tables are inputs too.
  file(STRINGS ${table_path} includes REGEX "^[ \t]*include[ \t]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included ${line})
    get_filename_component(included_dir ${table_dir}/${included} DIRECTORY)
    file(GLOB_RECURSE included_inputs CONFIGURE_DEPENDS ${included_dir}/*)
    list(APPEND inputs ${included_inputs})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND corv_resource_compiler ${table_path} ${output}
    DEPENDS corv_resource_compiler ${inputs}
    COMMENT "Compiling resources of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# The test programs are linked once every folder is read.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL corv_link_test_programs)
