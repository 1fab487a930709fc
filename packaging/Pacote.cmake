# The Debian package (scripts/package.sh, or `cpack` in the build folder): the program in
# /opt/varquelin beside a link to the system's client library, the demo database's scripts under
# /usr/share/varquelin, an example settings file in /etc/varquelin, the units and the man page.
# The build tree itself is untouched: ./run and ./test never install anything.

set(VARQUELIN_PASTA_PROGRAMA opt/varquelin)
set(VARQUELIN_PACOTE_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VARQUELIN_VERSAO_DEB ${PROJECT_VERSION}-1)
set(gerados ${CMAKE_BINARY_DIR}/pacote)
# For the man page and the changelog.
set(VERSAO ${PROJECT_VERSION})
set(VERSAO_DEB ${VARQUELIN_VERSAO_DEB})

install(TARGETS varquelin RUNTIME DESTINATION ${VARQUELIN_PASTA_PROGRAMA})

# Links, made at install time so that they point at the installed paths (all absolute: they
# cross top-level folders). The client library: the program loads the file beside it, and the link
# lets security updates of libfbclient2 reach it.
set(links
    "${VARQUELIN_FBCLIENT}|${VARQUELIN_PASTA_PROGRAMA}/libfbclient.so.2"
    "/etc/varquelin/Varquelin.senhas|${VARQUELIN_PASTA_PROGRAMA}/Varquelin.senhas"
    "/${VARQUELIN_PASTA_PROGRAMA}/varquelin|usr/bin/varquelin")
foreach(link IN LISTS links)
    string(REPLACE "|" ";" partes "${link}")
    list(GET partes 0 alvo)
    list(GET partes 1 nome)
    get_filename_component(pasta "${nome}" DIRECTORY)
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pasta}\")
        file(CREATE_LINK \"${alvo}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${nome}\" SYMBOLIC)")
endforeach()

# The demo database: the repository's layout, so that the scripts find db/ beside them.
install(FILES ${PROJECT_SOURCE_DIR}/db/schema.sql ${PROJECT_SOURCE_DIR}/db/demo.sql
    ${PROJECT_SOURCE_DIR}/db/outra-fabrica.sql ${PROJECT_SOURCE_DIR}/db/outra-fabrica.sed
    DESTINATION usr/share/varquelin/db)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/create-db.sh ${PROJECT_SOURCE_DIR}/scripts/demo-db.sh
    DESTINATION usr/share/varquelin/scripts)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/schema-lib.sh DESTINATION usr/share/varquelin/scripts)

