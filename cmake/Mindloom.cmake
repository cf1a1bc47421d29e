# Shared helpers for the per-folder targets.

set(MINDLOOM_ROOT ${CMAKE_SOURCE_DIR})
set(MINDLOOM_ASSETS ${CMAKE_SOURCE_DIR}/assets)
# The application icon is drawn at the sizes of the desktop icon theme.
set(MINDLOOM_ICON_SIZES 48 64 128 256 512)

function(mindloom_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(EMSCRIPTEN)
        # The browser's compiler is clang, which warns of struct/class mismatches that matter only
        # to Microsoft's ABI.
        target_compile_options(${target} PRIVATE -Wno-mismatched-tags)
    endif()
    # Undefined behaviour stops the program, so a test fails on it instead of only printing it.
    if(MINDLOOM_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                 -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(MINDLOOM_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# mindloom_library(name SOURCES ... DEPS ...): a shared library of one folder.
# Libraries hold self-registering component types: as shared libraries they are loaded whole,
# so no registration is dropped by the linker, and libraries that call each other may do so.
function(mindloom_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(EMSCRIPTEN)
        # A page loads one program: the libraries only carry sources and requirements to it.
        add_library(${name} STATIC ${ARG_SOURCES})
    else()
        add_library(${name} SHARED ${ARG_SOURCES})
        target_link_options(${name} PRIVATE -Wl,--no-as-needed)
    endif()
    target_include_directories(${name} PUBLIC ${MINDLOOM_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${name} PUBLIC MINDLOOM_ASSETS_DIR="${MINDLOOM_ASSETS}"
                                              MINDLOOM_VERSION="${PROJECT_VERSION}")
    mindloom_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY MINDLOOM_LIBRARIES ${name})
endfunction()

# The game's subsystems call each other (the level framework opens panels, panels start levels),
# so a program that links one game library links them all.
set(MINDLOOM_GAME_LIBRARIES game_core game_services game_ui game_drag game_play game_connect)

# Links our libraries so each is loaded even when nothing names a symbol of it (registrations).
function(mindloom_link_whole target)
    set(libs ${ARGN})
    foreach(lib ${ARGN})
        if(lib MATCHES "^game_")
            foreach(g ${MINDLOOM_GAME_LIBRARIES})
                if(TARGET ${g})
                    list(APPEND libs ${g})
                endif()
            endforeach()
            break()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES libs)
    target_link_options(${target} PRIVATE -Wl,--no-as-needed)
    target_link_libraries(${target} PRIVATE ${libs})
endfunction()

# Every test runs against loopback only: each web address the game fetches points at a closed
# loopback port unless a test starts its own server (SettingsTest checks that none is missed).
# Links are handed to `true`, so no test opens a browser.
set(MINDLOOM_TEST_ENV
    "MINDLOOM_LINK_OPENER=true"
    "MINDLOOM_CLOCK_URL=http://127.0.0.1:9/api/timezone/EST"
    "MINDLOOM_CONNECTIVITY_URL=http://127.0.0.1:9/generate_204"
    "SDL_AUDIODRIVER=dummy"
    "MINDLOOM_TEST_SUITE=1")

# mindloom_test(name SOURCES ... LIBS ... [LABEL unit]): one gtest binary per module.
function(mindloom_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    mindloom_warnings(${name})
    mindloom_link_whole(${name} ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL}
                         ENVIRONMENT "${MINDLOOM_TEST_ENV};SDL_VIDEODRIVER=dummy"
                         TIMEOUT 300)
endfunction()

# mindloom_benchmark(name SOURCES ... LIBS ...): a Google Benchmark program, built by the
# `benchmarks` target and never run by ctest.
if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
endif()
function(mindloom_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    mindloom_warnings(${name})
    mindloom_link_whole(${name} ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
    add_dependencies(benchmarks ${name})
endfunction()
