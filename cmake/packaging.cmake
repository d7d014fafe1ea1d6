# packaging.cmake: the install rules of the manual page and of libequalg with its CMake package
# (find_package(equalg)), and the Debian package of the program (cpack -G DEB).
# The program itself is installed into bin/ by src/dialogue, equalg-check (behind
# equalg --check) into libexec/equalg/ by src/checker, the Python module by python/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Uncompressed: man-db reads it as it is.
install(FILES ${PROJECT_SOURCE_DIR}/man/equalg.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# libequalg: both libraries, the header, and the package files that give a user the targets
# equalg::equalg (shared) and equalg::equalg_static.
set(EQUALG_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/equalg)
install(TARGETS equalg_shared equalg_static EXPORT equalgTargets COMPONENT library
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/library/include/equalg/equalg.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/equalg COMPONENT library)
install(EXPORT equalgTargets NAMESPACE equalg:: DESTINATION ${EQUALG_CMAKE_DIR}
        COMPONENT library)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/equalgConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/equalgConfig.cmake
                              INSTALL_DESTINATION ${EQUALG_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/equalgConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/equalgConfig.cmake
              ${PROJECT_BINARY_DIR}/equalgConfigVersion.cmake
        DESTINATION ${EQUALG_CMAKE_DIR} COMPONENT library)

set(EQUALG_PACKAGE_MAINTAINER "equalg maintainers <maintainers@equalg.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# Everything the install rules install, for `make install`, which builds no tests.
add_custom_target(equalg_installed)
add_dependencies(equalg_installed equalg equalg-check equalg_shared equalg_static)
if(TARGET equalg_python)
  add_dependencies(equalg_installed equalg_python)
endif()

set(CPACK_GENERATOR DEB)
# One package per component: equalg holds the program, equalg-check and the manual page (the
# rules without a component), python3-equalg the module when it is built; the C++ library goes
# in neither.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME equalg)
if(TARGET equalg_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-equalg)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for this python3's minor version only.
  math(EXPR next_minor "${EQUALG_PYTHON_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= 3.${EQUALG_PYTHON_MINOR}), python3 (<< 3.${next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "The Python module equalg solves algebraic equations of degree 2 to 80 by the equalg
program's own steps, with its exact digits: the roots are the values the program
writes, and the results come back as the bytes it writes to a redirected output.")
endif()
set(CPACK_PACKAGE_NAME equalg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "equalg")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "solve algebraic equations of degree 2 to 80 by Bairstow's method")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # as Debian ships programs; the fault address is a code offset, kept

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${EQUALG_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; CPack puts the summary line in front and indents it as
# Debian policy asks (an empty line becomes " .").
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "equalg is a console program for Linux terminals. It reads the degree of an
algebraic equation (2 to 80) and its real coefficients, finds every root by
extracting quadratic factors with Bairstow's method, checks each root with
Horner's scheme in complex arithmetic and writes the time the work took.

Its screens are Italian and its output is code page 437, byte for byte that of
the PC text-mode program it replaces, also when standard input and output are
redirected.")
# Depends from the libraries the executable links (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # equalg_<version>_<arch>.deb

include(CPack)
