# Installing brix: the programs and the example tournaments; on Windows also
# Qt's libraries and plugins beside the programs, the 32-bit ODBC bridge
# beside brix.exe, and the packages CPack makes of it all (a ZIP, and an
# installer where NSIS is there).
#
# Windows keeps everything in one folder, as a director unpacks it:
#   brix.exe brixset.exe brixcli.exe bmsim.exe bwsbridge.exe Qt6*.dll
#   dds.dll libmicrohttpd-12.dll libqrencode.dll
#   qt.conf plugins\platforms\qwindows.dll plugins\sqldrivers\qsqlite.dll
#   examples\...
# Elsewhere the usual bin/ and share/brix/examples.

include(GNUInstallDirs)
if(WIN32)
  set(BRIX_INSTALL_BINDIR .)
  set(BRIX_INSTALL_EXAMPLESDIR examples)
else()
  set(BRIX_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(BRIX_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DATADIR}/brix/examples)
endif()

# The programs that exist in this build: brix and brixset arrive with their
# own folders.
set(BRIX_PROGRAMS "")
foreach(program brix brixset brixcli bmsim)
  if(TARGET ${program})
    list(APPEND BRIX_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${BRIX_PROGRAMS} RUNTIME DESTINATION ${BRIX_INSTALL_BINDIR})
if(NOT WIN32 AND TARGET bwsbridge)
  # Off Windows the bridge is built with the rest; brix looks for it beside
  # itself, as on Windows.
  install(TARGETS bwsbridge RUNTIME DESTINATION ${BRIX_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${BRIX_INSTALL_EXAMPLESDIR})

# The Windows runtime of a cross build: Qt's DLLs, the plugins the programs
# load at run time (platform, SQL driver, style), qt.conf pointing Qt at
# them, and the DLLs of MinGW's C++ runtime, which the compiler names.
function(brix_deploy_cross_runtime)
  set(installed "") # below the install prefix, to strip afterwards
  set(qt_dlls "")
  foreach(module Core Gui Widgets Sql Network)
    list(APPEND qt_dlls $<TARGET_FILE:Qt6::${module}>)
    list(APPEND installed ${BRIX_INSTALL_BINDIR}/$<TARGET_FILE_NAME:Qt6::${module}>)
  endforeach()
  install(FILES ${qt_dlls} DESTINATION ${BRIX_INSTALL_BINDIR})
  foreach(plugin_dir_target platforms:QWindowsIntegrationPlugin sqldrivers:QSQLiteDriverPlugin
                            styles:QWindowsVistaStylePlugin)
    string(REPLACE ":" ";" pair ${plugin_dir_target})
    list(GET pair 0 dir)
    list(GET pair 1 target)
    if(NOT TARGET Qt6::${target})
      message(FATAL_ERROR "Qt for Windows lacks the ${target} plugin that brix needs")
    endif()
    install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION ${BRIX_INSTALL_BINDIR}/plugins/${dir})
    list(APPEND installed ${BRIX_INSTALL_BINDIR}/plugins/${dir}/$<TARGET_FILE_NAME:Qt6::${target}>)
  endforeach()
  set(conf ${CMAKE_BINARY_DIR}/deploy/qt.conf)
  file(WRITE ${conf} "[Paths]\nPrefix = .\nPlugins = plugins\n")
  install(FILES ${conf} DESTINATION ${BRIX_INSTALL_BINDIR})
  set(runtime "")
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      message(FATAL_ERROR "the compiler does not know where ${dll} is (${found})")
    endif()
    get_filename_component(found "${found}" REALPATH)
    list(APPEND runtime ${found})
    list(APPEND installed ${BRIX_INSTALL_BINDIR}/${dll})
  endforeach()
  install(FILES ${runtime} DESTINATION ${BRIX_INSTALL_BINDIR})
  # The DLLs of the libraries brix links (the double-dummy solver, the web
  # server, the QR codes), which their folders named.
  get_property(libraries GLOBAL PROPERTY BRIX_RUNTIME_DLLS)
  foreach(dll IN LISTS libraries)
    install(FILES ${dll} DESTINATION ${BRIX_INSTALL_BINDIR})
    get_filename_component(dll_name "${dll}" NAME)
    list(APPEND installed ${BRIX_INSTALL_BINDIR}/${dll_name})
  endforeach()
  # Without their debugging information (MinGW's C++ runtime alone carries
  # 20 MB of it); the programs themselves are stripped by CPack.
  foreach(file IN LISTS installed)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endfunction()

