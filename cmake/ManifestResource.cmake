# vardimo_manifest_resource(TARGET MANIFEST): the application manifest MANIFEST (configured
# with the project's version) as the resource a Windows program is started with. Without one,
# Windows starts a program with the old common controls, without long paths and as a program
# unaware of DPI.
function(vardimo_manifest_resource target manifest)
    if(NOT WIN32)
        return()
    endif()
    get_filename_component(name ${manifest} NAME)
    set(configured ${CMAKE_CURRENT_BINARY_DIR}/${name})
    configure_file(${manifest} ${configured} @ONLY)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc)
    file(WRITE ${script} "1 24 \"${configured}\"\n")
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${configured})
    target_sources(${target} PRIVATE ${script})
endfunction()
