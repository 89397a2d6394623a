# SHA256SUMS in FOLDER, where CPack puts the packages, for `sha256sum -c
# SHA256SUMS`: the packages that this build made there and nothing else
# that lies in it. These are PACKAGES (full paths), which GENERATOR (such as
# DEB) has just made, and those of the build's other generators, whose names
# each run keeps in FOLDER/_CPack_Packages, CPack's own scratch folder.
# Included by packaging/reproducible.cmake; also run as
# cmake -DFOLDER=... -DGENERATOR=... -DPACKAGES=... -P sums.cmake
set(made ${FOLDER}/_CPack_Packages)
file(MAKE_DIRECTORY ${made})
set(names "")
foreach(package IN LISTS PACKAGES)
  get_filename_component(name ${package} NAME)
  string(APPEND names "${name}\n")
  set(path_${name} ${package})
endforeach()
file(WRITE ${made}/made-by-${GENERATOR} "${names}")
set(listed "")
file(GLOB made_by ${made}/made-by-*)
foreach(list IN LISTS made_by)
  file(STRINGS ${list} packages)
  foreach(name IN LISTS packages)
    if(NOT list STREQUAL "${made}/made-by-${GENERATOR}")
      if(NOT EXISTS ${FOLDER}/${name})
        continue()
      endif()
      set(path_${name} ${FOLDER}/${name})
    endif()
    list(APPEND listed ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES listed)
list(SORT listed)
set(sums "")
foreach(name IN LISTS listed)
  file(SHA256 ${path_${name}} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS "${sums}")
