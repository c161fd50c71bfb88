# Sourced by the cross-build legs (scripts/windows.sh, scripts/aarch64.sh) after they set
# leg to the name their lines start with. Gives step, which times the steps, and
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
