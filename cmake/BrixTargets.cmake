# The kinds of target brix is made of, one function each. Every target takes
# its sources from one folder (every .cpp and .h in it, not below), includes
# from the one include root (the repository: "bws/BwsDatabase.h"), and links
# only what it names. Which folder may include which is the layer order of the
# README's layout table, checked by scripts/check-layers.
#
#   brix_logic_library(<name> FOLDER <dir> [EXCEPT <file>...] [LINKS <target>...])
#       logic: Qt Core (and Qt Sql where it links it), never a widget
#   brix_forms_library(<name> FOLDER <dir> [EXCEPT <file>...] [LINKS <target>...])
#       windows and dialogs: links Qt Widgets
#   (EXCEPT: files of the folder that belong to a program, not the library)
#   brix_program(<name> GUI|CONSOLE DESCRIPTION <text> SOURCES <file>... [LINKS <target>...] [ICON <file.ico>])
#       a program, made a Windows program by brix_windows_program()
#   brix_test(<name> FOLDER <dir> [LINKS <target>...])
#       a Qt Test program <dir>/<name>.cpp, run by CTest offscreen
#   brix_benchmark(<name> [LINKS <target>...])
#       bench/<name>.cpp: prints figures, never run as a test

function(brix_folder_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  foreach(left_out IN LISTS ARGN)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${dir}/${left_out})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${dir} holds no sources")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A library's files compiled together, eight to a unit (BRIX_JOINED): Qt's
# headers are then read once a unit instead of once a file, which takes close
# to half off the processor time of compiling them one by one. Each unit is a file
# of the build that includes its sources by their paths from the include root
# ("bws/BwsDatabase.cpp"), never by an absolute path, so that ccache (its base
# directory the checkout) finds what another checkout compiled. The sources
# stay in the target, marked as headers, for AUTOMOC and for an IDE's tree.
# A build that does not join (scripts/sanitize) proves that every file still
# compiles alone.
option(BRIX_JOINED "Compile each library's files together, eight to a unit" OFF)
set(BRIX_JOINED_UNIT 8)

function(brix_join_sources name sources)
  if(NOT BRIX_JOINED)
    return()
  endif()
  set(cpps ${sources})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  list(LENGTH cpps count)
  if(count LESS 2)
    return()
  endif()
  set(units)
  math(EXPR last "${count} - 1")
  foreach(first RANGE 0 ${last} ${BRIX_JOINED_UNIT})
    list(SUBLIST cpps ${first} ${BRIX_JOINED_UNIT} part)
    set(text "")
    foreach(cpp IN LISTS part)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${cpp})
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    math(EXPR unit "${first} / ${BRIX_JOINED_UNIT}")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_joined/unit_${unit}.cpp)
    # Written only when its text changes, so that a configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
    list(APPEND units ${out})
  endforeach()
  set_source_files_properties(${cpps} PROPERTIES HEADER_FILE_ONLY ON)
  # GCC warns of a class whose member's type is a file's own (an anonymous
  # namespace) unless the class is in the file compiled: in a unit it is one
  # of the files included, and still that file's own.
  set_source_files_properties(${units} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_sources(${name} PRIVATE ${units})
endfunction()

function(brix_logic_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "LINKS;EXCEPT")
  brix_folder_sources(sources ${arg_FOLDER} ${arg_EXCEPT})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${arg_LINKS})
  brix_join_sources(${name} "${sources}")
endfunction()

function(brix_forms_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "LINKS;EXCEPT")
  brix_folder_sources(sources ${arg_FOLDER} ${arg_EXCEPT})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS} Qt6::Widgets)
  brix_join_sources(${name} "${sources}")
endfunction()

function(brix_program name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "DESCRIPTION;ICON" "SOURCES;LINKS")
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  set(icon)
  if(arg_ICON)
    set(icon ICON ${arg_ICON})
  endif()
  brix_windows_program(${name} ${kind} DESCRIPTION "${arg_DESCRIPTION}" ${icon})
endfunction()

function(brix_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "LINKS")
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${arg_FOLDER}/${name}.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LINKS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BRIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;BRIX_BIN_DIR=$<TARGET_FILE_DIR:brixcli>;BRIX_STANDIN_BMPRO=$<TARGET_FILE:bmpro_standin>;${BRIX_TEST_PLATFORM_ENVIRONMENT}"
    TIMEOUT 600)
  # On Windows a test program carries the version resource the programs do:
  # the About box and the splash read their version from the running program.
  if(WIN32)
    brix_windows_program(${name} CONSOLE DESCRIPTION "${name}")
  endif()
endfunction()

function(brix_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  add_executable(${name} ${PROJECT_SOURCE_DIR}/bench/${name}.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
endfunction()
