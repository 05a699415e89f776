# Debian packages of the install components, made by `cpack -G DEB` in a build configured with
# -DTILVO_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both). One package a
# component:
#
#   component     package                  holds
#   runtime       sevlit                   libplatform, libsevlitwidgets, Sevlit.ocx, regsvr;
#                                          registers Sevlit.ocx
#   development   sevlit-dev               headers, CMake package, the .so links, container
#   designer      sevlit-designer-plugin   the Qt Designer plugin
#   quick         qml6-module-sevlit       the QML module Sevlit
#   tilvo         tilvo                    the program, its desktop and autostart entries, icons
#
# A later package is one more row of tilvo_deb_package() below and its files' COMPONENT.
if(NOT TILVO_PACKAGE)
  return()
endif()
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "TILVO_PACKAGE needs -DCMAKE_INSTALL_PREFIX=/usr (got ${CMAKE_INSTALL_PREFIX})")
endif()

# The package version is the top entry of the Debian changelog, which must be this version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^tilvo \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: its top entry is not of version ${PROJECT_VERSION}: ${changelog_top}")
endif()
set(deb_release ${CMAKE_MATCH_1})

# What every package carries in /usr/share/doc/<package>: the copyright file and the changelog,
# compressed as Debian wants it (no name or time stamp, best compression).
set(deb_doc ${CMAKE_BINARY_DIR}/packaging/debian)
add_custom_command(OUTPUT ${deb_doc}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${deb_doc}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${deb_doc}/changelog.Debian.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog COMMENT "Compressing the Debian changelog")
add_custom_target(deb_changelog ALL DEPENDS ${deb_doc}/changelog.Debian.gz)

# The maintainer scripts of the runtime: the system registry of /usr/share, where users' lookups
# find it (XDG_DATA_DIRS defaults to /usr/local/share:/usr/share).
set(SYSTEM_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR})
set(SYSTEM_REGISTRY ${SYSTEM_DATA_DIR}/component-registry/registry.txt)
set(SEVLIT_OCX ${CMAKE_INSTALL_PREFIX}/${SEVLIT_MODULE_DIR}/Sevlit.ocx)
# postinst and prerm call regsvr through one shell function, written into each of them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/regsvr.sh.in)
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/regsvr.sh.in SEVLIT_REGSVR)
string(CONFIGURE "${SEVLIT_REGSVR}" SEVLIT_REGSVR @ONLY)
string(STRIP "${SEVLIT_REGSVR}" SEVLIT_REGSVR)
foreach(script postinst prerm postrm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${script}.in ${deb_doc}/runtime/${script} @ONLY)
endforeach()
file(WRITE ${deb_doc}/tilvo/conffiles "${TILVO_AUTOSTART_DIR}/tilvo.desktop\n")

