#!/usr/bin/env bash
# Builds the Debian packages (sevlit, sevlit-dev, sevlit-designer-plugin, qml6-module-sevlit,
# tilvo) into build-deb/ (or $PACKAGE_DIR): a build of its own, with Debian's build flags and the
# prefix /usr, then `cpack -G DEB`. Prints the packages' paths, one a line, last.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${PACKAGE_DIR:-$here/build-deb}
bash "$here/scripts/setup.sh"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DTILVO_PACKAGE=ON -DTILVO_BUILD_TESTS=OFF -DTILVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -- -j"${TILVO_JOBS:-$(nproc)}" >/dev/null
rm -f "$out"/*.deb
(cd "$out" && cpack -G DEB >/dev/null)
ls "$out"/*.deb
