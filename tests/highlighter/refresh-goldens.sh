#!/bin/sh
# Rewrites the highlighter's golden files with the given zoltscript (default: the build's);
# review the diff before committing it.
set -eu
exe=$(realpath "${1:-build/src/app/zoltscript}")
data=$(cd "$(dirname "$0")/../data/highlighter" && pwd)
cd "$data"
"$exe" scheme defaults default.sch
"$exe" scheme show default.sch > default.show.expected
"$exe" tokens < tokens.txt > tokens.expected
"$exe" export --html script.ini script > script.expected.html
