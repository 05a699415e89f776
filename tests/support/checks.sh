# Sourced by the shell tests that are not end-to-end sessions: one line a check, a count of the
# failures, and the installs into a scratch prefix that several of them start from.
#
#     source "$root/tests/support/checks.sh"
#     check "what is checked" command args...
#     checks_install COMPONENT PREFIX     (TEST_BINARY_DIR names the build folder)
#     checks_end                          (exits 1 with the count if a check failed)

failures=0
pass() { echo "PASS $*"; }
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
check() { # what, command...
  local what=$1
  shift
  if "$@"; then
    pass "$what"
  else
    fail "$what"
  fi
}

# Installs one component of the build into PREFIX; on failure shows the log and ends the test.
checks_install() { # component, prefix
  local log
  log=$(mktemp)
  if ! cmake --install "${TEST_BINARY_DIR:?TEST_BINARY_DIR names the build folder}" \
    --prefix "$2" --component "$1" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "FAIL cmake --install --component $1"
    exit 1
  fi
  rm -f "$log"
}

checks_end() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
