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
# One test executable and one CTest test per *Test.cpp file in the folder's
# area subfolders (default: tests/ of the calling folder), labelled with the
# module name; helpers/, resources/ and data/ hold no tests.
function(corv_add_tests)
  cmake_parse_arguments(ARG "" "LABEL;FOLDER" "LIBS;INCLUDES" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${ARG_FOLDER}/*Test.cpp)
  list(FILTER test_sources EXCLUDE REGEX "^${ARG_FOLDER}/(.*/)?(helpers|resources|data)/")
  foreach(source IN LISTS test_sources)
    get_filename_component(name ${source} NAME_WE)
    set(target ${ARG_LABEL}_${name})
    add_executable(${target} ${source})
    corv_warnings(${target})
    target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest corv_test_main Threads::Threads)
    target_compile_definitions(${target} PRIVATE CORV_TEST_DATA_DIR="${ARG_FOLDER}/data")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 600
      ENVIRONMENT "CORV_DISPLAY=headless;CORV_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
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
function(corv_add_resources target table)
  get_filename_component(table_path ${table} ABSOLUTE)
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
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  endif()
endfunction()
