# What each library may include, made by the compiler's include path: every
# library gets a folder of its own in the build tree that holds links to the
# source folders at or below its layer, and nothing else. An include of a
# folder further up is then not found, whatever the layers test says.
#
# qm_layer_view(NAME LINK=SOURCE ...): makes build/layers/NAME with each LINK
# (a folder or a header, a path below the view) pointing at SOURCE, and sets
# QM_VIEW_NAME in the caller to the view's folder.
function(qm_layer_view name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(entry IN LISTS ARGN)
    string(FIND ${entry} "=" split)
    string(SUBSTRING ${entry} 0 ${split} link)
    math(EXPR from "${split} + 1")
    string(SUBSTRING ${entry} ${from} -1 source)
    get_filename_component(parent ${root}/${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${root}/${link} SYMBOLIC)
  endforeach()
  set(QM_VIEW_${name} ${root} PARENT_SCOPE)
endfunction()
