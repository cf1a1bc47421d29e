# The game program is linked from the objects of every library, so it loads none of our shared
# libraries at start (the dynamic loader's work was most of a headless start). Each library is
# compiled once, into an object library whose objects make both the shared library (for tests and
# tools) and the program.

get_property(_libs GLOBAL PROPERTY MINDLOOM_LIBRARIES)
set(_objects)
set(_external)
foreach(lib ${_libs})
    # Sources come from mindloom_library and from any later target_sources in the library's folder.
    get_target_property(_sources ${lib} SOURCES)
    get_target_property(_dir ${lib} SOURCE_DIR)
    set(_absolute)
    foreach(s ${_sources})
        if(IS_ABSOLUTE ${s})
            list(APPEND _absolute ${s})
        else()
            list(APPEND _absolute ${_dir}/${s})
        endif()
    endforeach()
    add_library(${lib}_objects OBJECT ${_absolute})
    if(NOT EMSCRIPTEN)
        set_target_properties(${lib}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    # Compiled exactly as the library would compile them, dependencies' requirements included.
    target_include_directories(${lib}_objects PRIVATE $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${lib}_objects PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
    target_compile_options(${lib}_objects PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_OPTIONS>)
    set_property(TARGET ${lib} PROPERTY SOURCES $<TARGET_OBJECTS:${lib}_objects>)
    list(APPEND _objects $<TARGET_OBJECTS:${lib}_objects>)
    get_target_property(_links ${lib} LINK_LIBRARIES)
    foreach(l ${_links})
        if(NOT l MATCHES "^(engine|game)_")
            list(APPEND _external ${l})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _external)

add_executable(mindloom ${MINDLOOM_ROOT}/app/main.cpp ${_objects})
mindloom_warnings(mindloom)
target_include_directories(mindloom PRIVATE ${MINDLOOM_ROOT})
target_compile_definitions(mindloom PRIVATE MINDLOOM_ASSETS_DIR="${MINDLOOM_ASSETS}"
                                            MINDLOOM_VERSION="${PROJECT_VERSION}")
target_link_libraries(mindloom PRIVATE ${_external})
# The game binary lives at build/mindloom.
set_target_properties(mindloom PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
