# Read by CPack for each package: the components that package holds. A .deb
# carries Debian's copyright file and changelog in place of LICENSE; an
# archive unpacks into a folder of its own name.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program readme debian)
else()
  set(CPACK_COMPONENTS_ALL program readme license)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
