# Sourced by the test command: gives the Windows tests a Wine of their own.
# start_wine_session DIR makes DIR/wine-prefix a 32-bit Wine prefix (set up once), keeps its
# server and Wine's own services running while the tests run, and stops them when the shell that
# sourced this exits.

start_wine_session() {
  export WINEPREFIX="$1/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
  if [[ ! -e $WINEPREFIX/.ready ]]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$1"
    # Without Mono and Gecko, which no test uses and which Wine would offer to download.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.ready"
  fi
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