install(FILES ${VARQUELIN_PACOTE_DIR}/exemplo.ini DESTINATION etc/varquelin)
install(FILES "${VARQUELIN_PACOTE_DIR}/varquelin@.service" DESTINATION usr/lib/systemd/user)
# System units go where the building release's systemd says (systemd.pc): /lib/systemd/system on
# Debian 12, whose dpkg file lists are not merged into /usr yet, /usr/lib/systemd/system from Debian 13
# on, where /lib is only a link and lintian refuses files shipped through it. Without systemd.pc
# (Debian 13 keeps it in systemd-dev), the release decides.
find_program(VARQUELIN_PKG_CONFIG pkg-config)
set(VARQUELIN_UNIDADES_SISTEMA "")
if(VARQUELIN_PKG_CONFIG)
    execute_process(COMMAND ${VARQUELIN_PKG_CONFIG} --variable=systemdsystemunitdir systemd
        OUTPUT_VARIABLE VARQUELIN_UNIDADES_SISTEMA OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(VARQUELIN_UNIDADES_SISTEMA STREQUAL "")
    file(STRINGS /etc/os-release versao_debian REGEX "^VERSION_ID=")
    if(versao_debian MATCHES "\"?([0-9]+)" AND CMAKE_MATCH_1 LESS_EQUAL 12)
        set(VARQUELIN_UNIDADES_SISTEMA /lib/systemd/system)
    else()
        set(VARQUELIN_UNIDADES_SISTEMA /usr/lib/systemd/system)
    endif()
endif()
string(REGEX REPLACE "^/" "" VARQUELIN_UNIDADES_SISTEMA "${VARQUELIN_UNIDADES_SISTEMA}")
message(STATUS "Package: system units in /${VARQUELIN_UNIDADES_SISTEMA}")
install(FILES "${VARQUELIN_PACOTE_DIR}/varquelin-web@.service" "${VARQUELIN_PACOTE_DIR}/varquelin-kiosk@.service"
    DESTINATION ${VARQUELIN_UNIDADES_SISTEMA})
# The kiosk unit's PAM session (PAMName=varquelin-kiosk).
install(FILES ${VARQUELIN_PACOTE_DIR}/pam-varquelin-kiosk DESTINATION etc/pam.d RENAME varquelin-kiosk)
install(FILES ${VARQUELIN_PACOTE_DIR}/sysusers.conf DESTINATION usr/lib/sysusers.d RENAME varquelin.conf)
install(FILES ${VARQUELIN_PACOTE_DIR}/varquelin-autostart.desktop DESTINATION usr/share/doc/varquelin/examples)
install(FILES ${VARQUELIN_PACOTE_DIR}/copyright DESTINATION usr/share/doc/varquelin)
install(FILES ${VARQUELIN_PACOTE_DIR}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME varquelin)

# Man page and changelog compressed as Debian wants them: gzip -9, no name or time stamp inside.
configure_file(${VARQUELIN_PACOTE_DIR}/varquelin.1 ${gerados}/varquelin.1 @ONLY)
configure_file(${VARQUELIN_PACOTE_DIR}/changelog ${gerados}/changelog.Debian @ONLY)
foreach(arquivo varquelin.1 changelog.Debian)
    add_custom_command(OUTPUT ${gerados}/${arquivo}.gz
        COMMAND gzip -9nkf ${gerados}/${arquivo}
        DEPENDS ${gerados}/${arquivo}
        VERBATIM)
endforeach()
add_custom_target(varquelin_documentos ALL DEPENDS ${gerados}/varquelin.1.gz ${gerados}/changelog.Debian.gz)
install(FILES ${gerados}/varquelin.1.gz DESTINATION usr/share/man/man1)
install(FILES ${gerados}/changelog.Debian.gz DESTINATION usr/share/doc/varquelin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_NAME varquelin)
set(CPACK_PACKAGE_VENDOR "Varquelin developers")
set(CPACK_PACKAGE_CONTACT "Varquelin developers <varquelin@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shop-floor dashboard of pending production per sector")
# The summary above is the first line; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Varquelin reads a footwear factory's Firebird database and shows, one
production sector at a time, how many pairs are still pending per planned exit
date, program and sole type, on a screen by the production line. Overdue rows
are red, rows due today yellow; the pages turn by themselves.
.
The package installs the program in /opt/varquelin, systemd units for kiosk
screens (one runs the board alone in the cage kiosk compositor) and for the
headless web mode, an example settings file in
/etc/varquelin and the demo database's scripts in /usr/share/varquelin.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Qt and the C++ runtime as the executable links them (dpkg-shlibdeps); what is loaded at run time
# is named here: the client library, the fonts the screen is drawn with, and Qt's Firebird driver
# while the program reads through Qt Sql.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The client library keeps its package name across releases (libfbclient2) but not its Firebird
# version: 3.0 on Debian 12, 4.0 on Debian 13. The package asks for the one it was built with, and for
# the embedded engine and tools of that version (Engine12 only serves the 3.0 client, Engine13 the 4.0).
if(NOT VARQUELIN_FBCLIENT_REAL MATCHES "libfbclient\\.so\\.([0-9]+)\\.([0-9]+)")
    message(FATAL_ERROR "cannot tell the Firebird version of ${VARQUELIN_FBCLIENT_REAL}")
endif()
set(VARQUELIN_FIREBIRD_SERIE ${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
# libxext6 puts the monitor to sleep outside the settings' hours; dpkg-shlibdeps finds it too, and it is named
# here so that the package says so even when built without that step.
set(dependencias "libfbclient2 (>= ${VARQUELIN_FIREBIRD_SERIE}), fonts-dejavu-core, fonts-dejavu-extra, libxext6")
# The history's file is opened through Qt Sql's SQLite driver, a plugin loaded at run time.
string(APPEND dependencias ", libqt6sql6-sqlite")
if(TARGET Qt6::Sql)
    string(APPEND dependencias ", libqt6sql6-ibase")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${dependencias}")
# A database file on this machine opens through the embedded engine; the demo is made with isql-fb.
# The kiosk unit runs the board in cage through Qt's Wayland platform (cage starts Xwayland too), in a
# session that logind gives its seat (pam_systemd).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "firebird${VARQUELIN_FIREBIRD_SERIE}-server-core, firebird${VARQUELIN_FIREBIRD_SERIE}-utils, cage, qt6-wayland, xwayland, libpam-systemd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${VARQUELIN_PACOTE_DIR}/conffiles ${VARQUELIN_PACOTE_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
