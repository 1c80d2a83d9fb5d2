# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
# The programs find their language files and ReadMe.txt in ../share/pictavo
# seen from their own folder, so bin/ and share/ stay side by side under the
# prefix whatever GNUInstallDirs would say. An installed program folder is not
# writable for a user, so the configuration lives in the user's configuration
# folder.

install(TARGETS pictavo pictavo-cli RUNTIME DESTINATION bin)

file(GLOB PICTAVO_INSTALL_LANGUAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/*.lng)
install(FILES ${PICTAVO_INSTALL_LANGUAGES} DESTINATION share/pictavo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/ReadMe.txt DESTINATION share/pictavo OPTIONAL)

if(UNIX)
    # The desktop entry keeps the reverse-DNS name of the AppStream id, which
    # software centres use to tie the two together. The icon keeps its short
    # name: the per-user desktop entries of the file-type association name it.
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/io.github.pictavo.Pictavo.desktop DESTINATION share/applications)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/io.github.pictavo.Pictavo.metainfo.xml DESTINATION share/metainfo)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/pictavo.svg DESTINATION share/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/completion/pictavo-cli
        DESTINATION share/bash-completion/completions)

    # Manual pages and the changelog are compressed as Debian wants them:
    # gzip -9 without the name and time stamp, so a rebuild gives the same bytes.
    find_program(PICTAVO_GZIP gzip REQUIRED)
    set(PICTAVO_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
    set(PICTAVO_MAN_PAGES ${PICTAVO_DOC_DIR}/pictavo.1 ${PICTAVO_DOC_DIR}/pictavo-cli.1)
    foreach(page IN ITEMS pictavo pictavo-cli)
        configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/man/${page}.1.in ${PICTAVO_DOC_DIR}/${page}.1 @ONLY)
    endforeach()
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/debian/changelog ${PICTAVO_DOC_DIR}/changelog COPYONLY)
    set(PICTAVO_COMPRESSED_DOCS)
    foreach(document IN LISTS PICTAVO_MAN_PAGES ITEMS ${PICTAVO_DOC_DIR}/changelog)
        add_custom_command(OUTPUT ${document}.gz
            COMMAND ${PICTAVO_GZIP} -9nkf ${document}
            DEPENDS ${document}
            VERBATIM)
        list(APPEND PICTAVO_COMPRESSED_DOCS ${document}.gz)
    endforeach()
    add_custom_target(pictavo_docs ALL DEPENDS ${PICTAVO_COMPRESSED_DOCS})
    install(FILES ${PICTAVO_DOC_DIR}/pictavo.1.gz ${PICTAVO_DOC_DIR}/pictavo-cli.1.gz DESTINATION share/man/man1)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/debian/copyright ${PICTAVO_DOC_DIR}/changelog.gz
        DESTINATION share/doc/pictavo)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION share/lintian/overrides RENAME pictavo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pictavo developers")
set(CPACK_PACKAGE_CONTACT "Pictavo developers <pictavo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and picture patch maker for Siemens phone firmware")
# Debian wants the long description in lines of at most 80 characters; CPack
# keeps the line breaks as they are written here, after the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pictavo lists and shows the pictures inside the fullflash of Siemens S-Gold
and New-SGold phones, exports and converts them, and writes ViKlay patches
that replace them. pictavo-cli drives the same commands from the command
line and checks a patch against the fullflash before it goes to the phone.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/pictavo/pictavo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pictavo developers <pictavo@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The library dependencies, with their versions, come from dpkg-shlibdeps. The
# window also needs the platform plugins, which no library dependency reveals.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
