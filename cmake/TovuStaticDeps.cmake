# Every shared object the game needs is mapped and relocated by the dynamic loader before main() runs, and
# that is a large part of a start's CPU. ICU and SQLite are used by our code alone (no other library the
# game loads needs them) and Debian's -dev packages ship their static archives, so the optimised builds
# link them in: three shared objects fewer to load. Debug builds (the tests) keep the shared libraries, so
# that each of the many test programs does not carry its own copy of ICU's data.
#
# Include after find_package(SQLite3) and before the folder that finds ICU (server/), which then uses the
# target made here.
option(TOVU_STATIC_DEPS "Link ICU and SQLite statically in optimised builds" ON)

function(tovu_static_archive out name)
    find_library(${out} NAMES lib${name}.a NO_CACHE)
    if(NOT ${out})
        message(FATAL_ERROR "TOVU_STATIC_DEPS: lib${name}.a not found (scripts/setup.sh installs it)")
    endif()
    set(${out} ${${out}} PARENT_SCOPE)
endfunction()

# Each of `items` for optimised builds only, or for Debug builds only.
function(tovu_per_config out when)
    set(result "")
    foreach(item ${ARGN})
        list(APPEND result "$<${when}:${item}>")
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

if(TOVU_STATIC_DEPS)
    set(tovu_optimised "$<NOT:$<CONFIG:Debug>>")
    set(tovu_debug "$<CONFIG:Debug>")

    tovu_static_archive(tovu_sqlite_a sqlite3)
    foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
        set_property(TARGET SQLite::SQLite3 PROPERTY IMPORTED_LOCATION_${config} ${tovu_sqlite_a})
    endforeach()
    tovu_per_config(tovu_sqlite_needs ${tovu_optimised} m ${CMAKE_DL_LIBS} Threads::Threads)
    set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${tovu_sqlite_needs})

    pkg_check_modules(ICU REQUIRED icu-uc icu-i18n)
    tovu_static_archive(tovu_icui18n_a icui18n)
    tovu_static_archive(tovu_icuuc_a icuuc)
    tovu_static_archive(tovu_icudata_a icudata)
    tovu_per_config(tovu_icu_static ${tovu_optimised} ${tovu_icui18n_a} ${tovu_icuuc_a} ${tovu_icudata_a} m
                    ${CMAKE_DL_LIBS} Threads::Threads)
    tovu_per_config(tovu_icu_shared ${tovu_debug} ${ICU_LINK_LIBRARIES})
    add_library(PkgConfig::ICU INTERFACE IMPORTED GLOBAL)
    target_include_directories(PkgConfig::ICU INTERFACE ${ICU_INCLUDE_DIRS})
    target_compile_options(PkgConfig::ICU INTERFACE ${ICU_CFLAGS_OTHER})
    target_link_libraries(PkgConfig::ICU INTERFACE ${tovu_icu_static} ${tovu_icu_shared})
endif()
