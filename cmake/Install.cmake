# What `cmake --install` puts where, and the Debian package CPack builds from the same rules: the
# programs, the Python package in Debian's dist-packages, the desktop entry with its icon, the
# manual pages and the licence.
include(GNUInstallDirs)

# `kestrane --version` says the project's version, as kestrane-cli's does.
if(TARGET kestrane)
    target_compile_definitions(kestrane PRIVATE KESTRANE_VERSION="${PROJECT_VERSION}")
endif()

set(kestrane_manual_pages)
foreach(program kestrane kestrane-cli kestrane-mpi)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        list(APPEND kestrane_manual_pages ${CMAKE_SOURCE_DIR}/packaging/man/${program}.1)
    endif()
endforeach()
install(FILES ${kestrane_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET kestrane)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/kestrane.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/kestrane.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

if(TARGET kestrane_python)
    # Debian's interpreter looks in lib/python3/dist-packages under its prefix for every 3.x;
    # another Python in its own site-packages.
    if(Python3_SITEARCH MATCHES "dist-packages")
        set(kestrane_python_default_dir lib/python3/dist-packages)
    else()
        set(kestrane_python_default_dir
            ${CMAKE_INSTALL_LIBDIR}/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/site-packages)
    endif()
    set(KESTRANE_PYTHON_INSTALL_DIR ${kestrane_python_default_dir}
        CACHE STRING "Where the Python package kestrane is installed, under the prefix")
    install(TARGETS kestrane_python LIBRARY DESTINATION ${KESTRANE_PYTHON_INSTALL_DIR}/kestrane)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/python/kestrane/
            DESTINATION ${KESTRANE_PYTHON_INSTALL_DIR}/kestrane
            FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi" PATTERN "py.typed"
            PATTERN "__pycache__" EXCLUDE)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrane
        RENAME copyright)

# cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrane)
set(CPACK_PACKAGE_VENDOR "Kestrane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "collision cross-sections, mobility and diffusion of ions")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestrane developers <kestrane@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/kestrane")
# CPack puts the summary first and indents the rest as a Debian description wants.
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrane computes the collision cross-section of a molecular ion by the projection
approximation, averaged over orientations on the program's own Alpha/Beta grid or over the
sphere with a standard error, and from it the reduced mobility and the diffusion coefficient.
It reads Gaussian, Spartan, XYZ, MOBCAL, PDB and mmCIF files.

The package holds the desktop program (kestrane), the command-line tool (kestrane-cli) and the
Python module kestrane for Debian's python3, which works with RDKit, MDAnalysis and ASE.
Licence: Apache-2.0.")
set(CPACK_STRIP_FILES ON)
# The libraries the programs link decide the package's dependencies; the Python module needs
# Debian's interpreter of the version it was built for, and NumPy.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET kestrane_python)
    math(EXPR kestrane_python_next "${Python3_VERSION_MINOR} + 1")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${kestrane_python_next}), python3-numpy")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-rdkit, python3-mdanalysis, python3-ase")
endif()
include(CPack)
