#!/usr/bin/env bash
# Installs, from Debian's packages, what the build, the run and the tests need.
# Idempotent: packages already present are not asked for again.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools libxcb1-dev
  # The QML module, its example and its Qt Quick tests.
  qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-workerscript qml6-module-qttest
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool xinput xclip x11-utils x11-apps imagemagick bc libxfixes-dev libxcb-damage0-dev valgrind
  weston xwayland qt6-wayland
  # Tiling window managers (i3 on X11, sway on Wayland), their screenshots, and two monitors.
  i3-wm sway grim jq x11-xserver-utils
  dpkg-dev file lintian passwd doxygen
  # The package test's install, upgrade and purge in a chroot of Debian's own.
  piuparts debootstrap
  desktop-file-utils appstream appstream-compose libxml2-utils man-db
  fonts-liberation fonts-dejavu-core fontconfig
  # Qt's own texts in the user's language; the locales for the test of them.
  qt6-translations-l10n locales
  # The screen-reader tests: a private session bus, the accessibility bus and its registry, and
  # pyatspi as the client (for Debian's own python3).
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=()
if [[ $(id -u) != 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
