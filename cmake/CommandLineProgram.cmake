# vardimo_command_line_program(TARGET): gives a command-line program the platform module
# (platform/platform_io.h) and its entry point (cli/platform_main.cpp), which calls the
# program's programMain(), binary standard streams and UTF-8 file names on every platform.
function(vardimo_command_line_program target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cli/platform_main.cpp)
    target_link_libraries(${target} PRIVATE platform)
    if(MINGW)
        # The entry point is wmain.
        target_link_options(${target} PRIVATE -municode)
    endif()
endfunction()
