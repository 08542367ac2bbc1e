# cmake -DBUILD_DIR=<build tree> -P build_probes.cmake
# Builds the two probes of CMakeLists.txt: the allowed include must build, the backend's must fail because
# the header is not found (not for any other reason).
function(build_probe target result output)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target} RESULT_VARIABLE status
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} ${status} PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

build_probe(layout_probe_allowed_include status out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "an include of model/ from controller/ does not build:\n${out}")
endif()
build_probe(layout_probe_backend_include status out)
if(status EQUAL 0)
    message(FATAL_ERROR "an include of platform/sdl/ from controller/ builds: the include root lets it through")
endif()
if(NOT out MATCHES "platform/sdl/SdlThread.h: No such file or directory")
    message(FATAL_ERROR "the include of platform/sdl/ from controller/ fails, but not for want of the header:\n${out}")
endif()
message(STATUS "controller/ may include model/ and cannot include platform/sdl/")
