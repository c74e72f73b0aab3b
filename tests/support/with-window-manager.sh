#!/usr/bin/env bash
# Runs a program on the X display of xvfb-run with a window manager (openbox) framing its windows, as a
# user's desktop does: title bars, frames, maximising. The manager's own settings and cache go to a
# temporary folder, never the user's home. The program's exit status is this script's.
set -u
own=$(mktemp -d)
manager=
# Windows shown before the manager runs would stay unframed: wait until it has taken the screen. On a
# loaded machine openbox now and then fails to open a display the server has just made ready: it is
# started again a few times before the program runs without it (and its framing tests fail).
for attempt in 1 2 3 4 5; do
  XDG_CONFIG_HOME=$own XDG_CACHE_HOME=$own XDG_DATA_HOME=$own openbox --sm-disable >"$own/openbox.log" 2>&1 &
  manager=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$manager" 2>/dev/null && break
  echo "window manager, start $attempt:" >&2
  cat "$own/openbox.log" >&2
  sleep 0.5
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
rm -rf "$own"
exit $status
