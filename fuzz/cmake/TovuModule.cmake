# The repository's module function, with warnings kept but not turned into errors for the fuzz build.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/TovuModule.cmake)

function(tovu_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
