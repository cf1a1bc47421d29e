# The browser build (emcmake): the game as one WebAssembly program with its assets packed, from
# the static libraries that tools/web/deps.sh builds. No network library, threads, tests, tools,
# benchmarks or install: the page is the program.

set(MINDLOOM_WEB_FONTS_SCRIPT ${CMAKE_SOURCE_DIR}/tools/web/fonts.py CACHE FILEPATH
    "Writes the subset fonts the page packs at /fonts")
set(MINDLOOM_WEB_PREFIX "" CACHE PATH "The static libraries' prefix (tools/web/deps.sh)")
# Debian's Python has Debian's fontTools.
if(EXISTS /usr/bin/python3 AND NOT Python3_EXECUTABLE)
    set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(NOT EXISTS ${MINDLOOM_WEB_FONTS_SCRIPT})
    message(FATAL_ERROR "The page's fonts are made by ${MINDLOOM_WEB_FONTS_SCRIPT}, which is missing")
endif()

find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
# A text shaper in the prefix names the thread library among its requirements (it links none here).
find_package(Threads)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
# Every library from the prefix: emscripten's own SDL2 package is a "port" that downloads.
if(MINDLOOM_WEB_PREFIX)
    foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d nlohmann_json)
        cmake_path(IS_PREFIX MINDLOOM_WEB_PREFIX "${${pkg}_DIR}" NORMALIZE _inside)
        if(NOT _inside)
            message(FATAL_ERROR "${pkg} comes from ${${pkg}_DIR}, not from ${MINDLOOM_WEB_PREFIX}")
        endif()
    endforeach()
endif()
# SDL's configure found iconv in the C library, yet records it as a library of its own.
if(TARGET SDL2::SDL2-static)
    get_target_property(_sdl_links SDL2::SDL2-static INTERFACE_LINK_LIBRARIES)
    list(REMOVE_ITEM _sdl_links "$<LINK_ONLY:iconv>" "$<LINK_ONLY:>")
    set_target_properties(SDL2::SDL2-static PROPERTIES INTERFACE_LINK_LIBRARIES "${_sdl_links}")
endif()
# Static-only installs name their targets *-static; the folders link the plain names.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
        add_library(${lib}::${lib} INTERFACE IMPORTED)
        set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
endforeach()

# Paths inside the page's file system.
set(MINDLOOM_ASSETS /assets)
# The JSON parser reports through exceptions, which the parsing code catches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What the toolchain's C++ library lacks, seen by every source.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/engine/platform/web/FloatChars.h")

foreach(dir engine core services ui puzzles app)
    add_subdirectory(${dir})
endforeach()
include(cmake/Program.cmake)

# Fonts cut down to the characters the assets use, remade when an asset text changes.
file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
set(_fonts ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${_fonts}/.stamp
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${_fonts}
                   COMMAND ${Python3_EXECUTABLE} ${MINDLOOM_WEB_FONTS_SCRIPT} --assets ${CMAKE_SOURCE_DIR}/assets
                           --out ${_fonts}
                   COMMAND ${CMAKE_COMMAND} -E touch ${_fonts}/.stamp
                   DEPENDS ${_texts} ${MINDLOOM_WEB_FONTS_SCRIPT}
                   COMMENT "Subsetting the fonts"
                   VERBATIM)
add_custom_target(web_fonts DEPENDS ${_fonts}/.stamp)

# Sounds as IMA ADPCM, a quarter of their PCM size; packed in place of assets/sounds.
file(GLOB _sound_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*)
set(_sounds ${CMAKE_BINARY_DIR}/sounds)
set(_sounds_script ${CMAKE_SOURCE_DIR}/tools/web/sounds.py)
add_custom_command(OUTPUT ${_sounds}/.stamp
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${_sounds}
                   COMMAND ${Python3_EXECUTABLE} ${_sounds_script} --assets ${CMAKE_SOURCE_DIR}/assets --out ${_sounds}
                   COMMAND ${CMAKE_COMMAND} -E touch ${_sounds}/.stamp
                   DEPENDS ${_sound_files} ${_sounds_script}
                   COMMENT "Encoding the sounds"
                   VERBATIM)
add_custom_target(web_sounds DEPENDS ${_sounds}/.stamp)

file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The page: index.html loads mindloom.js, which fetches mindloom.wasm and mindloom.data.
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
configure_file(${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
add_dependencies(mindloom web_fonts web_sounds)
set_target_properties(mindloom PROPERTIES SUFFIX .js LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${_fonts}/.stamp;${_sounds}/.stamp;${_assets}")
target_link_options(mindloom PRIVATE
    -sFETCH=1
    # Requests go to the network only; the fetch's own IndexedDB cache stays out of the page.
    -sFETCH_SUPPORT_INDEXEDDB=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sMINIFY_HTML=0
    # SDL resumes the page's audio at the first tap or key only with these in the program (from
    # a file: a `$` in a link option does not survive the response file).
    "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','addRunDependency','removeRunDependency']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${_fonts}@/fonts"
    "SHELL:--preload-file ${_sounds}@/assets/sounds"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/sounds/*"
    # The desktop installs none of these either; stamps only mark a folder as made.
    "SHELL:--exclude-file *.md"
    "SHELL:--exclude-file */.stamp")
