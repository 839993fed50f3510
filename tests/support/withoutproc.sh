#!/bin/sh
# Runs a command in a mount namespace of its own where /proc names nothing
# (an empty folder is mounted over it), as a sandbox or a container without
# /proc has it: a road that reaches a held folder through /proc/self/fd has
# nothing to go by there. As root a mount namespace is enough; otherwise a
# user namespace gives one. Ends with 77 (the test is skipped) where neither
# can be made here.
if [ "$(id -u)" = 0 ]; then
  space="--mount"
else
  space="--user --map-root-user --mount"
fi
# shellcheck disable=SC2086
exec unshare $space --propagation private sh -c '
  mount -t tmpfs -o size=64k,mode=0555 none /proc 2>/dev/null || exit 77
  [ -e /proc/self ] && exit 77
  exec "$@"
' sh "$@"
