# Sourced by the test command and its legs (scripts/test.sh, windows.sh, aarch64.sh) after
# they set leg to the name their lines start with (and root, and jobs). Gives step, which
# times the steps, run_leg, which times a whole leg, build_and_test, the configure-build-ctest steps every leg shares, and
# install_missing, which installs Debian packages with apt-get (root, as on CI).
started=$(date +%s)
step_started=$started
step() {  # prints how long the previous step took, then names the next one
  local now
  now=$(date +%s)
  [ -z "${step_name:-}" ] || echo "$leg: ${step_name} took $((now - step_started)) s"
  step_name="$1"
  step_started=$now
  [ -z "$1" ] || echo "$leg: $1"
}

# Every test already has a 300 s time-out of its own (tests/CMakeLists.txt); this one
# covers whatever ctest runs beside them.
test_timeout=300

# build_and_test <build dir> <cmake args...>: configures (the log shown only on failure),
# builds with $jobs jobs and runs every test, each a timed step.
build_and_test() {
  local dir="$1"
  shift
  step "configuring $(basename "$dir")"
  mkdir -p "$dir"
  cmake -S "$root" -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
  step "building $(basename "$dir")"
  cmake --build "$dir" -j"$jobs"
  step "testing $(basename "$dir")"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout "$test_timeout"
  step ""
}

run_leg() {  # run_leg <title> <command...>: the command, then how long it took
  local from
  from=$(date +%s)
  echo "== $1"
  "${@:2}"
  echo "$leg: $1: $(($(date +%s) - from)) s"
}

install_missing() {  # install_missing <package...>: those not installed yet
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "$leg: already installed"
  else
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}
