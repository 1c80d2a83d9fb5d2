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
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/pictavo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/pictavo.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pictavo developers")
set(CPACK_PACKAGE_CONTACT "Pictavo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer and picture patch maker for Siemens phone firmware")
set(CPACK_PACKAGE_DESCRIPTION
    "Pictavo lists and shows the pictures inside the fullflash of Siemens S-Gold and New-SGold phones, exports and converts them, and writes ViKlay patches that replace them. pictavo-cli drives the same commands from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pictavo developers")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# A program built against one Qt minor version needs at least that version at
# run time; the window also needs the platform plugins, which no library
# dependency reveals. The C and C++ runtimes come with these libraries.
set(PICTAVO_QT_AT_LEAST "(>= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR})")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 ${PICTAVO_QT_AT_LEAST}, libqt6gui6 ${PICTAVO_QT_AT_LEAST}, libqt6core6 ${PICTAVO_QT_AT_LEAST}, qt6-qpa-plugins")
include(CPack)
