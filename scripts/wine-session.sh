# Sourced by the test command: gives the Windows tests a Wine of their own.
# start_wine_session DIR makes DIR/wine-prefix a 32-bit Wine prefix and DIR/wine-prefix64 a
# 64-bit one, in which 32-bit programs run as on 64-bit Windows (each set up once), keeps the
# 32-bit prefix's server and Wine's own services running while the tests run, and stops them
# when the shell that sourced this exits. The end-to-end cases copy both prefixes.

# Without Mono and Gecko, which no test uses and which Wine would offer to download, and
# without menu entries on the host, which both prefixes, made at once, would write together.
make_wine_prefix() {  # prefix, WINEARCH, loader
  [[ -e $1/.ready ]] && return 0
  rm -rf "$1"
  mkdir -p "$(dirname "$1")"
  WINEPREFIX="$1" WINEARCH="$2" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" "$3" \
    wineboot --init >/dev/null 2>&1
  WINEPREFIX="$1" wineserver -w
  touch "$1/.ready"
}

start_wine_session() {
  export WINEPREFIX="$1/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
  export UDPLINE_WINEPREFIX64="$1/wine-prefix64"
  # Debian keeps the 64-bit loader, which alone makes a 64-bit prefix, out of the PATH.
  local wine64
  wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  make_wine_prefix "$UDPLINE_WINEPREFIX64" win64 "$wine64" &
  local made64=$!
  make_wine_prefix "$WINEPREFIX" win32 wine
  wait "$made64"
  wineserver -p
  # The first program started in a prefix also starts Wine's services, which inherit its output
  # and keep it open as long as the server runs: a test that started them would hold ctest's
  # pipe until the end. Started here, they hold /dev/null.
  wine wineboot </dev/null >/dev/null 2>&1

  local previous=()
  eval "previous=($(trap -p EXIT))"
  trap "stop_wine_session; ${previous[2]:-}" EXIT
}

stop_wine_session() {
  wineserver -k 2>/dev/null || true
}
