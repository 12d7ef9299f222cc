# Finds ERFA, the library of fundamental astronomy routines whose planetary
# theory the N-body layer takes the planets' positions from, and gives the
# imported target ERFA::ERFA with its header erfa.h.
#
# Installed beside tbresConfig.cmake, so that a program built on the
# installed package finds the ERFA of its own machine rather than the path
# the package was built with. ERFA's pkg-config file (erfa.pc), when
# pkg-config is there, gives hints; the usual prefixes, CMAKE_PREFIX_PATH
# and ERFA_ROOT are searched in any case.
#
# Sets ERFA_FOUND, ERFA_VERSION (from erfa.pc, when found there),
# ERFA_INCLUDE_DIR and ERFA_LIBRARY.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(PC_ERFA QUIET erfa)
endif()

find_path(ERFA_INCLUDE_DIR erfa.h HINTS ${PC_ERFA_INCLUDE_DIRS})
find_library(ERFA_LIBRARY erfa HINTS ${PC_ERFA_LIBRARY_DIRS})
mark_as_advanced(ERFA_INCLUDE_DIR ERFA_LIBRARY)
if(PC_ERFA_VERSION)
  set(ERFA_VERSION ${PC_ERFA_VERSION})
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ERFA
  REQUIRED_VARS ERFA_LIBRARY ERFA_INCLUDE_DIR
  VERSION_VAR ERFA_VERSION)

if(ERFA_FOUND AND NOT TARGET ERFA::ERFA)
  add_library(ERFA::ERFA UNKNOWN IMPORTED)
  set_target_properties(ERFA::ERFA PROPERTIES
    IMPORTED_LOCATION "${ERFA_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ERFA_INCLUDE_DIR}")
  # A static ERFA leaves its calls of the C mathematics library to the link.
  if(ERFA_LIBRARY MATCHES "\\.a$")
    set_property(TARGET ERFA::ERFA PROPERTY INTERFACE_LINK_LIBRARIES m)
  endif()
endif()
