# qm_install_gzipped(<target> <destination> <file>...): each file compressed
# at build time (as <name>.gz in the build tree, by gzip -9n) and installed
# so into <destination>. Debian wants manual pages and changelogs so.
find_program(QM_GZIP gzip REQUIRED)
set(QM_GZIP_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gzip_file.cmake)

function(qm_install_gzipped target destination)
  set(outputs "")
  foreach(source ${ARGN})
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(name ${source} NAME)
    set(output ${PROJECT_BINARY_DIR}/gzipped/${destination}/${name}.gz)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -DGZIP=${QM_GZIP} -DINPUT=${source} -DOUTPUT=${output}
                               -P ${QM_GZIP_SCRIPT}
                       DEPENDS ${source} ${QM_GZIP_SCRIPT}
                       COMMENT "Compressing ${name}" VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION ${destination})
endfunction()
