# The version that the packages and the source release carry. VERSION holds
# the release's number, which project() and the exe's numeric version take;
# the packages of any other commit than the release's carry a snapshot
# version beside it, which names the commit:
#   - in a git work tree, on the release's commit (the last one that changed
#     VERSION): VERSION;
#   - on any later commit: VERSION+N.gHASH, N the commits since the
#     release's, HASH the commit's first 12 hexadecimal digits. dpkg and rpm
#     both sort it after VERSION and before any later release; dpkg refuses
#     ^, - is its revision separator and no part of an rpm Version, and ~
#     would sort before the release;
#   - where a tracked file differs from the commit (untracked files do not
#     count): VERSION+N.gHASH.dirty, N 0 on the release's own commit, which
#     both sort after the commit's own version and before the next commit's;
#   - in a source release (no git): what its .tarball-version says, which
#     the source release writes there;
#   - in a tree with neither: VERSION.
# A shallow clone that does not reach back to the release's commit cannot
# count N: its version is VERSION, with the reason in
# tombnoveles_version_problem, which makes the packages and the source
# release fail (a plain build goes on).
#
# include(packaging/version.cmake): sets tombnoveles_release (VERSION),
# tombnoveles_package_version and tombnoveles_version_problem, and makes a
# configure depend on what they come from.
# cmake -P packaging/version.cmake: prints the package version, or fails
# with the problem, for the scripts.
cmake_policy(VERSION 3.25)
get_filename_component(tombnoveles_tree ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(STRINGS ${tombnoveles_tree}/VERSION tombnoveles_release LIMIT_COUNT 1)
set(tombnoveles_package_version ${tombnoveles_release})
set(tombnoveles_version_problem "")
set(tombnoveles_version_depends ${tombnoveles_tree}/VERSION)

find_package(Git QUIET)
if(EXISTS ${tombnoveles_tree}/.git AND GIT_FOUND)
  macro(tombnoveles_git var)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${tombnoveles_tree} ${ARGN}
                    OUTPUT_VARIABLE ${var} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endmacro()
  tombnoveles_git(head rev-parse HEAD)
  # --no-optional-locks: several configures may look at once.
  tombnoveles_git(changed --no-optional-locks status --porcelain --untracked-files=no)
  tombnoveles_git(release_commit log -1 --format=%H -- VERSION)
  # git's own files, where it keeps them: the shallow clone's boundary
  # commits, and HEAD and the branch it names, which a new commit or a
  # checkout moves.
  macro(tombnoveles_git_file var name)
    tombnoveles_git(${var} rev-parse --git-path ${name})
    get_filename_component(${var} ${${var}} ABSOLUTE BASE_DIR ${tombnoveles_tree})
  endmacro()
  tombnoveles_git_file(shallow_file shallow)
  tombnoveles_git_file(head_file HEAD)
  list(APPEND tombnoveles_version_depends ${head_file})
  tombnoveles_git(branch rev-parse --symbolic-full-name HEAD)
  if(branch MATCHES "^refs/")
    tombnoveles_git_file(branch_file ${branch})
    if(EXISTS ${branch_file})
      list(APPEND tombnoveles_version_depends ${branch_file})
    endif()
  endif()
  set(boundaries "")
  if(EXISTS ${shallow_file})
    file(STRINGS ${shallow_file} boundaries)
  endif()
  if(release_commit STREQUAL "" OR release_commit IN_LIST boundaries)
    set(tombnoveles_version_problem
        "this clone of the source is shallow: it does not reach back to the commit that set VERSION, "
        "so it cannot count the commits since the release, which the packages' version names. "
        "Run git fetch --unshallow first")
  elseif(NOT release_commit STREQUAL head OR NOT changed STREQUAL "")
    tombnoveles_git(since rev-list --count ${release_commit}..HEAD)
    string(SUBSTRING ${head} 0 12 hash)
    set(tombnoveles_package_version ${tombnoveles_release}+${since}.g${hash})
    if(NOT changed STREQUAL "")
      string(APPEND tombnoveles_package_version .dirty)
    endif()
  endif()
elseif(EXISTS ${tombnoveles_tree}/.tarball-version)
  file(STRINGS ${tombnoveles_tree}/.tarball-version tombnoveles_package_version LIMIT_COUNT 1)
  list(APPEND tombnoveles_version_depends ${tombnoveles_tree}/.tarball-version)
endif()
string(JOIN "" tombnoveles_version_problem ${tombnoveles_version_problem})

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(tombnoveles_version_problem)
    message(FATAL_ERROR "${tombnoveles_version_problem}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${tombnoveles_package_version})
else()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tombnoveles_version_depends})
endif()
