# The Debian package: `cpack -G DEB` in a build directory makes
# qmlink_<version>_<arch>.deb of what `cmake --install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qmlink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(QM_PACKAGE_MAINTAINER "qmlink developers <qmlink@qmlink.org>" CACHE STRING
    "The package's Maintainer: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${QM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${QM_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "computer side of the QM-7 measuring instrument")
set(CPACK_PACKAGE_DESCRIPTION "qmlink reads the configuration and the stored readings of a QM-7 over a
serial line, keeps them as data files, shows the live reading and writes
reports to the screen, a printer or PDF files, in nine languages.

Also qmdata (data files as CSV, JSON and plots), qm7sim (an instrument
simulator on a pseudo-terminal) and rn55list (a resistor stock list).")
set(CPACK_STRIP_FILES ON)
# What the programs load, as Debian 12 packages it (the libraries of their
# ELF NEEDED entries in any build, freetype and zlib included, which some
# builds link directly; a test checks the list against them), plus what they
# open at run time that no linker sees: the font of the pdf: printer and the
# PLplot driver of qmdata's pictures. Listed rather than found by
# dpkg-shlibdeps, so that packaging needs nothing beyond cmake.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libncursesw6 (>= 6), libtinfo6 (>= 6), \
libcairo2 (>= 1.15.8), libfontconfig1 (>= 2.12.6), libfreetype6 (>= 2.6), zlib1g (>= 1:1.2), \
libplplot17 (>= 5.15.0+dfsg), plplot-driver-cairo, fonts-dejavu-core")
# The lp of spooler printers (rn55list by default, a command:lp printer of
# QMLINK.CFG).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# The oblique face of the PDF pages' font; without it fontconfig slants the upright one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra")
include(CPack)
