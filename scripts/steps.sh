# Sourced by play.sh and test.sh: runs each step with its output in one log file, shows one line
# of progress on a terminal, and prints the failed step's part of the log only when a step fails.
#   LOG=build/test-default.log; step "building" cmake --build ...
step() {
  local label=$1
  shift
  mkdir -p "$(dirname "$LOG")"
  local start
  touch "$LOG"
  start=$(($(wc -l <"$LOG") + 1))
  printf '== %s: %s\n' "$label" "$*" >>"$LOG"
  local status=0
  if [ -t 1 ]; then
    # The build prints "[ 45%] ..."; the line shows the step and how far it has come.
    "$@" 2>&1 | while IFS= read -r line; do
      printf '%s\n' "$line" >>"$LOG"
      case "$line" in
        \[*%\]*) printf '\r\033[K%s %s' "$label" "${line%%]*}]" ;;
        *) printf '\r\033[K%s' "$label" ;;
      esac
    done
    status=${PIPESTATUS[0]}
    printf '\r\033[K'
  else
    echo "$label"
    "$@" >>"$LOG" 2>&1 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "$label failed (exit $status); its output (all of it is in $LOG):" >&2
    tail -n "+$start" "$LOG" >&2
    exit "$status"
  fi
}
