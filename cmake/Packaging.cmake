# The Debian package: the suite for every account of the machine.
#
# The home directory's install rules are the per-account install's own, relative to the
# prefix: `cmake --install --prefix <home>` lays out one person's copy, and the package
# installs the very same files with the prefix /usr/lib/tarnwick. What only the package
# brings (menu entries and icon for every account, the command on every PATH, the link to
# the shared message file, the package's documents) is the component "system", left out of
# a plain `cmake --install` so a person's install never writes outside their home.
#
# `cpack` in any build tree makes the package (scripts/build-package.sh does it in a tree of
# its own); the staged files go under DESTDIR, so the absolute destinations below stay
# inside it.

set(TARNWICK_SYSTEM_HOME /usr/lib/tarnwick)
set(TARNWICK_SHARED_DATA /var/lib/tarnwick)
set(package_files ${CMAKE_BINARY_DIR}/package-files)
set(package_dir ${CMAKE_CURRENT_LIST_DIR}/../packaging)

# Menu entries and icon theme files, written by the same tool the per-account install runs.
set(package_menu_entries
    ${package_files}/applications/tarnwick-editor.desktop
    ${package_files}/applications/tarnwick-check-messages.desktop
    ${package_files}/applications/tarnwick-tray.desktop)
add_custom_command(OUTPUT ${package_menu_entries}
    COMMAND tarnwick_desktop_files package-menu ${TARNWICK_SYSTEM_HOME}
            ${package_files}/applications >/dev/null
    DEPENDS tarnwick_desktop_files
    COMMENT "Writing the package's menu entries")
set(package_icon_stamp ${package_files}/icons.stamp)
add_custom_command(OUTPUT ${package_icon_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_files}/hicolor
    COMMAND tarnwick_desktop_files icons ${package_files}/hicolor >/dev/null
    COMMAND ${CMAKE_COMMAND} -E touch ${package_icon_stamp}
    DEPENDS tarnwick_desktop_files
    COMMENT "Drawing the package's icons")

# The package's documents: Debian wants the changelog compressed to the full and without
# the time of compression, so that two builds give the same package.
set(package_changelog ${package_files}/changelog.Debian.gz)
add_custom_command(OUTPUT ${package_changelog}
    COMMAND gzip -9nc ${package_dir}/changelog > ${package_changelog}
    DEPENDS ${package_dir}/changelog
    COMMENT "Compressing the package's changelog")
# The command's manual page, compressed the same way.
configure_file(${package_dir}/tarnwick.1.in ${package_files}/tarnwick.1 @ONLY)
set(package_manual ${package_files}/tarnwick.1.gz)
add_custom_command(OUTPUT ${package_manual}
    COMMAND gzip -9nc ${package_files}/tarnwick.1 > ${package_manual}
    DEPENDS ${package_files}/tarnwick.1
    COMMENT "Compressing the command's manual page")
add_custom_target(tarnwick_package_files ALL
    DEPENDS ${package_menu_entries} ${package_icon_stamp} ${package_changelog} ${package_manual})

set(copyright_text "Tarnwick ${PROJECT_VERSION}: a reminder suite for a desktop that several people share.\n\n")
string(APPEND copyright_text "Copyright (C) 2026 the Tarnwick developers.\n")
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
    file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
    string(APPEND copyright_text "\n${license_text}")
endif()
file(WRITE ${package_files}/copyright "${copyright_text}")

install(FILES ${package_menu_entries} DESTINATION /usr/share/applications
        COMPONENT system EXCLUDE_FROM_ALL)
install(DIRECTORY ${package_files}/hicolor/ DESTINATION /usr/share/icons/hicolor
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${package_changelog} ${package_files}/copyright
        DESTINATION /usr/share/doc/tarnwick COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${package_manual} DESTINATION /usr/share/man/man1 COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${package_dir}/lintian-overrides DESTINATION /usr/share/lintian/overrides
        RENAME tarnwick COMPONENT system EXCLUDE_FROM_ALL)
# The programs find the message file in their home by its bare name; the link leads there
# to the shared one, which the package's set-up makes for the group. The command-line
# companion reaches every PATH the same way.
install(CODE "
    set(root \"\$ENV{DESTDIR}\")
    file(MAKE_DIRECTORY \"\${root}${TARNWICK_SYSTEM_HOME}\" \"\${root}/usr/bin\")
    file(CREATE_LINK ${TARNWICK_SHARED_DATA}/Tarnwick.Rec
         \"\${root}${TARNWICK_SYSTEM_HOME}/Tarnwick.Rec\" SYMBOLIC)
    file(CREATE_LINK ../lib/tarnwick/tarnwick \"\${root}/usr/bin/tarnwick\" SYMBOLIC)
" COMPONENT system EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@example.org>")
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${TARNWICK_SYSTEM_HOME})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified system)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME tarnwick)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs open at run time rather than link: the sound libraries (loaded when the
# first sound plays, so dpkg-shlibdeps never sees them), the tune's soundfont, the desktop's
# alert sounds and the fonts the classic faces map to; and the set-up's addgroup.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "adduser, libsdl2-2.0-0, libsdl2-mixer-2.0-0, timgm6mb-soundfont, sound-theme-freedesktop, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_dir}/postinst ${package_dir}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "reminder suite for a desktop that several people share")
# The summary above is the synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "People write reminder messages, general ones for everybody or addressed to
one person; a checker shows the messages due now, general ones first; a tray
program checks every few hours; a printing program, a help viewer and an
animated about box complete it.
.
Every account of the machine shares one message file in /var/lib/tarnwick,
which the members of the group tarnwick may read and write (sudo adduser
NAME tarnwick). Settings stay with each account.
.
Removing the package keeps the messages; purging it deletes them.")
include(CPack)
