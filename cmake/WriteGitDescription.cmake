# Writes OUTPUT, a header defining TBRES_GIT_DESCRIPTION: `git describe` of
# the checkout at SOURCE_DIR, or "" outside a checkout (a source package).
# Run as a script at build time; OUTPUT keeps its time stamp when its text
# is unchanged.
set(description "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" describe --always --dirty --tags
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE description
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
endif()
set(text "#pragma once\n#define TBRES_GIT_DESCRIPTION \"${description}\"\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
