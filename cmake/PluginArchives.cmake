# Stand-ins for the maker's plug-in archives, made at configure time: the real
# plug-in files are supplied from outside, so each entry here is a short text
# saying what it stands for. Entry names and their order are those the
# installer expects; every entry is deflated and lies at the archive's top level.
#
# trevix_make_plugin_archive (<output.zip> <host version> <entry>...)
function (trevix_make_plugin_archive output hostVersion)
    get_filename_component (name "${output}" NAME_WE)
    set (workDir "${CMAKE_CURRENT_BINARY_DIR}/plugin-archives/${name}")
    set (manifest "${workDir}.manifest")
    file (MAKE_DIRECTORY "${workDir}")

    # Written only when it changes, so the archive (whose entries carry file
    # times) is remade only then and the embedded resources stay put.
    file (CONFIGURE OUTPUT "${manifest}" CONTENT "${hostVersion}: ${ARGN}\n")

    if (NOT "${manifest}" IS_NEWER_THAN "${output}")
        return()
    endif()

    foreach (entry IN LISTS ARGN)
        file (WRITE "${workDir}/${entry}"
              "Placeholder for the effect plug-in ${entry} of host version ${hostVersion}.\n"
              "This build of Trevix carries stand-in archives: no real plug-in is installed.\n")
    endforeach()

    file (REMOVE "${output}")
    execute_process (COMMAND "${CMAKE_COMMAND}" -E tar cf "${output}" --format=zip "--mtime=2020-01-01 00:00:00 UTC" ${ARGN}
                     WORKING_DIRECTORY "${workDir}"
                     RESULT_VARIABLE result)

    if (NOT result EQUAL 0)
        message (FATAL_ERROR "Could not make the plug-in archive ${output}")
    endif()
endfunction()
