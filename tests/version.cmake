# The packages' version (packaging/version.cmake), in a repository of its
# own with the release's files: VERSION on the commit that set it; after 2
# and after 10 more commits VERSION+N.gHASH, which dpkg and rpm both sort
# after the release, in the order of the commits, and before the next
# release; a tracked file changed makes VERSION+N.gHASH.dirty (N 0 on the
# release's commit), sorted after its commit's and before the next one's; the source release refuses a work tree with uncommitted changes,
# naming the file, and keeps the version without git; a shallow clone that
# does not reach the release's commit makes no version.
# cmake -DSOURCE=... -DSCRATCH=... -DGIT=... -DDPKG=... -DRPM=... -P version.cmake
set(repo ${SCRATCH}/repo)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${repo}/packaging)
foreach(file packaging/version.cmake packaging/source-release.cmake packaging/changelog)
  file(COPY ${SOURCE}/${file} DESTINATION ${repo}/packaging)
endforeach()
file(WRITE ${repo}/VERSION "1.2.0\n")

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${repo} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
function(git)
  run(${GIT} -c user.name=t -c user.email=t@example.org -c commit.gpgsign=false ${ARGN})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git ${ARGN}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
# version_in(VAR TREE): the version that TREE's packages take.
function(version_in var tree)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${tree}/packaging/version.cmake RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    set(out "failed: ${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()
function(expect what got wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${what}: ${got}, not ${wanted}")
  endif()
  message(STATUS "${what}: ${got}")
endfunction()
function(commits count)
  foreach(i RANGE 1 ${count})
    file(APPEND ${repo}/work "${i}\n")
    git(add work)
    git(commit -q -m "work ${i}")
  endforeach()
endfunction()

git(init -q)
git(add .)
git(commit -q -m "release 1.2.0")
version_in(release ${repo})
expect("the release's commit" "${release}" 1.2.0)

# A tracked file changed on the release's commit: named so, with N 0. An
# untracked file changes nothing.
git(rev-parse HEAD)
string(SUBSTRING ${out} 0 12 hash)
file(WRITE ${repo}/untracked "new\n")
version_in(untracked ${repo})
expect("the release's commit with an untracked file" "${untracked}" 1.2.0)
file(APPEND ${repo}/packaging/changelog "\n")
version_in(release_dirty ${repo})
expect("the release's commit with a tracked file changed" "${release_dirty}" 1.2.0+0.g${hash}.dirty)
git(checkout -q packaging/changelog)
file(REMOVE ${repo}/untracked)

commits(2)
git(rev-parse HEAD)
string(SUBSTRING ${out} 0 12 hash)
version_in(two ${repo})
expect("2 commits later" "${two}" 1.2.0+2.g${hash})
file(APPEND ${repo}/work "changed\n")
version_in(two_dirty ${repo})
expect("2 commits later, with a change" "${two_dirty}" 1.2.0+2.g${hash}.dirty)
git(checkout -q work)

commits(8)
git(rev-parse HEAD)
string(SUBSTRING ${out} 0 12 hash)
version_in(ten ${repo})
expect("10 commits later" "${ten}" 1.2.0+10.g${hash})

# Each sorts after the one before it, in dpkg's order and in rpm's.
foreach(pair "1.2.0;${release_dirty}" "${release_dirty};1.2.0+1.g${hash}" "${release_dirty};${two}"
        "${two};${two_dirty}" "${two_dirty};1.2.0+3.g${hash}" "${two};${ten}" "${ten};1.2.1" "${ten};1.3.0")
  list(GET pair 0 older)
  list(GET pair 1 newer)
  run(${DPKG} --compare-versions ${older} lt ${newer})
  expect("dpkg: ${older} before ${newer}" "${rc}" 0)
  run(${RPM} --eval "%{lua:print(rpm.vercmp('${older}', '${newer}'))}")
  expect("rpm: ${older} before ${newer}" "${out}" -1)
endforeach()

# The source release: none from a work tree with uncommitted changes; from
# a clean one, a tarball whose build takes its version without git.
file(APPEND ${repo}/VERSION "\n")
run(${CMAKE_COMMAND} -DSOURCE=${repo} -DFOLDER=${SCRATCH}/release -DVERSION=${ten} -DGIT=${GIT}
    -P packaging/source-release.cmake)
if(rc EQUAL 0 OR NOT err MATCHES "differs from HEAD in VERSION: .*commit them first")
  message(FATAL_ERROR "the source release of a changed work tree: status ${rc}, ${out}${err}")
endif()
message(STATUS "the source release of a changed work tree: ${err}")
git(checkout -q VERSION)
run(${CMAKE_COMMAND} -DSOURCE=${repo} -DFOLDER=${SCRATCH}/release -DVERSION=${ten} -DGIT=${GIT}
    -P packaging/source-release.cmake)
expect("the source release of a clean work tree" "${rc}" 0)
file(ARCHIVE_EXTRACT INPUT ${SCRATCH}/release/tombnoveles-${ten}.tar.gz DESTINATION ${SCRATCH}/unpacked)
version_in(unpacked ${SCRATCH}/unpacked/tombnoveles-${ten})
expect("the source release, unpacked, without git" "${unpacked}" ${ten})

# A shallow clone of the last commit alone.
run(${GIT} clone -q --depth 1 file://${repo} ${SCRATCH}/shallow)
expect("a shallow clone" "${rc}" 0)
version_in(shallow ${SCRATCH}/shallow)
if(NOT shallow MATCHES "^failed: .*shallow.*git fetch --unshallow")
  message(FATAL_ERROR "a shallow clone's version: ${shallow}")
endif()
message(STATUS "a shallow clone makes no version: ${shallow}")
