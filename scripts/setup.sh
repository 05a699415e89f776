#!/usr/bin/env bash
# Installs, from Debian's packages, what one or more of these sets need:
#
#     bash scripts/setup.sh [set...]     # default: build run test
#
# build: configuring and building every part (the build folder comes out the same whichever
# script configured it first); run: what tilvo needs at run time; test: the tests besides;
# fuzz: the fuzz build's compiler. Idempotent: packages already present are not asked for again.
set -euo pipefail

build=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools libxcb1-dev
  qt6-declarative-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxfixes-dev libxcb-damage0-dev
)
run=(
  # Qt's Wayland platform, for a Wayland session without XWayland.
  qt6-wayland
  fonts-liberation fonts-dejavu-core fontconfig
  # Qt's own texts in the user's language.
  qt6-translations-l10n
)
test=(
  # The QML module's example and its Qt Quick tests.
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-workerscript qml6-module-qttest
  xvfb openbox xdotool xinput xclip x11-utils x11-apps imagemagick bc valgrind
  weston xwayland
  # Tiling window managers (i3 on X11, sway on Wayland), their screenshots, and two monitors.
  i3-wm sway grim jq x11-xserver-utils
  dpkg-dev file lintian passwd doxygen
  # qmllint, which checks a document against the installed QML module; abidw and abidiff, the
  # libraries' ABI against the baselines in abi/.
  qt6-declarative-dev-tools abigail-tools
  # The pages' check of their links and excerpts.
  python3
  # The package test's install, upgrade and purge in a chroot of Debian's own.
  piuparts debootstrap
  desktop-file-utils appstream appstream-compose libxml2-utils man-db
  # The locales for the test of Qt's texts in the user's language.
  locales
  # The screen-reader tests: a private session bus, the accessibility bus and its registry, and
  # pyatspi as the client (for Debian's own python3).
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)
fuzz=(clang libclang-rt-14-dev)

sets=("$@")
if ((${#sets[@]} == 0)); then
  sets=(build run test)
fi
packages=()
for set in "${sets[@]}"; do
  case $set in
  build) packages+=("${build[@]}") ;;
  run) packages+=("${run[@]}") ;;
  test) packages+=("${test[@]}") ;;
  fuzz) packages+=("${fuzz[@]}") ;;
  *)
    echo "setup: no set '$set' (build, run, test, fuzz)" >&2
    exit 2
    ;;
  esac
done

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
