# What a release build does so that the same commit gives the same bytes wherever and whenever
# it is built (scripts/package sets SOURCE_DATE_EPOCH, which rcc, CPack and the gzip and NSIS
# steps of packaging/ take their times from):
# - no folder of the build machine in the program: source and build paths are mapped away, in
#   every build but a developer's (Debug, RelWithDebInfo), whose debugger finds the sources by
#   them; so also in a distribution's package build (debhelper's build type None), where
#   Debian's own mapping is left off when the path holds a space;
# - no compiler version string in a .comment section;
# - the Windows program's PE time stamp is SOURCE_DATE_EPOCH when that is set, as the linker
#   and strip both take it (the link time otherwise);
# - directories in the packages with the same mode whatever the builder's umask.

set(release "$<NOT:$<CONFIG:Debug,RelWithDebInfo>>")
add_compile_options(
  "$<${release}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
  "$<${release}:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>"
  "$<${release}:-fno-ident>")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
