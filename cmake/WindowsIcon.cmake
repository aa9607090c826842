# The program's icon for a Windows build, drawn from
# packaging/linear-transform.svg while the build configures: by a small
# program of this machine's (packaging/windows/icon), since Qt Svg exists
# for this machine only. Writes FOLDER/linear-transform-SIZE.png and
# FOLDER/linear-transform.ico, and draws them again whenever the SVG or the
# program changes.
function(lt_render_windows_icon folder)
    set(tool_source ${PROJECT_SOURCE_DIR}/packaging/windows/icon)
    set(tool_build ${CMAKE_BINARY_DIR}/render-icon)
    set(svg ${PROJECT_SOURCE_DIR}/packaging/linear-transform.svg)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${svg} ${tool_source}/RenderIcon.cpp ${tool_source}/CMakeLists.txt)
    # This machine's compiler and Qt, whatever the Windows build was given.
    set(host ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CXXFLAGS --unset=LDFLAGS
        --unset=CMAKE_TOOLCHAIN_FILE --unset=CMAKE_PREFIX_PATH)
    if(NOT EXISTS ${tool_build}/CMakeCache.txt)
        execute_process(
            COMMAND ${host} ${CMAKE_COMMAND} -S ${tool_source} -B ${tool_build} -G Ninja
                    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
            OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
        if(failed)
            file(REMOVE_RECURSE ${tool_build})
            message(FATAL_ERROR "Configuring the icon's renderer failed:\n${output}")
        endif()
    endif()
    execute_process(COMMAND ${host} ${CMAKE_COMMAND} --build ${tool_build}
                    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Building the icon's renderer failed:\n${output}")
    endif()
    # Drawn beside the renderer, then copied where they differ: what the
    # images go into is not built again for an unchanged icon.
    set(drawn ${tool_build}/drawn)
    file(REMOVE_RECURSE ${drawn})
    file(MAKE_DIRECTORY ${drawn} ${folder})
    execute_process(COMMAND ${host} ${tool_build}/render-icon ${svg} ${drawn} linear-transform
                    ERROR_VARIABLE output RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Drawing the icon failed:\n${output}")
    endif()
    file(GLOB images RELATIVE ${drawn} ${drawn}/*)
    foreach(image IN LISTS images)
        file(COPY_FILE ${drawn}/${image} ${folder}/${image} ONLY_IF_DIFFERENT)
    endforeach()
endfunction()
