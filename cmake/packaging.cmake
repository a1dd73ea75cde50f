# The Debian package: `cmake --build build --target package` (or `cpack -G DEB` in the build
# folder) writes velorina_<version>_<arch>.deb, installing under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorina)
set(CPACK_PACKAGE_VENDOR "Velorina")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velorina <suporte@velorina.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cadastro da igreja para a secretaria")
set(CPACK_PACKAGE_DESCRIPTION
    "Cadastro de uma igreja presbiteriana e de suas congregações: rol de membros, pastores, \
oficiais, conselho e junta diaconal, movimentação dos membros e relatórios impressos. \
Os dados ficam num banco criptografado na pasta de dados do usuário.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velorina.com.br")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links are found by dpkg-shlibdeps, with their exact versions;
# only what the program loads at run time without linking it is named here: Qt's Portuguese
# translations. No recommendation: the X11 platform ships with Qt's GUI library, and a
# Wayland session runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
