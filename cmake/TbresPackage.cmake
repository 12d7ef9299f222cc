# The CMake package of the installed library: find_package(tbres) gives the
# targets tbres::core, tbres::dynamics and tbres::systems with their headers
# <tbres/core/NAME.hpp>, <tbres/dynamics/NAME.hpp> and <tbres/systems/NAME.hpp>.
# Every path in it is relative to the prefix, and its dependencies are found
# again on the machine that uses it (ERFA by the find module shipped with
# it), so an installed tree can be moved or copied elsewhere.
include(CMakePackageConfigHelpers)
set(tbres_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tbres)
install(EXPORT tbresTargets NAMESPACE tbres:: DESTINATION ${tbres_package_dir})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/tbresConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tbresConfig.cmake
  INSTALL_DESTINATION ${tbres_package_dir})
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/tbresConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/tbresConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/tbresConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/FindERFA.cmake
  DESTINATION ${tbres_package_dir})

# The licence, the changelog and how to cite, where a distribution looks.
install(FILES
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/CITATION.cff
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
