#!/usr/bin/env bash
# The command-line tools run where no display is and start fast: zoltscript must need no Qt
# library, which only the libraries it links can bring in.
# Usage: CliLoadsNoQt.sh ZOLTSCRIPT
set -euo pipefail
needed=$(readelf -d "$1" | grep NEEDED)
if grep -qi qt <<<"$needed"; then
  echo "zoltscript needs a Qt library:"
  echo "$needed"
  exit 1
fi
echo "zoltscript needs no Qt library"
