# Shared helpers of the play and test commands.
# shellcheck shell=bash
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Package names listed in scripts/deps/<group>/*.txt (comments and blank lines skipped).
packages_of() {
  local group
  for group in "$@"; do
    cat "$ROOT"/scripts/deps/"$group"/*.txt
  done | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u
}

# Installs only what is missing, so a second run makes no apt-get call at all.
ensure_packages() {
  local missing=() pkg
  for pkg in $(packages_of "$@"); do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds a tree under build/<name>. The tree is configured again whenever the
# flags asked for differ from those it was last configured with (a stamp beside the cache).
build_tree() {
  local name="$1" type="$2"
  shift 2
  local dir="$ROOT/build/$name"
  local flags="-G Ninja -DCMAKE_BUILD_TYPE=$type $*"
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/.configured-with" 2>/dev/null)" != "$flags" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
    printf '%s' "$flags" >"$dir/.configured-with"
  fi
  cmake --build "$dir" -j "$(nproc)"
}
