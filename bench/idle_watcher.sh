#!/bin/sh
# The idle watcher's cost while the user works: glimmora-idle waits for a
# five-minute delay on a private Xvfb and session bus while xdotool moves the
# pointer every few seconds (the session never becomes idle). Reports its
# resident memory and how often each of its threads was woken (voluntary
# context switches: each one is a sleep that ended) over the span, and the
# same for an idle span without input as the floor.
#
# Run it on a quiet machine (load average under 1) with a release build:
#   bench/idle_watcher.sh [build folder, default build] [seconds, default 600] [input period, default 3]
set -eu
build=${1:-build}
span=${2:-600}
period=${3:-3}
program=$(realpath "$build/glimmora-idle")
work=$(mktemp -d)
watcher= bus= xvfb=
stop() {
    for pid in $watcher $bus $xvfb; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop EXIT INT TERM

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>/dev/null &
bus=$!
while [ ! -s "$work/bus" ]; do sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY
printf '#!/bin/sh\nexit 0\n' >"$work/saver" && chmod +x "$work/saver"

"$program" --saver "$work/saver" --after 5m >/dev/null &
watcher=$!
sleep 2

# Sum of one field of /proc/PID/task/*/status, over the watcher's threads.
threads_sum() {
    cat /proc/$watcher/task/*/status | awk -v f="$1:" '$1 == f { s += $2 } END { print s }'
}
rss() { awk '$1 == "VmRSS:" { print $2 }' /proc/$watcher/status; }
hwm() { awk '$1 == "VmHWM:" { print $2 }' /proc/$watcher/status; }

measure() {  # $1: label, $2: 1 to move the pointer
    before=$(threads_sum voluntary_ctxt_switches)
    end=$(($(date +%s) + span))
    x=10
    while [ "$(date +%s)" -lt $end ]; do
        if [ "$2" = 1 ]; then
            x=$((30 - x))
            xdotool mousemove $x 10
        fi
        sleep "$period"
    done
    after=$(threads_sum voluntary_ctxt_switches)
    printf '%-26s %6s s  wake-ups %5s  RSS %6s kB  peak %6s kB  threads %s\n' "$1" "$span" \
        $((after - before)) "$(rss)" "$(hwm)" "$(ls /proc/$watcher/task | wc -l)"
}

echo "glimmora-idle $("$program" --version | cut -d' ' -f2), delay 5 min, input every ${period} s"
measure "user working (input)" 1
measure "nobody there (no input)" 0
for task in /proc/$watcher/task/*; do
    printf '  thread %-16s voluntary switches since start %s\n' "$(cat $task/comm)" \
        "$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' $task/status)"
done
