# Sourced by the test and run commands: gives the tests a desktop to run in.
# start_desktop_session starts, when no display is set, a private X server (Xvfb) with a small
# window manager, and stops both when the shell that sourced this exits.

start_desktop_session() {
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local number
  for number in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || break
  done
  Xvfb ":$number" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
  DESKTOP_SERVER_PID=$!
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  openbox >/dev/null 2>&1 &
  DESKTOP_WM_PID=$!
  trap stop_desktop_session EXIT
  sleep 0.3
}

stop_desktop_session() {
  kill "${DESKTOP_WM_PID:-}" "${DESKTOP_SERVER_PID:-}" 2>/dev/null || true
}
