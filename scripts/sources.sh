# Sourced by check-layers.sh and check-format.sh from the repository root. list_sources
# <name pattern...> prints the tree's files of those names: through git where the root is
# a work tree (ignored build trees left out), else with find over the folders of
# cmake/layers.txt and tests/, bench/ and tools/, so that a copy without git is checked too.
source_folders=(tests bench tools)

list_sources() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -co --exclude-standard -- "$@"
    return
  fi
  local present=() folder names=() pattern
  for folder in $(sed -n 's/^\([a-z0-9_]*\):.*/\1/p' cmake/layers.txt) "${source_folders[@]}"; do
    [ ! -d "$folder" ] || present+=("$folder")
  done
  for pattern in "$@"; do names+=(-o -name "$pattern"); done
  [ ${#present[@]} -eq 0 ] || find "${present[@]}" -type f \( "${names[@]:1}" \)
}
