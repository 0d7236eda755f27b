# Installs the programs as Debian installs its own (executables without a
# .comment section, manual pages and changelog compressed with gzip -9n, a
# machine-readable copyright file), the window program as a desktop
# application (menu entry, icons, AppStream metainfo), and describes the
# Debian package:
#   cmake --install build --prefix /usr
#   cpack --preset build-deb                (make deb)
# Every desktop file is named after one application id.
set(CHARGEUR_APP_ID org.chargeuraccus.ChargeurAccus)
set(CHARGEUR_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../assets)
set(CHARGEUR_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
find_program(GZIP gzip REQUIRED)

# ---------------------------------------------------------------- programs
# The window, and chargeur-lot as the program for scripts. The compiler's
# identification (.comment) is left out of the installed file: it says
# nothing to users and differs from one compiler build to the next.
set(CHARGEUR_PROGRAMS "")
foreach(program IN ITEMS chargeur-accus chargeur-lot)
  if(TARGET ${program})
    list(APPEND CHARGEUR_PROGRAMS ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(CODE "execute_process(
      COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endforeach()

# gzip -9n: best compression, no name or time stamp, so the same bytes from
# one build to the next. Each SOURCE lands as OUTPUT (ending in .gz).
set(CHARGEUR_COMPRESSED "")
function(chargeur_compress source output)
  string(REGEX REPLACE "\\.gz$" "" uncompressed ${output})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${uncompressed}
    COMMAND ${GZIP} -9nf ${uncompressed}
    DEPENDS ${source}
    VERBATIM)
  set(CHARGEUR_COMPRESSED ${CHARGEUR_COMPRESSED} ${output} PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------- manual pages
# assets/man/PROGRAM.1.in in English, assets/man/fr/PROGRAM.1.in in French,
# each given the project's version.
foreach(program IN LISTS CHARGEUR_PROGRAMS)
  foreach(language IN ITEMS "" "fr/")
    set(page ${CHARGEUR_ASSETS}/man/${language}${program}.1.in)
    set(configured ${CHARGEUR_PACKAGING}/man-pages/${language}${program}.1)
    set(compressed ${CHARGEUR_PACKAGING}/man/${language}man1/${program}.1.gz)
    configure_file(${page} ${configured} @ONLY)
    chargeur_compress(${configured} ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man1)
  endforeach()
endforeach()

# ---------------------------------------------------------------- documentation
# A native package's changelog, in Debian's format: its first entry is this
# version (checked by tests/assets/check-package.sh).
chargeur_compress(${CHARGEUR_ASSETS}/changelog ${CHARGEUR_PACKAGING}/doc/changelog.gz)
install(FILES ${CHARGEUR_PACKAGING}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file in Debian's machine-readable format, made from LICENSE:
# its copyright line (years and holder) and its text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE CHARGEUR_LICENSE)
if(NOT CHARGEUR_LICENSE MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no line \"Copyright (c) YEARS HOLDER\" followed by the text")
endif()
set(CHARGEUR_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
# Debian's layout of a licence text: each line indented by one space, an
# empty line written as " .".
string(REPLACE "\n\n" "\n.\n" CHARGEUR_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " CHARGEUR_LICENSE_TEXT " ${CHARGEUR_LICENSE_TEXT}")
file(CONFIGURE OUTPUT ${CHARGEUR_PACKAGING}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${CHARGEUR_COPYRIGHT_HOLDER}
License: Expat

License: Expat
${CHARGEUR_LICENSE_TEXT}
")
install(FILES ${CHARGEUR_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(packaging-files ALL DEPENDS ${CHARGEUR_COMPRESSED})

# ---------------------------------------------------------------- desktop
if(TARGET chargeur-accus)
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
endif()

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
photograph of an assembled charger. The program chargeur-lot computes the
same from commands on standard input, for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries themselves (dpkg-shlibdeps). Among them libqt6gui6
# also carries the plug-ins that are loaded, not linked: the JPEG decoder the
# photograph needs and the X11 platform. The window text needs a sans-serif
# font, Qt's own texts (the entries' context menu) their French
# translations, and a Wayland session without XWayland Qt's Wayland
# platform: no library asks for any of them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-translations-l10n, qt6-wayland")
# A tree built for another processor makes that architecture's package;
# dpkg-shlibdeps finds the libraries of its binary among that architecture's
# multiarch packages.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CHARGEUR_CROSS_DEBIAN_ARCH})
endif()

include(CPack)
