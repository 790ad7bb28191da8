# Sourced by the media benchmarks: a private 1920x1080 Xvfb display and a
# private PulseAudio server (a null sink) for a restricted show, with the
# show's folders inside WORK. Sets DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME
# and the pids xvfb and pulse; the caller sets its own EXIT trap to end them.
# The server writes its cookie into $XDG_CONFIG_HOME/pulse, where the player
# reads it.
#   startShowSession WORK [PULSE_LOG]
startShowSession() {
  local work=$1 pulseLog=${2:-/dev/null}
  rm -rf "$work/runtime"
  mkdir -p "$work/runtime" "$work/config"
  chmod 700 "$work/runtime"
  export DISPLAY=:$((100 + RANDOM % 800)) QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime \
    XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1
  unset WAYLAND_DISPLAY GLIMMORA_UNRESTRICTED
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no -F /dev/null \
    "--load=module-null-sink sink_name=silence" \
    "--load=module-native-protocol-unix auth-anonymous=1" >"$pulseLog" 2>&1 &
  pulse=$!
}
