# Installing Zandrel: `cmake --install <build> [--prefix <dir>]`, and the Debian package that
# scripts/package makes with CPack from the same rules.
#
# The program finds the files installed with it (the help page, the uinput set-up helper) relative to its
# own directory, and the build tree is laid out the same way around build/bin/, so one lookup serves the
# build tree and an installation under any prefix.
include(GNUInstallDirs)

# No licence has been chosen for Zandrel yet; software centres show this as proprietary.
set(ZANDREL_PROJECT_LICENSE LicenseRef-proprietary)
set(ZANDREL_PACKAGE_MAINTAINER "The Zandrel developers <developers@zandrel.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(zandrel_resources_dir ${CMAKE_SOURCE_DIR}/resources)
set(zandrel_generated_dir ${CMAKE_BINARY_DIR}/install-files)

# --- Where the program finds its files ---------------------------------------------------------------
file(RELATIVE_PATH zandrel_data_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zandrel)
file(RELATIVE_PATH zandrel_libexec_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zandrel)
target_compile_definitions(zandrel_resources PRIVATE ZANDREL_DATA_FROM_PROGRAM="${zandrel_data_from_program}"
                                                     ZANDREL_LIBEXEC_FROM_PROGRAM="${zandrel_libexec_from_program}")
cmake_path(ABSOLUTE_PATH zandrel_data_from_program BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} NORMALIZE
           OUTPUT_VARIABLE zandrel_build_data_dir)
cmake_path(ABSOLUTE_PATH zandrel_libexec_from_program BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} NORMALIZE
           OUTPUT_VARIABLE zandrel_build_libexec_dir)

# --- Files made from the sources ---------------------------------------------------------------------
# The release date: SOURCE_DATE_EPOCH when the build sets it (reproducible builds), else the date of the
# commit the sources come from, else today.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(zandrel_release_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE zandrel_release_epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE zandrel_git_status)
    if(NOT zandrel_git_status EQUAL 0 OR NOT zandrel_release_epoch)
        string(TIMESTAMP zandrel_release_epoch %s UTC)
    endif()
endif()
set(zandrel_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${zandrel_release_epoch})
string(TIMESTAMP ZANDREL_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ZANDREL_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${zandrel_saved_epoch}")

configure_file(${zandrel_resources_dir}/desktop/${ZANDREL_APP_ID}.metainfo.xml.in
               ${zandrel_generated_dir}/${ZANDREL_APP_ID}.metainfo.xml @ONLY)
configure_file(${zandrel_resources_dir}/debian/changelog.in ${zandrel_generated_dir}/changelog @ONLY)
configure_file(${zandrel_resources_dir}/man/zandrel.1.in ${zandrel_generated_dir}/zandrel.1 @ONLY)

# The help page, and the set-up helper with the rule and the modules-load.d entry written into it (it
# reads nothing at run time), beside build/bin/ as they are installed beside bin/.
configure_file(${zandrel_resources_dir}/share/input-permission.html ${zandrel_build_data_dir}/input-permission.html
               COPYONLY)
set(ZANDREL_UINPUT_RULE_NAME 60-zandrel-uinput.rules)
set(zandrel_uinput_rule ${zandrel_resources_dir}/system/${ZANDREL_UINPUT_RULE_NAME})
set(zandrel_modules_load ${zandrel_resources_dir}/system/zandrel.conf)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zandrel_uinput_rule}
                                                                                ${zandrel_modules_load})
file(READ ${zandrel_uinput_rule} ZANDREL_UINPUT_RULE)
file(READ ${zandrel_modules_load} ZANDREL_MODULES_LOAD)
string(STRIP "${ZANDREL_UINPUT_RULE}" ZANDREL_UINPUT_RULE)
string(STRIP "${ZANDREL_MODULES_LOAD}" ZANDREL_MODULES_LOAD)
configure_file(${zandrel_resources_dir}/system/zandrel-setup-uinput.in
               ${zandrel_build_libexec_dir}/zandrel-setup-uinput @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)

