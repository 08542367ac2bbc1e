# zandrel_library(NAME <target> [LIBS ...])
# A static library of every .cpp and .h in the calling folder (not below it).
function(zandrel_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    # main.cpp is the program's, never a library's.
    list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
        list(FILTER all EXCLUDE REGEX "/main\\.cpp$")
        add_library(${name} STATIC ${all})
        set(scope PUBLIC)
    else()
        # A folder whose code is not written yet: its dependents still configure and link.
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} ${scope} Qt6::Core ${ARG_LIBS})
endfunction()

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
