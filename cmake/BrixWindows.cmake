# What a program needs to look like a Windows program: a version resource
# with the numbers of project(VERSION ...), an icon, an application manifest
# and, for a windowed program, the GUI subsystem (no console window behind it).
#
#   brix_windows_program(<target> GUI|CONSOLE DESCRIPTION <text> [ICON <file.ico>])
#
# The resource script and the manifest are made on every platform, so that
# scripts/check-windows compiles them with MinGW's windres on Linux as well;
# they become part of the program only on Windows. The scripts made are
# listed in ${CMAKE_BINARY_DIR}/windows-resources.txt.

set(BRIX_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)
set(BRIX_WINDOWS_RESOURCE_LIST ${CMAKE_BINARY_DIR}/windows-resources.txt)
file(WRITE ${BRIX_WINDOWS_RESOURCE_LIST} "")
if(WIN32)
  enable_language(RC)
endif()

function(brix_windows_program target kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "DESCRIPTION;ICON" "")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "brix_windows_program: no target ${target}")
  endif()
  if(NOT kind MATCHES "^(GUI|CONSOLE)$")
    message(FATAL_ERROR "brix_windows_program(${target}): say GUI or CONSOLE, not ${kind}")
  endif()
  if(NOT arg_DESCRIPTION)
    message(FATAL_ERROR "brix_windows_program(${target}): DESCRIPTION is required")
  endif()
  if(NOT arg_ICON)
    set(arg_ICON ${BRIX_WINDOWS_DIR}/brix.ico)
  endif()

  # Four numbers, however many project(VERSION) gave.
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  set(commas "")
  foreach(part IN LISTS parts)
    if(part STREQUAL "")
      set(part 0)
    endif()
    list(APPEND commas ${part})
  endforeach()
  list(JOIN commas "," BRIX_RC_VERSION_COMMAS)

  set(BRIX_RC_NAME ${target})
  set(BRIX_RC_FILE ${target}.exe)
  set(BRIX_RC_DESCRIPTION "${arg_DESCRIPTION}")
  set(BRIX_RC_COMPANY "QVX")
  file(TO_CMAKE_PATH "${arg_ICON}" BRIX_RC_ICON)

  set(dir ${CMAKE_BINARY_DIR}/windows/${target})
  set(manifest ${dir}/${target}.exe.manifest)
  configure_file(${BRIX_WINDOWS_DIR}/program.manifest.in ${manifest} @ONLY)
  # MSVC's linker writes a manifest of its own and merges the listed ones
  # into it; every other toolchain takes the manifest as resource 1 of type
  # 24 (RT_MANIFEST), where Windows looks for a program's manifest.
  if(MSVC)
    set(BRIX_RC_MANIFEST_LINE "// The manifest reaches the program through the linker.")
  else()
    set(BRIX_RC_MANIFEST_LINE "1 24 \"${manifest}\"")
  endif()
  set(rc ${dir}/${target}.rc)
  configure_file(${BRIX_WINDOWS_DIR}/program.rc.in ${rc} @ONLY)
  file(APPEND ${BRIX_WINDOWS_RESOURCE_LIST} "${rc}\n")

  if(WIN32)
    target_sources(${target} PRIVATE ${rc})
    if(MSVC)
      target_sources(${target} PRIVATE ${manifest})
      # Ours says asInvoker; the linker's own request would be a second one.
      target_link_options(${target} PRIVATE /MANIFESTUAC:NO)
    endif()
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${arg_ICON};${manifest}")
    if(kind STREQUAL "GUI")
      set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
  endif()
endfunction()
