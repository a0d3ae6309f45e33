# Build helpers shared by every folder of the suite.

# Our own code is held to warnings-as-errors; third-party headers come in as SYSTEM.
function(tarnwick_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    # The fuzz build uses another compiler, whose warnings differ; it must not stop on them.
    if(NOT TARNWICK_FUZZ)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # With the sanitizers gcc reports values in the standard library's own headers (regex,
    # function) as maybe used uninitialized, where they are not.
    if(TARNWICK_SANITIZE)
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
endfunction()

# A program of the suite: built straight into the laid-out home directory under the exact
# file name the other programs start it by, and installed the same way.
#   tarnwick_program(<target> FILE_NAME <name> [SUBDIR <dir>] SOURCES ... LIBS ...)
function(tarnwick_program target)
    cmake_parse_arguments(P "" "FILE_NAME;SUBDIR" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    tarnwick_warnings(${target})
    target_link_libraries(${target} PRIVATE ${P_LIBS})
    set(out_dir ${TARNWICK_HOME_DIR})
    set(install_dir .)
    if(P_SUBDIR)
        set(out_dir ${TARNWICK_HOME_DIR}/${P_SUBDIR})
        set(install_dir ${P_SUBDIR})
    endif()
    get_filename_component(stem ${P_FILE_NAME} NAME_WLE)
    get_filename_component(ext ${P_FILE_NAME} LAST_EXT)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${out_dir}
        OUTPUT_NAME ${stem}
        SUFFIX "${ext}")
    install(TARGETS ${target} RUNTIME DESTINATION ${install_dir})
endfunction()

# A GoogleTest binary. Tests are listed when ctest runs, never at build time, so a test
# binary that needs a display does not run on a machine without one while building.
#   tarnwick_gtest(<target> SOURCES ... LIBS ... [QT])
function(tarnwick_gtest target)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${T_SOURCES})
    tarnwick_warnings(${target})
    if(T_QT)
        target_link_libraries(${target} PRIVATE ${T_LIBS} tarnwick_qt_gtest_main GTest::gtest)
    else()
        target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest_main)
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${target}."
        NO_PRETTY_VALUES
        TEST_LIST ${target}_TESTS
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The environment is set once the tests are found, by a file ctest reads after the list:
    # gtest_discover_tests keeps only the first item of a list given in its PROPERTIES.
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "SDL_AUDIODRIVER=dummy"
        "TARNWICK_HOME=${TARNWICK_HOME_DIR}")
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(WRITE ${environment_file}
        "if(${target}_TESTS)\n"
        "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# An end-to-end test: a bash script that sources tests/e2e/lib.sh, starts real programs from
# a copy of the laid-out home directory under Xvfb and checks what a user would see. Each takes
# one of two display slots, taken in turn, so that at most two run at once: many X servers
# with their windows at once starve each other's event loops, and a window that comes up late
# fails a test that would pass on a user's desktop.
#   tarnwick_e2e_test(<name> <script> [DEPENDS targets...])
function(tarnwick_e2e_test name script)
    get_property(count GLOBAL PROPERTY TARNWICK_E2E_COUNT)
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR slot "${count} % 2")
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY TARNWICK_E2E_COUNT ${count})
    add_test(NAME ${name} COMMAND bash ${script})
    set_tests_properties(${name} PROPERTIES
        LABELS e2e
        TIMEOUT 180
        RESOURCE_LOCK tarnwick_display_${slot}
        ENVIRONMENT "TARNWICK_BUILD_HOME=${TARNWICK_HOME_DIR};E2E_ARTIFACTS_ROOT=${CMAKE_BINARY_DIR}/artifacts;E2E_LIB=${CMAKE_SOURCE_DIR}/tests/e2e/lib.sh")
endfunction()
