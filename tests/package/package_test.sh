#!/usr/bin/env bash
# The Debian packages on this very machine, as its users get them: built (scripts/package.sh),
# checked by lintian, installed with apt; a new user with no registry of their own then starts
# tilvo under Xvfb, which finds Sevlit.ocx through the system registry and shows its window.
# Removing the packages takes Sevlit.ocx out of the system registry; purging them leaves no file
# of theirs, nor the registry that only they used. Everything it installs, and the user it makes,
# goes again however it ends.
#
# It changes the system it runs on, so it runs as root only, and only where none of the packages
# nor any of their files is there already (it would remove them).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
src=${TEST_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
build=${TEST_BINARY_DIR:-$src/build}

if [[ $(id -u) != 0 ]]; then
  echo "SKIP: the package test installs into this system and must run as root"
  exit 0
fi
for tool in apt-get dpkg dpkg-deb lintian useradd userdel runuser xvfb-run xdotool openbox \
  xwd convert desktop-file-validate fc-match; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (run scripts/setup.sh)"
    exit 0
  fi
done

packages=(sevlit sevlit-dev sevlit-designer-plugin tilvo)
# The QML module's package, where the build has the module.
[[ -d $build/qml/Sevlit ]] && packages+=(qml6-module-sevlit)
registry=/usr/share/component-registry/registry.txt
ocx=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
ocx=/usr/lib/$ocx/sevlit/Sevlit.ocx
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qv '^not-installed$'; then
    echo "SKIP: the package $p is on this machine already: the test would remove it"
    exit 0
  fi
done

# What the test user reads of ours is in this folder: the source tree may lie where they cannot
# read (a clone in root's home).
umask 022
work=$(mktemp -d)
chmod 755 "$work"
cp "$here/../e2e/lib.sh" "$work/lib.sh"
user=""
session=""
# The packages that dpkg still knows (installed, or removed with their configuration kept).
known() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qv '^not-installed$' && echo "$p"
  done
}
# The user and every process of theirs (the session's Xvfb may still be ending), each by its id.
remove_user() {
  local pid
  for _ in $(seq 50); do
    userdel -r "$user" >/dev/null 2>&1
    id "$user" >/dev/null 2>&1 || return 0
    for pid in $(ps -u "$user" -o pid= 2>/dev/null); do kill "$pid" 2>/dev/null; done
    sleep 0.2
  done
  return 1
}
cleanup() {
  # The user's session (Xvfb, openbox, tilvo), by its process group.
  [[ -n $session ]] && kill -- -"$session" 2>/dev/null
  local left
  mapfile -t left < <(known)
  if ((${#left[@]} > 0)); then
    echo "cleaning up: purging ${left[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${left[@]}" >/dev/null 2>&1
  fi
  [[ -n $user ]] && id "$user" >/dev/null 2>&1 && remove_user
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ---- 1. Build the packages.
if debs=$(PACKAGE_DIR=$build/packages bash "$src/scripts/package.sh" 2>"$work/package.log" | grep '\.deb$'); then
  e2e_pass "scripts/package.sh built: $(echo $debs | xargs -n1 basename | tr '\n' ' ')"
else
  e2e_fail "scripts/package.sh"
  cat "$work/package.log"
  e2e_finish
fi
mapfile -t debs <<<"$debs"
for p in "${packages[@]}"; do
  e2e_check "a package $p" bash -c "printf '%s\n' \"\$@\" | grep -q '/${p}_[^/]*\.deb$'" _ "${debs[@]}"
done

# Every file of the packages must be new here: installing would take over (and purging delete)
# one that is not theirs.
for deb in "${debs[@]}"; do
  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^$'
done | sort -u >"$work/paths"
while read -r path; do
  if [[ -e $path && ! -d $path ]] || [[ -L $path ]]; then
    echo "SKIP: $path is on this machine already: installing the packages would replace it"
    exit 0
  fi
done <"$work/paths"
# What is there before: the folders the packages share with the system, and the registry.
while read -r path; do [[ -d $path ]] && echo "$path"; done <"$work/paths" >"$work/dirs-before"
registry_before=$(cat "$registry" 2>/dev/null || echo "(none)")
registry_dir_before=$([[ -d ${registry%/*} ]] && echo yes || echo no)

# No RUNPATH entry of the packaged programs and libraries reads the current folder.
mkdir "$work/unpacked"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$work/unpacked"; done
e2e_check "no RUNPATH entry of the packages reads the current folder" \
  bash "$here/../runpath/check_runpaths.sh" "$work/unpacked"

# The runtime depends on the packages of the faces that stand in for the classic fonts, so that
# texts fill their boxes as designed on a machine that lacks them: each face that the
# substitutes name comes from a package here, and that package is among sevlit's dependencies.
runtime_deb=$(printf '%s\n' "${debs[@]}" | grep '/sevlit_[^/]*\.deb$')
depends=$(dpkg-deb -f "$runtime_deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
mapfile -t faces < <(sed -n 's/^ *{"[^"]*", "\([^"]*\)", "\([^"]*\)",.*/\1\n\2/p' \
  "$src/platform/forms/fonts.cpp" | sort -u)
e2e_check "the runtime's substitutes name faces (${#faces[@]})" test "${#faces[@]}" -ge 2
for face in "${faces[@]}"; do
  file=$(fc-match -f '%{file}' "$face:style=Regular")
  owner=$( [[ $(fc-match -f '%{family[0]}' "$face:style=Regular") == "$face" ]] &&
    dpkg -S "$file" 2>/dev/null | head -n1 | cut -d: -f1)
  e2e_check "sevlit depends on ${owner:-the package} of $face" \
    bash -c 'test -n "$1" && grep -qx "$1" <<<"$2"' _ "$owner" "$depends"
done

# ---- 2. lintian: no error, no warning (what is overridden, the packages say why).
lintian --pedantic --info --fail-on error,warning "${debs[@]}" >"$work/lintian.log" 2>&1
status=$?
grep -v '^N:' "$work/lintian.log" | grep -v 'running with root privileges'
e2e_check "lintian: no error or warning (status $status)" test "$status" = 0

# ---- 3. Install them with apt.
apt() {
  DEBIAN_FRONTEND=noninteractive apt-get "$@" -y -q -o DPkg::Lock::Timeout=300 >>"$work/apt.log" 2>&1
}
if apt install "${debs[@]}"; then
  e2e_pass "apt-get install ${packages[*]}"
else
  e2e_fail "apt-get install ${packages[*]}"
  cat "$work/apt.log"
  e2e_finish
fi
for p in "${packages[@]}"; do dpkg -L "$p"; done | sort -u >"$work/installed"
e2e_check "dpkg -L lists every file of the packages" \
  bash -c "comm -23 '$work/paths' '$work/installed' | grep -q . && exit 1 || exit 0"
for f in /usr/bin/tilvo /usr/bin/regsvr "$ocx" /etc/xdg/autostart/tilvo.desktop; do
  e2e_check "installed: $f" test -f "$f"
done
e2e_check "the autostart entry is a conffile of tilvo" \
  bash -c "dpkg-query -W -f='\${Conffiles}' tilvo | grep -q '/etc/xdg/autostart/tilvo.desktop'"
e2e_check "the autostart entry starts /usr/bin/tilvo" grep -qx "Exec=/usr/bin/tilvo" /etc/xdg/autostart/tilvo.desktop
out=$(desktop-file-validate /etc/xdg/autostart/tilvo.desktop 2>&1)
e2e_check "the autostart entry is valid${out:+ ($out)}" test -z "$out"
servers=$(grep -c "^server = \"$ocx\"$" "$registry" 2>/dev/null)
e2e_check "the system registry names $ocx for its eight classes (got ${servers:-0})" test "${servers:-0}" = 8
e2e_check "the system registry is readable by every user" \
  test "$(stat -c %a "$registry" 2>/dev/null)" = 644 -a "$(stat -c %a "${registry%/*}" 2>/dev/null)" = 755

# The QML module from Qt's own import path: the four types loaded, checked and grabbed.
if [[ " ${packages[*]} " == *" qml6-module-sevlit "* ]]; then
  cp "$build/tests/quick_check" "$src/tests/install/quick_check.qml" "$work/"
  qml=$(dpkg -L qml6-module-sevlit | grep '/qt6/qml/Sevlit/libsevlit_quick.so$')
  out=$(cd "$work" && QT_QPA_PLATFORM=offscreen ./quick_check quick_check.qml 2>&1)
  printf '%s\n' "$out" | sed 's/^/  quick_check: /'
  e2e_check "import Sevlit finds the packaged module (${qml:-none}) in Qt's own import path" \
    grep -qx "plugin $qml" <<<"$out"
  e2e_check "its four types: their properties, a refusal, the segments' colours on the frame" \
    grep -qx ok <<<"$out"
fi

# A reinstall (prerm upgrade, then postinst) leaves it registered once.
apt install --reinstall "${debs[0]%/*}"/sevlit_*.deb
e2e_check "after a reinstall: still the eight classes" \
  test "$(grep -c "^server = \"$ocx\"$" "$registry" 2>/dev/null)" = 8

# ---- 4. A user of the machine with no registry of their own starts tilvo.
user=tilvo-pkg-$$
useradd -m -s /bin/bash "$user"
e2e_check "a new user $user" bash -c "id '$user' >/dev/null"
home=$(getent passwd "$user" | cut -d: -f6)
e2e_check "with no registry of their own" test ! -e "$home/.local/share/component-registry"
mkdir -m 700 "$work/runtime" "$work/shots"
chown "$user:" "$work/runtime" "$work/shots"
cat >"$work/session.sh" <<'EOF'
# As the user, on a display of their own with openbox: regsvr --list, then tilvo.
source "$1/lib.sh"
e2e_in_display "$@"
list=$(regsvr --list 2>&1)
printf '%s\n' "$list" | sed 's/^/  regsvr --list: /'
e2e_check "regsvr --list: Sevlit.Num (control) under the system registry" \
  bash -c "sed -n '/^system registry \/usr\/share\/component-registry\/registry.txt$/,\$p' <<<\"\$1\" | grep -q 'Sevlit.Num (control)$'" _ "$list"
tilvo >"$HOME/tilvo.log" 2>&1 &
pid=$!
win=$(e2e_window Form1 20 "$pid")
e2e_check "tilvo shows its window" test -n "$win"
if [[ -n $win ]]; then
  sleep 1.5
  e2e_shot "$win" package-tilvo.png
  eval "$(xdotool getwindowgeometry --shell "$win")"
  e2e_check "385 x 218 (got ${WIDTH}x$HEIGHT)" test "$WIDTH" = 385 -a "$HEIGHT" = 218
  e2e_check "centred (got $X,$Y)" test $((X - (1280 - WIDTH) / 2)) -ge -1 -a $((X - (1280 - WIDTH) / 2)) -le 1 -a $((Y - (1024 - HEIGHT) / 2)) -ge -1 -a $((Y - (1024 - HEIGHT) / 2)) -le 1
  e2e_check "it loaded the packaged library" grep -q " $2\$" "/proc/$pid/maps"
  xdotool windowactivate --sync "$win" 2>/dev/null
  sleep 0.3
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
fi
wait "$pid"
status=$?
e2e_check "closed through the window manager, it ends with status 0 (got $status)" test "$status" = 0
e2e_check "and wrote nothing to its output" test ! -s "$HOME/tilvo.log"
cat "$HOME/tilvo.log"
kill "$E2E_WM" 2>/dev/null
e2e_finish
EOF
# A log-on of sorts: the user's own environment only, in a process group of its own, from a
# folder that they can read.
cd "$work" || exit 1
setsid runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
  LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" E2E_SHOTS="$work/shots" \
  bash "$work/session.sh" "$work" "$ocx" >"$work/session.log" 2>&1 &
session=$!
wait "$session"
status=$?
session=""
sed 's/^/  as '"$user"': /' "$work/session.log"
e2e_check "the user's session passed (status $status)" test "$status" = 0
E2E_FAILS=$((E2E_FAILS + $(grep -c '^FAIL: ' "$work/session.log")))
mkdir -p "$E2E_SHOTS"
cp "$work/shots/"*.png "$E2E_SHOTS/" 2>/dev/null
e2e_check "tilvo left no registry in the user's home" test ! -e "$home/.local/share/component-registry"
e2e_check "the user is gone again" remove_user
user=""

# ---- 5. Remove, then purge.
apt remove "${packages[@]}"
e2e_check "removed: Sevlit.ocx is in the system registry no more" \
  bash -c "! grep -qF '$ocx' '$registry' 2>/dev/null"
mapfile -t left < <(known)
e2e_check "removed: kept only as configuration: ${left[*]}" test "${left[*]}" = "sevlit tilvo"
if ((${#left[@]} > 0)); then
  apt purge "${left[@]}" || cat "$work/apt.log"
fi
for p in "${packages[@]}"; do
  e2e_check "purged: $p is not installed, nor kept as configuration" \
    bash -c "! dpkg-query -W -f='\${db:Status-Status}' '$p' 2>/dev/null | grep -qv '^not-installed$'"
done
left=$(while read -r path; do
  [[ -e $path || -L $path ]] && ! grep -qxF "$path" "$work/dirs-before" && echo "$path"
done <"$work/paths")
e2e_check "no file or folder of the packages is left${left:+: $left}" test -z "$left"
if [[ $registry_before == "(none)" ]]; then
  e2e_check "the system registry that only they used is gone" test ! -e "$registry"
  e2e_check "and its lock file" test ! -e "$registry.lock"
  [[ $registry_dir_before == no ]] &&
    e2e_check "and its folder" test ! -e "${registry%/*}"
else
  e2e_check "the system registry holds what it held before" \
    test "$(grep '^\[' "$registry" | sort)" = "$(grep '^\[' <<<"$registry_before" | sort)"
fi
e2e_finish
