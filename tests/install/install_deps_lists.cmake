# The set-up script's two package sets, through apt's simulation of installing
# each on a machine that has none of them (nothing is installed): every package
# is known to apt, the build set is part of the test set, and no package comes
# only because apt recommends it (the test set, which holds the build set).
#
#   cmake -DSCRIPT=.../scripts/install-deps.sh -P install_deps_lists.cmake
cmake_minimum_required(VERSION 3.20)

function(run_script out)
  execute_process(COMMAND bash ${SCRIPT} ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "install-deps.sh ${ARGN}: ${status}\n${text}${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The packages apt's simulation output installs, as a list.
function(installed_by text out)
  string(REGEX MATCHALL "\nInst [^ \n]+" lines "\n${text}")
  list(TRANSFORM lines REPLACE "^\nInst " "")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# What apt installs of PACKAGES on a bare machine, recommended packages taken
# or not (RECOMMENDS true or false), as a list.
function(simulate packages recommends out)
  execute_process(COMMAND apt-get install -s -q -o APT::Install-Recommends=${recommends}
                          -o Dir::State::status=/dev/null ${packages}
                  OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "apt-get install -s: ${status}\n${error}")
  endif()
  installed_by("${text}" installed)
  set(${out} "${installed}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND apt-cache show --no-all-versions cmake OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE known)
if(NOT known EQUAL 0)
  message("apt has no package lists (apt-get update first): not checking the sets")
  return()
endif()

foreach(set build test)
  run_script(listed --list --${set})
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" ${set}_packages "${listed}")
endforeach()
set(test_only ${test_packages})
list(REMOVE_ITEM test_only ${build_packages})
list(LENGTH test_only test_only_count)
foreach(package IN LISTS build_packages)
  if(NOT package IN_LIST test_packages)
    message(FATAL_ERROR "${package} is in the build set but not in the test set")
  endif()
endforeach()
if(test_only_count EQUAL 0)
  message(FATAL_ERROR "the test set adds nothing to the build set")
endif()

foreach(set build test)
  run_script(dry_run --dry-run --${set})
  string(REGEX MATCH "^[^\n]*" line "${dry_run}")
  if(NOT line MATCHES "^apt-get install -s .*--no-install-recommends ")
    message(FATAL_ERROR "--dry-run --${set} runs no apt-get install -s --no-install-recommends:\n${line}")
  endif()
  installed_by("${dry_run}" installed)
  foreach(package IN LISTS ${set}_packages)
    if(NOT package IN_LIST installed)
      message(FATAL_ERROR "--dry-run --${set} does not install ${package}:\n${dry_run}")
    endif()
  endforeach()
  list(LENGTH installed count)
  message("--${set}: ${count} packages on a bare machine")
endforeach()

# What apt adds when it takes recommended packages too: none of it may come
# (INSTALLED is the test set's dry run, the last above).
simulate("${test_packages}" true with_recommends)
simulate("${test_packages}" false without_recommends)
set(recommended ${with_recommends})
list(REMOVE_ITEM recommended ${without_recommends})
foreach(package IN LISTS recommended)
  if(package IN_LIST installed)
    message(FATAL_ERROR "--dry-run --test installs ${package}, which only comes as recommended")
  endif()
endforeach()
list(LENGTH recommended left_out)
message("${left_out} recommended packages left out")
