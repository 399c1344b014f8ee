# Installs the build into a folder of its own, as a distribution's package build does, and
# checks that it holds what every system needs of the program and nothing more: no file of one
# distribution's packaging.
#   cmake -DBUILD=folder -DROOT=folder -DEXPECTED=path;path;... -P InstalledFiles.cmake
file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${ROOT}"
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT installed)
list(SORT EXPECTED)
set(extra ${installed})
list(REMOVE_ITEM extra ${EXPECTED})
set(missing ${EXPECTED})
list(REMOVE_ITEM missing ${installed})
if(extra OR missing)
  message(FATAL_ERROR "cmake --install installed files it should not: '${extra}'; and not: '${missing}'")
endif()
file(REMOVE_RECURSE "${ROOT}")
