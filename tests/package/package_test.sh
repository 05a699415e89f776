#!/usr/bin/env bash
# The Debian packages on this very machine, as its users get them: built (scripts/package.sh),
# checked by lintian, installed with apt; a new user with no registry of their own then starts
# tilvo under Xvfb, which finds Sevlit.ocx through the system registry and shows its window.
# Removing the packages takes Sevlit.ocx out of the system registry; purging them leaves no file
# of theirs, nor the registry that only they used. Whatever dpkg does, the registry and dpkg agree:
# an upgrade abandoned (a second build whose preinst fails) leaves sevlit installed and registered;
# a registry locked by another process keeps sevlit from going, registered, and a stale lock is
# waited out; a damaged registry is kept as it is, and sevlit installs and goes all the same.
# Last, piuparts installs, upgrades and purges them in a chroot of Debian's own.
# Everything it installs, the registry it changes and the user it makes go back however it ends.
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
  xwd convert desktop-file-validate fc-match piuparts dpkg-scanpackages; do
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
holder=""
planted=""
# Set once this test installs: a test that skips before that leaves alone what it finds.
installing=""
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
# The system registry as it was before a damaged one was planted in its place.
restore_registry() {
  if [[ -f $work/registry.saved ]]; then
    cp -p "$work/registry.saved" "$registry"
  else
    rm -f "$registry"
    [[ $registry_dir_before == no ]] && rmdir "${registry%/*}" 2>/dev/null
  fi
  planted=""
}
cleanup() {
  # The user's session (Xvfb, openbox, tilvo), by its process group.
  [[ -n $session ]] && kill -- -"$session" 2>/dev/null
  # The process that holds the registry's lock, and what it leaves.
  if [[ -n $holder ]]; then
    kill "$holder" 2>/dev/null
    rm -f "$registry.lock"
  fi
  local left=()
  [[ -n $installing ]] && mapfile -t left < <(known)
  if ((${#left[@]} > 0)); then
    echo "cleaning up: purging ${left[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${left[@]}" >/dev/null 2>&1
  fi
  [[ -n $planted ]] && restore_registry
  [[ -n $user ]] && id "$user" >/dev/null 2>&1 && remove_user
  # What an interrupted piuparts may leave mounted in its chroot, before its files go.
  findmnt -rn -o TARGET | grep "^$work/" | sort -r | xargs -r umount -l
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
# dpkg itself, its output in $work/dpkg.log; it waits (up to 300 s) while another apt or dpkg
# holds dpkg's lock, as apt() does.
dpkg_() {
  local status
  for _ in $(seq 60); do
    dpkg "$@" >"$work/dpkg.log" 2>&1
    status=$?
    grep -q 'lock.* by another process\|database is locked' "$work/dpkg.log" || return "$status"
    sleep 5
  done
  return "$status"
}
# What dpkg says of a package: its status and version.
state() { dpkg-query -W -f='${Status} ${Version}' "$1" 2>/dev/null; }
# How many classes of the system registry Sevlit.ocx serves.
classes() { grep -c "^server = \"$ocx\"$" "$registry" 2>/dev/null; }
installing=yes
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
servers=$(classes)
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
sevlit_deb=$(printf '%s\n' "${debs[@]}" | grep '/sevlit_[^/]*\.deb$')
apt install --reinstall "$sevlit_deb"
e2e_check "after a reinstall: still the eight classes" test "$(classes)" = 8
cp "$registry" "$work/registry.installed"
installed="install ok installed $(dpkg-query -W -f='${Version}' sevlit)"

# ---- 3a. dpkg going back to the configured version after prerm took Sevlit.ocx out: postinst
# enters it again, in each of the ways dpkg calls it for that.
for args in "abort-upgrade 9.9-1" "abort-remove" "abort-remove in-favour other 9.9-1" \
  "abort-deconfigure in-favour other 9.9-1" "abort-deconfigure in-favour other 9.9-1 removing sevlit-old 1.0-1"; do
  XDG_DATA_DIRS=/usr/share regsvr --system -u "$ocx" >/dev/null
  read -ra words <<<"$args"
  /var/lib/dpkg/info/sevlit.postinst "${words[@]}" >"$work/postinst.log" 2>&1
  status=$?
  e2e_check "postinst $args: status 0 (got $status), the eight classes in the registry again" \
    bash -c 'test "$1" = 0 && cmp -s "$2" "$3"' _ "$status" "$registry" "$work/registry.installed"
  test "$status" = 0 || cat "$work/postinst.log"
done

# An upgrade abandoned: a second build of sevlit, a later version whose preinst fails. dpkg goes
# back to the version installed, configured and registered as before.
mkdir "$work/next"
dpkg-deb -R "$sevlit_deb" "$work/next/root"
sed -i 's/^Version: .*/&+next/' "$work/next/root/DEBIAN/control"
printf '#!/bin/sh\necho "preinst of the next version: failing" >&2\nexit 1\n' >"$work/next/root/DEBIAN/preinst"
chmod 755 "$work/next/root/DEBIAN/preinst"
dpkg-deb --root-owner-group -b "$work/next/root" "$work/next/sevlit-next.deb" >/dev/null
dpkg_ -i "$work/next/sevlit-next.deb"
status=$?
sed 's/^/  dpkg -i: /' "$work/dpkg.log"
e2e_check "an upgrade whose preinst fails: dpkg fails (status $status)" test "$status" != 0
e2e_check "and leaves sevlit as it was: $installed (got $(state sevlit))" test "$(state sevlit)" = "$installed"
e2e_check "and its eight classes in the system registry, as before" cmp -s "$registry" "$work/registry.installed"

# An install interrupted between its unpacking and its configuration (as a kill or a power cut
# leaves it): the next build unpacked, whose files are there but which prerm took out of the
# registry; dpkg --configure -a registers it. Then back to this build for what follows.
rm "$work/next/root/DEBIAN/preinst"
sed -i 's/^\(Version: .*\)+next$/\1+next2/' "$work/next/root/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/next/root" "$work/next/sevlit-next2.deb" >/dev/null
dpkg_ --unpack "$work/next/sevlit-next2.deb"
e2e_check "the next build unpacked, not configured (got $(state sevlit))" \
  bash -c "dpkg-query -W -f='\${db:Status-Status} \${Version}' sevlit | grep -qx 'unpacked .*+next2'"
dpkg_ --configure -a
status=$?
sed 's/^/  dpkg --configure -a: /' "$work/dpkg.log"
e2e_check "dpkg --configure -a: status 0 (got $status), the next build configured (got $(state sevlit))" \
  bash -c 'test "$1" = 0 && dpkg-query -W -f="\${Status} \${Version}" sevlit | grep -qx "install ok installed .*+next2"' _ "$status"
e2e_check "and its eight classes in the system registry (got $(classes))" test "$(classes)" = 8
dpkg_ -i "$sevlit_deb"
e2e_check "back to this build: $installed (got $(state sevlit))" test "$(state sevlit)" = "$installed"
e2e_check "registered as before" cmp -s "$registry" "$work/registry.installed"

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
else
  # Its start-up box, say, which would wait for the user.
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

# ---- 5. Remove while another process holds the registry's lock: prerm waits for it, then
# fails, and dpkg keeps sevlit, registered. The holder is alive, has the lock file locked and is
# named in it, as a program of the runtime would be.
bash -c 'exec 9>>"$1" && flock 9 && exec sleep 600' _ "$registry.lock" &
holder=$!
for _ in $(seq 100); do flock -n "$registry.lock" true || break; sleep 0.1; done
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$registry.lock"
: >"$work/apt.log"
apt remove "${packages[@]}"
status=$?
grep '^sevlit: \|^regsvr: ' "$work/apt.log" | sed 's/^/  apt-get remove: /'
e2e_check "removed with the registry locked: apt fails (status $status)" test "$status" != 0
e2e_check "and sevlit stays: installed (got $(state sevlit))" \
  bash -c "dpkg-query -W -f='\${db:Status-Status}' sevlit | grep -qx installed"
e2e_check "with its eight classes in the system registry, as before" cmp -s "$registry" "$work/registry.installed"
mapfile -t left < <(known)
e2e_check "the others removed, kept only as configuration: ${left[*]}" test "${left[*]}" = "sevlit tilvo"
kill "$holder"
wait "$holder" 2>/dev/null
holder=""

# Removed, then purged with a lock file that names a live process of another program which does
# not hold its lock (a pid reused after a kill): the purge takes the lock file and the registry
# that only they used away all the same.
[[ $(state sevlit) == "$installed" ]] || apt install "$sevlit_deb"
mapfile -t left < <(known)
apt remove "${left[@]}"
e2e_check "removed: sevlit keeps its configuration only (got $(state sevlit))" \
  bash -c "dpkg-query -W -f='\${db:Status-Status}' sevlit | grep -qx config-files"
sleep 600 &
holder=$!
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$registry.lock"
mapfile -t left < <(known)
apt purge "${left[@]}"
status=$?
e2e_check "purged after the removal: apt succeeds (status $status)" test "$status" = 0
e2e_check "and the lock file that no process holds is gone" test ! -e "$registry.lock"
if [[ $registry_before == "(none)" ]]; then
  e2e_check "with the system registry that only they used" test ! -e "$registry"
  [[ $registry_dir_before == no ]] && e2e_check "and its folder" test ! -e "${registry%/*}"
fi
kill "$holder"
wait "$holder" 2>/dev/null
holder=""
rm -f "$registry.lock"

# Purged with a stale lock, an empty lock file that no process holds (as a kill leaves it while
# the file is being made): prerm waits it out, and nothing names Sevlit.ocx afterwards. Whatever
# the steps before left, sevlit is installed and registered for it.
[[ $(state sevlit) == "$installed" ]] || apt install "$sevlit_deb"
XDG_DATA_DIRS=/usr/share regsvr --system "$ocx" >/dev/null
mapfile -t left < <(known)
: >"$registry.lock"
: >"$work/apt.log"
apt purge "${left[@]}"
status=$?
grep '^sevlit: \|^regsvr: ' "$work/apt.log" | sed 's/^/  apt-get purge: /'
e2e_check "purged with a stale lock: apt succeeds (status $status)" test "$status" = 0
e2e_check "and Sevlit.ocx is in the system registry no more" \
  bash -c "! grep -qF '$ocx' '$registry' 2>/dev/null"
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

# ---- 6. A damaged system registry is kept as it is, and says so: sevlit installs, configured,
# and is purged all the same.
[[ -f $registry ]] && cp -p "$registry" "$work/registry.saved"
planted=yes
mkdir -p -m 755 "${registry%/*}"
# No section in it: what names nothing is removed on purge, and this is not nothing.
printf '# Written by hand\nserver = "/usr/lib/elsewhere/Other.ocx\n' >"$registry"
cp "$registry" "$work/registry.damaged"
: >"$work/apt.log"
apt install "$sevlit_deb"
status=$?
grep '^sevlit: \|registry damaged' "$work/apt.log" | sed 's/^/  apt-get install: /'
e2e_check "installed over a damaged registry: apt succeeds (status $status)" test "$status" = 0
e2e_check "and sevlit is configured: $installed (got $(state sevlit))" test "$(state sevlit)" = "$installed"
e2e_check "saying that Sevlit.ocx is not registered" grep -q '^sevlit: Sevlit.ocx is not registered' "$work/apt.log"
e2e_check "the damaged registry left as it was" cmp -s "$registry" "$work/registry.damaged"
: >"$work/apt.log"
apt purge sevlit
status=$?
grep '^sevlit: \|registry damaged' "$work/apt.log" | sed 's/^/  apt-get purge: /'
e2e_check "purged over a damaged registry: apt succeeds (status $status)" test "$status" = 0
e2e_check "and sevlit is not installed, nor kept as configuration" \
  bash -c "! dpkg-query -W -f='\${db:Status-Status}' sevlit 2>/dev/null | grep -qv '^not-installed$'"
e2e_check "the damaged registry kept as it was" cmp -s "$registry" "$work/registry.damaged"
restore_registry

# ---- 7. piuparts, in a chroot of Debian's own that debootstrap makes from the mirror apt uses:
# the packages installed and purged; then this build installed with apt, upgraded to the next
# build of it and purged; each time with no file left behind nor changed.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=$(apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' 2>/dev/null |
  awk -v c="$codename" '$2 == c && $3 == "main" { print $1; exit }')
if [[ -z $codename || -z $mirror ]]; then
  echo "SKIP: piuparts: no Debian mirror of ${codename:-this release} in apt's sources"
elif ! /usr/lib/apt/apt-helper download-file "$mirror/dists/$codename/Release" "$work/Release" >/dev/null 2>&1; then
  echo "SKIP: piuparts: $mirror cannot be reached, and its chroot comes from there"
else
  pp=$work/piuparts
  mkdir -p "$pp/repo" "$pp/next"
  cp "${debs[@]}" "$pp/repo/"
  (cd "$pp/repo" && dpkg-scanpackages . >Packages 2>/dev/null)
  # The next build: the same files under a later version, which the packages' exact
  # dependencies on the runtime name too.
  version=$(dpkg-deb -f "$sevlit_deb" Version)
  for deb in "${debs[@]}"; do
    rm -rf "$pp/root"
    dpkg-deb -R "$deb" "$pp/root"
    sed -i -e "s/^Version: .*/&+next/" -e "s/(= $version)/(= $version+next)/g" "$pp/root/DEBIAN/control"
    [[ -f $pp/root/DEBIAN/shlibs ]] && sed -i "s/(= $version)/(= $version+next)/g" "$pp/root/DEBIAN/shlibs"
    dpkg-deb --root-owner-group -b "$pp/root" "$pp/next/" >/dev/null
  done
  rm -rf "$pp/root"
  piuparts --distribution="$codename" --mirror="$mirror main" --tmpdir="$pp" \
    --bindmount="$pp/repo" --extra-repo="deb [trusted=yes] file://$pp/repo ./" \
    "$pp/next/"*.deb >"$work/piuparts.log" 2>&1
  status=$?
  grep -E '^ *[0-9]+m[0-9.]+s (INFO|ERROR|FAIL): ' "$work/piuparts.log" |
    grep -v 'FAQ\|---\|scroll down\|contact us\|Command line' | sed 's/^/  piuparts: /'
  e2e_check "piuparts: install and purge (status $status)" \
    grep -q 'PASS: Installation and purging test' "$work/piuparts.log"
  e2e_check "piuparts: install of this build, upgrade to the next, purge" \
    grep -q 'PASS: Installation, upgrade and purging tests' "$work/piuparts.log"
  ((status == 0)) || tail -n 60 "$work/piuparts.log"
fi
e2e_finish