# The application icon as PNGs at the sizes desktops and software centres look for, and the compressed
# changelog and manual page Debian wants.
find_program(ZANDREL_RSVG_CONVERT rsvg-convert)
if(NOT ZANDREL_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert is missing (Debian package librsvg2-bin; scripts/setup installs it)")
endif()
set(zandrel_icon_svg ${zandrel_resources_dir}/icons/gamecontroller.fill.svg)
set(ZANDREL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(zandrel_made_files)
foreach(size IN LISTS ZANDREL_ICON_SIZES)
    set(png ${zandrel_generated_dir}/icons/${size}x${size}/${ZANDREL_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${zandrel_generated_dir}/icons/${size}x${size}
                       COMMAND ${ZANDREL_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
                               ${zandrel_icon_svg}
                       DEPENDS ${zandrel_icon_svg} VERBATIM)
    list(APPEND zandrel_made_files ${png})
endforeach()
foreach(compressed IN ITEMS changelog zandrel.1)
    add_custom_command(OUTPUT ${zandrel_generated_dir}/${compressed}.gz
                       COMMAND gzip -9 --no-name --force --keep ${zandrel_generated_dir}/${compressed}
                       DEPENDS ${zandrel_generated_dir}/${compressed} VERBATIM)
    list(APPEND zandrel_made_files ${zandrel_generated_dir}/${compressed}.gz)
endforeach()
add_custom_target(zandrel_install_files ALL DEPENDS ${zandrel_made_files})

# --- What is installed -------------------------------------------------------------------------------
install(TARGETS zandrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${zandrel_build_libexec_dir}/zandrel-setup-uinput DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zandrel)
install(FILES ${zandrel_resources_dir}/share/input-permission.html DESTINATION ${CMAKE_INSTALL_DATADIR}/zandrel)
install(FILES ${zandrel_resources_dir}/desktop/${ZANDREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${zandrel_generated_dir}/${ZANDREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${zandrel_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZANDREL_APP_ID}.svg)
install(FILES ${zandrel_resources_dir}/desktop/${ZANDREL_APP_ID}-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
foreach(size IN LISTS ZANDREL_ICON_SIZES)
    install(FILES ${zandrel_generated_dir}/icons/${size}x${size}/${ZANDREL_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${zandrel_resources_dir}/debian/copyright ${zandrel_generated_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zandrel)
install(FILES ${zandrel_generated_dir}/zandrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# systemd-modules-load reads <prefix>/lib/modules-load.d for /usr and /usr/local (never a multiarch libdir).
install(FILES ${zandrel_modules_load} DESTINATION lib/modules-load.d)

# udev reads packaged rules from its own directory (pkg-config's udevdir: /lib/udev on Debian 12) and from
# /usr/local/lib/udev. The prefix is known only when installing (--prefix, CPack), so the choice is made
# then: an installation into /usr puts the rule in udev's directory, any other one under <prefix>/lib/udev.
find_package(PkgConfig REQUIRED)
pkg_get_variable(ZANDREL_UDEVDIR udev udevdir)
if(NOT ZANDREL_UDEVDIR)
    set(ZANDREL_UDEVDIR /lib/udev)
endif()
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(zandrel_rules_dir \"${ZANDREL_UDEVDIR}/rules.d\")
    else()
        set(zandrel_rules_dir \"\${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d\")
    endif()
    file(INSTALL DESTINATION \"\${zandrel_rules_dir}\" TYPE FILE FILES \"${zandrel_uinput_rule}\")
")

# The polkit action pkexec runs the helper under (FIX asks for the password with its message). pkexec
# finds the action by the program's path, so the file names the helper where this installation puts it,
# written when installing as for the udev rule. The file made in the build tree is removed first: one a root
# installation left there would keep a later one by the build tree's owner from writing it. polkit reads
# actions from /usr/share/polkit-1/actions only; under another prefix pkexec asks with its general action.
set(zandrel_policy ${zandrel_generated_dir}/polkit/${ZANDREL_APP_ID}.policy)
install(CODE "
    set(zandrel_libexec_dir \"${CMAKE_INSTALL_LIBEXECDIR}\")
    set(zandrel_actions_dir \"${CMAKE_INSTALL_DATADIR}/polkit-1/actions\")
    foreach(directory IN ITEMS zandrel_libexec_dir zandrel_actions_dir)
        if(NOT IS_ABSOLUTE \"\${\${directory}}\")
            set(\${directory} \"\${CMAKE_INSTALL_PREFIX}/\${\${directory}}\")
        endif()
    endforeach()
    cmake_path(SET ZANDREL_UINPUT_SETUP_HELPER NORMALIZE \"\${zandrel_libexec_dir}/zandrel/zandrel-setup-uinput\")
    file(REMOVE \"${zandrel_policy}\")
    configure_file(\"${zandrel_resources_dir}/system/${ZANDREL_APP_ID}.policy.in\" \"${zandrel_policy}\" @ONLY)
    file(INSTALL DESTINATION \"\${zandrel_actions_dir}\" TYPE FILE FILES \"${zandrel_policy}\")
")

# --- The Debian package ------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel)
set(CPACK_PACKAGE_VENDOR "The Zandrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "use a game controller as keyboard and mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "Zandrel lets a game controller (Xbox, DualShock 4, DualSense, Switch Pro)
stand in for the keyboard and mouse: each of its sixteen buttons taps a key
chosen by the user in the application in front, the left stick moves the
pointer and clicks, and the right stick scrolls. Super + Shift + M toggles
mapping from anywhere. The package installs the udev rule that gives the user
at the seat access to /dev/uinput.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZANDREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, udev, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pkexec")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${zandrel_resources_dir}/debian/postinst ${zandrel_resources_dir}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The package installs into /usr through DESTDIR, so that the installation sees the prefix /usr (and puts
# the udev rule where udev looks for packaged rules).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
