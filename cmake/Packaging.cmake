# Installs the window program as a desktop application (executable, menu
# entry, icons, AppStream metainfo) and describes its Debian package:
#   cmake --install build --prefix /usr
#   cd build && cpack -G DEB
# Every desktop file is named after one application id.
set(CHARGEUR_APP_ID org.chargeuraccus.ChargeurAccus)
set(CHARGEUR_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)

if(TARGET chargeur-accus)
  install(TARGETS chargeur-accus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CHARGEUR_ASSETS}/${CHARGEUR_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CHARGEUR_ASSETS}/${CHARGEUR_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at its own size and blown up for the sizes desktops ask for.
install(FILES ${CHARGEUR_ASSETS}/MAINICON.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME ${CHARGEUR_APP_ID}.png)
foreach(size IN ITEMS 48 64 128 256)
  install(FILES ${CHARGEUR_ASSETS}/icons/MAINICON-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${CHARGEUR_APP_ID}.png)
endforeach()

# Debian wants the licence beside every package's documentation.
set(CHARGEUR_COPYRIGHT ${CMAKE_BINARY_DIR}/packaging/copyright)
file(WRITE ${CHARGEUR_COPYRIGHT}
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: chargeur-accus

Files: *
Copyright: Chargeur d'accus developers
License: MIT
 Permission is hereby granted, free of charge, to any person obtaining a
 copy of this software and associated documentation files (the \"Software\"),
 to deal in the Software without restriction, including without limitation
 the rights to use, copy, modify, merge, publish, distribute, sublicense,
 and/or sell copies of the Software, and to permit persons to whom the
 Software is furnished to do so, subject to the following conditions:
 .
 The above copyright notice and this permission notice shall be included in
 all copies or substantial portions of the Software.
 .
 THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
 IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
 FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
 AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
 LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING
 FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
 DEALINGS IN THE SOFTWARE.
")
install(FILES ${CHARGEUR_COPYRIGHT}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

# ---------------------------------------------------------------- package
set(CPACK_PACKAGE_NAME chargeur-accus)
set(CPACK_PACKAGE_VENDOR "Chargeur d'accus developers")
set(CPACK_PACKAGE_CONTACT "Chargeur d'accus maintainers <maintainers@chargeuraccus.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "calculator for a constant-current charger of rechargeable cells")
set(CPACK_PACKAGE_DESCRIPTION
"A French desktop calculator that dimensions a constant-current charger for
rechargeable cells built around one PNP transistor (BC557 or BD140): supply
voltages and LED resistor from the number of cells, charge current, emitter
resistor and its rating, charge time and transistor type from the capacity.
The window shows the circuit diagram, the transistors' pin-outs and a
photograph of an assembled charger.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binary itself (dpkg-shlibdeps). Among them libqt6gui6
# also carries the plug-ins that are loaded, not linked: the JPEG decoder the
# photograph needs and the X11 platform. The window text needs a sans-serif
# font, which no library asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# A tree built for another processor makes that architecture's package;
# dpkg-shlibdeps finds the libraries of its binary among that architecture's
# multiarch packages.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CHARGEUR_CROSS_DEBIAN_ARCH})
endif()

include(CPack)
