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