set(deb_components "")
# tilvo_deb_package(COMPONENT NAME SECTION SUMMARY DESCRIPTION [DEPENDS ...] [ENHANCES ...]
#                   [CONTROL FILE...] [OVERRIDES FILE])
# CONTROL: maintainer scripts and other control files; OVERRIDES: lintian overrides of its own.
function(tilvo_deb_package component name section summary description)
  cmake_parse_arguments(P "" "OVERRIDES" "DEPENDS;RECOMMENDS;ENHANCES;CONTROL" ${ARGN})
  string(TOUPPER ${component} C)
  set(CPACK_DEBIAN_${C}_PACKAGE_NAME ${name} PARENT_SCOPE)
  set(CPACK_DEBIAN_${C}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_COMPONENT_${C}_DESCRIPTION "${summary}\n${description}" PARENT_SCOPE)
  list(JOIN P_DEPENDS ", " depends)
  set(CPACK_DEBIAN_${C}_PACKAGE_DEPENDS "${depends}" PARENT_SCOPE)
  list(JOIN P_RECOMMENDS ", " recommends)
  set(CPACK_DEBIAN_${C}_PACKAGE_RECOMMENDS "${recommends}" PARENT_SCOPE)
  list(JOIN P_ENHANCES ", " enhances)
  set(CPACK_DEBIAN_${C}_PACKAGE_ENHANCES "${enhances}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${C}_PACKAGE_CONTROL_EXTRA "${P_CONTROL}" PARENT_SCOPE)
  install(FILES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/copyright ${deb_doc}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${name} COMPONENT ${component})
  # What lintian says of every package that is meant so (the reasons are in the file).
  set(DEB_PACKAGE ${name})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/lintian-overrides.in
    ${deb_doc}/${component}/${name} @ONLY)
  if(P_OVERRIDES)
    file(READ ${P_OVERRIDES} more)
    file(APPEND ${deb_doc}/${component}/${name} "${more}")
  endif()
  install(FILES ${deb_doc}/${component}/${name}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
  set(deb_components ${deb_components} ${component} PARENT_SCOPE)
endfunction()

set(runtime_version "sevlit (= ${PROJECT_VERSION}-${deb_release})")
tilvo_deb_package(runtime sevlit libs
  "seven-segment LED display controls and their component runtime"
  "Sevlit.ocx holds four display controls that host programs place on their
windows: a single seven-segment digit (Ind), a number kept within a minimum and
a maximum (Num), a punctuation mark (Punct) and a stopwatch (Sec), each with
its colours, saved settings, mouse events and property pages. The controls'
code is the Qt widget library libsevlitwidgets, which Qt programs link as well.

The package also holds libplatform, the component runtime that the controls and
their hosts share (component registry, forms measured in twips, control
hosting), and regsvr, which registers server libraries. Installing it enters
Sevlit.ocx in the system registry, for every user."
  # The faces that the runtime's font substitutes name (platform/forms/fonts.cpp), and Qt's own
  # texts in the user's language.
  DEPENDS fonts-liberation fonts-dejavu-core qt6-translations-l10n
  CONTROL ${deb_doc}/runtime/postinst ${deb_doc}/runtime/prerm ${deb_doc}/runtime/postrm
    ${CMAKE_CURRENT_LIST_DIR}/debian/triggers
  OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/debian/sevlit.lintian-overrides)
tilvo_deb_package(development sevlit-dev libdevel
  "Sevlit LED display controls - development files"
  "The headers of the component runtime and of the controls, the links to
libplatform and libsevlitwidgets and the CMake package for
find_package(Sevlit), with which another program creates the controls through
the registry, or links them as Qt widgets (Sevlit::Widgets), in forms compiled
by uic too. The test container, a window for trying any registered control,
comes with them."
  DEPENDS "${runtime_version}" qt6-base-dev)
if(TARGET sevlit_designer)
  tilvo_deb_package(designer sevlit-designer-plugin devel
    "Sevlit LED display controls - Qt Designer plugin"
    "Places the four Sevlit controls in the widget box of Qt Designer, in a group
of their own, with their properties in the property editor; forms that use them
load through QUiLoader as well. The plugin uses the controls' own widget
library, the one that programs link."
    DEPENDS "${runtime_version}" ENHANCES designer-qt6)
endif()
if(TARGET sevlit_quick)
  tilvo_deb_package(quick qml6-module-sevlit libs
    "Sevlit LED display controls - QML module"
    "The four Sevlit displays for Qt Quick (import Sevlit): Ind, Num, Punct and
Sec, drawn by the scene graph with the same figures, ranges and rules as the
widgets, with their refusals as a signal, mouse signals measured in twips and
their accessible role, name and value."
    DEPENDS "${runtime_version}" qml6-module-qtquick)
endif()
tilvo_deb_package(tilvo tilvo misc
  "one humorous law of Tilvo at log-on"
  "tilvo greets every user at log-on with one humorous law from its built-in
Russian catalogue, the Laws of Tilvo: 300 law numbers in 18 topics. A small,
black window stays on top of the others while a green LED number counts down
from 20; then the window folds up and the program ends. A click holds it open.

The package starts tilvo at every user's log-on through the desktop's autostart
folder; a user turns that off for themselves in their own autostart settings."
  DEPENDS "${runtime_version}" CONTROL ${deb_doc}/tilvo/conffiles)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Гливер")
set(CPACK_PACKAGE_CONTACT "Гливер <author@tilvo.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# Staged under DESTDIR: the absolute /etc path stays in the package, and the install step that
# registers Sevlit.ocx sees a staged install and leaves it to the maintainer scripts.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${deb_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${deb_release})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SOURCE tilvo)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tilvo.invalid/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libplatform, for the other packages' dpkg-shlibdeps: from the runtime's staging folder beside
# theirs (their dependency on it is the exact version above).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../runtime/${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
