#!/bin/sh
# Rewrites the highlighter's golden files with the given zoltscript (default: the debug build
# that test.sh makes); review the diff before committing it.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath "${1:-$root/build/debug/src/app/zoltscript}")
cd "$root/tests/data/highlighter"
"$exe" scheme defaults default.sch
"$exe" scheme show default.sch > default.show.expected
"$exe" tokens < tokens.txt > tokens.expected
"$exe" export --html script.ini script > script.expected.html
