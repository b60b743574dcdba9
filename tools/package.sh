#!/usr/bin/env bash
# tools/package.sh: set up and build into build/, then make the Debian package
# there with cpack; prints the package's path.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/setup.sh" "$here/build" >&2
cd "$here/build"
cpack -G DEB >&2
ls -t "$here"/build/pcsuite_*.deb | head -n 1
