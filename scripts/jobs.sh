# Sourced by the build and test scripts: sets jobs, how many builds or tests run at once. One a
# core, unless TILVO_JOBS asks for fewer (a machine shared with other work).
jobs=$(nproc)
if [[ -n ${TILVO_JOBS:-} ]]; then
  if [[ ! $TILVO_JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "TILVO_JOBS must be a number of jobs, not '$TILVO_JOBS'" >&2
    exit 2
  fi
  if ((TILVO_JOBS < jobs)); then
    jobs=$TILVO_JOBS
  fi
fi
