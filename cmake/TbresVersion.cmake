# The version the tool reports: the project version, and the checkout's git
# description when built from one. The description is written at every
# build, not when CMake configures, so that `tbres --version` names the
# commit (and whether the tree was changed) that the program was built from;
# the header is rewritten only when the description changes, so that an
# unchanged checkout rebuilds nothing.
set(TBRES_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
add_custom_target(tbres_git_description
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DOUTPUT=${TBRES_GENERATED_DIR}/git_description.hpp
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteGitDescription.cmake
  BYPRODUCTS ${TBRES_GENERATED_DIR}/git_description.hpp
  VERBATIM)
