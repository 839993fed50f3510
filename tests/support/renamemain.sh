#!/bin/sh
# The compiler launcher of a test's sources (tests/CMakeLists.txt):
#   renamemain.sh <objcopy> <entry> <compile command...>
# compiles, then renames the object's main, if it has one, into the test's
# entry, which its area's runner calls by the test's name. The source stays as
# it is, and so does the precompiled header it shares with the other tests.
objcopy=$1
entry=$2
shift 2
"$@" || exit $?
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
exec "$objcopy" --redefine-sym "main=$entry" "$out"
