# vardimo_command_line_program(TARGET): gives a command-line program the platform helper of
# cli/ (platform_io.h): its entry point, which calls the program's programMain(), binary
# standard streams and UTF-8 file names on every platform.
function(vardimo_command_line_program target)
    target_sources(${target} PRIVATE
        ${PROJECT_SOURCE_DIR}/cli/platform_io.cpp
        ${PROJECT_SOURCE_DIR}/cli/platform_main.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cli)
    if(MINGW)
        # The entry point is wmain.
        target_link_options(${target} PRIVATE -municode)
    endif()
endfunction()
