# A Debian package of what `cmake --install` installs: `cpack -G DEB` in the build directory.
# Its dependencies are found from the binary by dpkg-shlibdeps (dpkg-dev).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bsktball)
set(CPACK_PACKAGE_VENDOR "bsktball developers")
# The project names no address of its own; .invalid marks this one as none.
set(CPACK_PACKAGE_CONTACT "bsktball developers <bsktball@bsktball.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "season statistics of basketball players")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps season statistics for the basketball players of one or more teams\n"
    "and prints offensive, defensive and personal statistics and a listing of\n"
    "IDs. A full-screen program for an 80 x 25 text terminal, and a command\n"
    "line for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY bsktball)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ICU is loaded only when a name is transliterated, so dpkg-shlibdeps does not see it.
string(REGEX MATCH "^[0-9]+" bsktball_icu_major "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libicu${bsktball_icu_major}")
# The spooler that PRN: and LPT1-3 print through.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd | cups-client")
include(CPack)