if(WIN32)
  # The bridge is a 32-bit program (the Access driver Windows ships is
  # 32-bit only), so it does not come out of this 64-bit build: it comes from
  # app/bwsbridge/cross-build or a 32-bit build of bridge/ and app/bwsbridge.
  set(BRIX_BRIDGE_EXE "" CACHE FILEPATH "The 32-bit bwsbridge.exe to install beside brix.exe")
  if(BRIX_BRIDGE_EXE)
    install(PROGRAMS ${BRIX_BRIDGE_EXE} DESTINATION ${BRIX_INSTALL_BINDIR} RENAME bwsbridge.exe)
  else()
    message(WARNING "BRIX_BRIDGE_EXE is not set: the installed brix will lack bwsbridge.exe and cannot "
                    "reach an Access .bws. Build it with app/bwsbridge/cross-build (or a 32-bit build) "
                    "and configure with -DBRIX_BRIDGE_EXE=<path>\\bwsbridge.exe.")
  endif()

  if(CMAKE_CROSSCOMPILING)
    # Built on Linux for Windows: Qt's deployment tool (windeployqt) is a
    # Windows program and there is none here, so the runtime is deployed by
    # name: what the programs link of Qt, the platform, SQL driver and style
    # plugins they load, and MinGW's own runtime.
    brix_deploy_cross_runtime()
  else()
    # Qt's libraries and plugins (among them the windows platform and the
    # sqlite SQL driver) beside the programs, by Qt's deployment tool, which
    # takes what the programs link.
    list(GET BRIX_PROGRAMS 0 main_program)
    set(other_programs ${BRIX_PROGRAMS})
    list(REMOVE_AT other_programs 0)
    set(additional "")
    foreach(program IN LISTS other_programs)
      string(APPEND additional " \"\${QT_DEPLOY_BIN_DIR}/$<TARGET_FILE_NAME:${program}>\"")
    endforeach()
    set(deploy_script ${CMAKE_BINARY_DIR}/deploy-brix-$<CONFIG>.cmake)
    file(GENERATE OUTPUT ${deploy_script} CONTENT "
set(QT_DEPLOY_BIN_DIR \"${BRIX_INSTALL_BINDIR}\")
set(QT_DEPLOY_PLUGINS_DIR plugins)
include(\"${QT_DEPLOY_SUPPORT}\")
qt_deploy_runtime_dependencies(
    EXECUTABLE \"\${QT_DEPLOY_BIN_DIR}/$<TARGET_FILE_NAME:${main_program}>\"
    ADDITIONAL_EXECUTABLES ${additional}
    BIN_DIR \"${BRIX_INSTALL_BINDIR}\"
    PLUGINS_DIR plugins
    GENERATE_QT_CONF)
")
    install(SCRIPT ${deploy_script})
  endif()
  if(MSVC)
    # The compiler's runtime beside the programs, for a PC without it.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${BRIX_INSTALL_BINDIR})
    include(InstallRequiredSystemLibraries)
  endif()
endif()

# Packages: cpack (or cmake --build <dir> --target package).
set(CPACK_PACKAGE_NAME brix)
set(CPACK_PACKAGE_VENDOR QVX)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brix: wyniki z pierniczków (Bridgemate) do Tarna")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brix)
if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME brix-${PROJECT_VERSION}-win64)
  set(CPACK_GENERATOR ZIP)
  find_program(BRIX_MAKENSIS makensis)
  if(BRIX_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
  endif()
  set(CPACK_NSIS_DISPLAY_NAME "brix ${PROJECT_VERSION}")
  set(CPACK_NSIS_PACKAGE_NAME "brix")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/cmake/windows/brix.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/cmake/windows/brix.ico)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # A 64-bit installer for 64-bit programs: it finds the 64-bit Program
  # Files folder and registry view by itself, and needs no 32-bit layer on
  # the machine that runs it.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  # CMake's template names the install folder before it gives these defines,
  # and NSIS encodes $PROGRAMFILES64 for the target in force where it is
  # first used: an amd64 installer made from it reads the 32-bit registry
  # view for it and installs into "Program Files (x86)" (seen under a Wine
  # with 32-bit support, which keeps that view as Windows does). The
  # template is taken as this CMake has it, with the defines moved to its
  # top, where NSIS wants its Target.
  set(brix_nsis_template ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
  file(READ ${brix_nsis_template} brix_template)
  set(brix_head "; You must define these values\n")
  string(FIND "${brix_template}" "${brix_head}" brix_at_head)
  string(FIND "${brix_template}" "@CPACK_NSIS_DEFINES@\n" brix_at_defines)
  if(brix_at_head LESS 0 OR brix_at_defines LESS 0)
    message(FATAL_ERROR "${brix_nsis_template}: no place found for the installer's Target")
  endif()
  string(REPLACE "@CPACK_NSIS_DEFINES@\n" "" brix_template "${brix_template}")
  string(REPLACE "${brix_head}" "${brix_head}@CPACK_NSIS_DEFINES@\n" brix_template "${brix_template}")
  file(WRITE ${CMAKE_BINARY_DIR}/cpack-templates/NSIS.template.in "${brix_template}")
  set(CPACK_MODULE_PATH ${CMAKE_BINARY_DIR}/cpack-templates)
  # The programs without their debugging information.
  set(CPACK_STRIP_FILES ON)
  # Start menu entries for the two windowed programs.
  set(CPACK_PACKAGE_EXECUTABLES "")
  if(TARGET brix)
    list(APPEND CPACK_PACKAGE_EXECUTABLES brix "brix")
    set(CPACK_NSIS_INSTALLED_ICON_NAME brix.exe)
  endif()
  if(TARGET brixset)
    list(APPEND CPACK_PACKAGE_EXECUTABLES brixset "brixset - ścieżki Tarna i BMPro")
  endif()
  # The live results page listens for the room's phones: Windows' firewall
  # lets brix.exe in on private networks (the club's), not public ones,
  # without asking the director at the first start; the uninstaller takes
  # the rule away. A rule left by an earlier install is replaced.
  set(brix_firewall_rule "name=\\\"brix\\\" program=\\\"$INSTDIR\\\\brix.exe\\\"")
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "nsExec::ExecToLog 'netsh advfirewall firewall delete rule ${brix_firewall_rule}'
  nsExec::ExecToLog 'netsh advfirewall firewall add rule ${brix_firewall_rule} dir=in action=allow profile=private enable=yes'")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "nsExec::ExecToLog 'netsh advfirewall firewall delete rule ${brix_firewall_rule}'")
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
