# zandrel_test(NAME <name> SOURCES ... LIBS ... [DISPLAY] [TIMEOUT s])
# One GoogleTest executable, registered with CTest. DISPLAY tests talk to the X server that scripts/test
# starts and hold the "display" lock, so they never run at the same time as each other; the others run
# on Qt's offscreen platform and in parallel.
function(zandrel_test name)
    cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zandrel_test_support ${ARG_LIBS})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(ARG_DISPLAY)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display LABELS display)
    else()
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS unit)
    endif()
endfunction()
