# The kinds of target brix is made of, one function each. Every target takes
# its sources from one folder (every .cpp and .h in it, not below), includes
# from the one include root (the repository: "bws/BwsDatabase.h"), and links
# only what it names. Which folder may include which is the layer order of the
# README's layout table, checked by scripts/check-layers.
#
#   brix_logic_library(<name> FOLDER <dir> [LINKS <target>...])
#       logic: Qt Core (and Qt Sql where it links it), never a widget
#   brix_forms_library(<name> FOLDER <dir> [LINKS <target>...])
#       windows and dialogs: links Qt Widgets
#   brix_program(<name> GUI|CONSOLE DESCRIPTION <text> SOURCES <file>... [LINKS <target>...] [ICON <file.ico>])
#       a program, made a Windows program by brix_windows_program()
#   brix_test(<name> FOLDER <dir> [LINKS <target>...])
#       a Qt Test program <dir>/<name>.cpp, run by CTest offscreen
#   brix_benchmark(<name> [LINKS <target>...])
#       bench/<name>.cpp: prints figures, never run as a test

function(brix_folder_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  if(NOT sources)
    message(FATAL_ERROR "${dir} holds no sources")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(brix_logic_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "LINKS")
  brix_folder_sources(sources ${arg_FOLDER})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${arg_LINKS})
endfunction()

function(brix_forms_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "LINKS")
  brix_folder_sources(sources ${arg_FOLDER})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS} Qt6::Widgets)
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
