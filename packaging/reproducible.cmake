# Run by CPack after it has made the packages of one generator
# (CPACK_POST_BUILD_SCRIPTS): makes them the same to the byte in every build
# of the same source, then lists the build's packages in SHA256SUMS
# (packaging/sums.cmake). CPack already dates every entry by
# SOURCE_DATE_EPOCH, which packaging/generator.cmake sets, in UTC; what it
# leaves to the builder, each package's own tool puts right:
#  - a zip: CPack writes the builder's uid and gid into each entry's extra
#    field, and its modes as the umask left them: strip-nondeterminism
#    (Debian's tool for it) sorts the entries, clears those fields and
#    gives every entry 0644, or 0755 where its owner may run it;
#  - a tarball: CPack makes its entries the builder's, with the umask's
#    modes, and gives the folders no entry of their own: GNU tar writes it
#    anew from its contents, sorted, owned by root, every folder once, and
#    gzip -n leaves the time and name out of its header;
#  - a .deb: CPack takes the ar members' modes from the umask, and the
#    files' from the staging folder: dpkg-deb builds it again from its own
#    contents, owned by root.
# Each step fails the package where its tool is missing, naming it.
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "packaging/reproducible.cmake runs in CPack with SOURCE_DATE_EPOCH set "
          "(packaging/generator.cmake); it is \"${epoch}\"")
endif()

function(tombnoveles_tool variable tool package)
  find_program(${variable} ${tool} NO_CACHE)
  if(NOT ${variable})
    message(FATAL_ERROR "${tool} is missing, which makes ${package} the same in every build "
            "(Debian: apt-get install ${package})")
  endif()
  set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()

set(scratch ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/reproducible)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE_RECURSE ${scratch})
  file(MAKE_DIRECTORY ${scratch})
  if(package MATCHES "\\.zip$")
    tombnoveles_tool(strip strip-nondeterminism strip-nondeterminism)
    execute_process(COMMAND ${strip} --type zip --timestamp ${epoch} ${package} COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.tar\\.gz$")
    tombnoveles_tool(tar tar tar)
    tombnoveles_tool(gzip gzip gzip)
    execute_process(COMMAND ${tar} -xzf ${package} -C ${scratch} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB tops RELATIVE ${scratch} ${scratch}/*)
    execute_process(
      COMMAND ${tar} --create --format=gnu --sort=name --owner=root:0 --group=root:0 --mode=u=rwX,go=rX
              --mtime=@${epoch} --file=- -C ${scratch} ${tops}
      COMMAND ${gzip} -9n
      OUTPUT_FILE ${package}.new COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${package}.new ${package})
  elseif(package MATCHES "\\.deb$")
    tombnoveles_tool(dpkg_deb dpkg-deb dpkg-dev)
    set(tree ${scratch}/tree)
    execute_process(COMMAND ${dpkg_deb} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod -R u=rwX,go=rX ${tree} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND find ${tree} -exec touch --no-dereference --date=@${epoch} {} +
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${dpkg_deb} --root-owner-group -Zxz --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(FATAL_ERROR "${package}: not a package that packaging/reproducible.cmake knows")
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})

set(FOLDER ${CPACK_PACKAGE_DIRECTORY})
set(GENERATOR ${CPACK_GENERATOR})
set(PACKAGES ${CPACK_PACKAGE_FILES})
include(${CPACK_TOMBNOVELES_SOURCE_DIR}/packaging/sums.cmake)
