# Sourced by the test and check commands: the one check of the DLLs a Windows program imports.
# imports_only_system_dlls PROGRAM... succeeds when no program imports a DLL of the toolchain's
# runtime (libstdc++, libgcc_s, libwinpthread, libssp: each named lib...), which the programs
# carry linked in so that they run with the system's DLLs alone; otherwise it names each such
# DLL and fails.
imports_only_system_dlls() {
  local program runtime status=0
  for program in "$@"; do
    runtime=$(i686-w64-mingw32-objdump -p "$program" |
      sed -n 's/^[[:space:]]*DLL Name: \(lib.*\)$/\1/Ip' | tr '\n' ' ')
    if [[ -n $runtime ]]; then
      echo "$program imports a runtime DLL: $runtime" >&2
      status=1
    fi
  done
  return "$status"
}
