# Every test runs in a desktop session of its own (tests/support/isolated-session): scratch HOME and XDG
# directories, its own session bus and, for display tests, its own Xvfb. So tests run side by side, none can
# reach the user's settings, display or bus, and what one test leaves behind (a key grab, the focus, a bus
# name) ends with it.
set(ZANDREL_ISOLATED_SESSION ${CMAKE_SOURCE_DIR}/tests/support/isolated-session)

# zandrel_test(NAME <name> SOURCES ... LIBS ... [DISPLAY] [TIMEOUT s])
# One GoogleTest executable, registered with CTest. DISPLAY tests talk to an X server (label "display"); the
# others run on Qt's offscreen platform (label "unit").
function(zandrel_test name)
    cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zandrel_test_support ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM zandrel_test_support)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(ARG_DISPLAY)
        zandrel_add_isolated_test(${name} DISPLAY COMMAND $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES LABELS display)
    else()
        zandrel_add_isolated_test(${name} COMMAND $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS unit)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# zandrel_add_isolated_test(<name> [DISPLAY] COMMAND ...)
# add_test() for a command that runs in a session of its own (with an X server of its own for DISPLAY).
function(zandrel_add_isolated_test name)
    cmake_parse_arguments(ARG "DISPLAY" "" "COMMAND" ${ARGN})
    if(ARG_DISPLAY)
        add_test(NAME ${name} COMMAND ${ZANDREL_ISOLATED_SESSION} --display ${ARG_COMMAND})
    else()
        add_test(NAME ${name} COMMAND ${ZANDREL_ISOLATED_SESSION} ${ARG_COMMAND})
    endif()
endfunction()

# zandrel_may_include(<folder> [<folder>...])
# One row of the table in cmake/Layout.cmake: the folders <folder> may include besides itself. Folders are
# named as the includes name them ("controller", "platform/sdl"); all are under src/ but "resources".
function(zandrel_may_include folder)
    set_property(GLOBAL APPEND PROPERTY ZANDREL_LAYOUT_FOLDERS ${folder})
    set_property(GLOBAL PROPERTY ZANDREL_MAY_INCLUDE_${folder} ${ARGN})
endfunction()

# zandrel_include_root(<target> <folder>)
# Compiles <target> as code of <folder>: its include path is a root in the build tree that holds <folder>
# and the folders its row of the table reaches (row after row), as links to the sources, and the
# generated headers (common/) when common is among them.
function(zandrel_include_root target folder)
    get_property(known GLOBAL PROPERTY ZANDREL_LAYOUT_FOLDERS)
    if(NOT folder IN_LIST known)
        message(FATAL_ERROR "zandrel_include_root: ${folder} has no row in cmake/Layout.cmake")
    endif()
    set(reached ${folder})
    set(queue ${folder})
    while(queue)
        list(POP_FRONT queue current)
        get_property(uses GLOBAL PROPERTY ZANDREL_MAY_INCLUDE_${current})
        foreach(used IN LISTS uses)
            if(NOT used IN_LIST known)
                message(FATAL_ERROR "cmake/Layout.cmake: ${current} may include ${used}, which has no row")
            endif()
            if(NOT used IN_LIST reached)
                list(APPEND reached ${used})
                list(APPEND queue ${used})
            endif()
        endforeach()
    endwhile()
    string(REPLACE "/" "-" name ${folder})
    set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
    # Made anew at each configure, so a row that loses a folder loses its link (links are removed, never
    # what they point to).
    file(REMOVE_RECURSE ${root})
    foreach(reachable IN LISTS reached)
        if(reachable STREQUAL "resources")
            set(source ${CMAKE_SOURCE_DIR}/resources)
        else()
            set(source ${CMAKE_SOURCE_DIR}/src/${reachable})
        endif()
        cmake_path(GET reachable PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${source} ${root}/${reachable} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${root})
    if(common IN_LIST reached)
        target_include_directories(${target} PRIVATE ${ZANDREL_GENERATED_DIR})
    endif()
endfunction()
