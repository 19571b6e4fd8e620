# Sourced by the figures that run the real game's form: builds the given targets, then enters a
# scratch folder holding links to the game's Data/ and Sounds/ (the form writes Config.cfg
# there), removed on exit. Sets `build` and `root`.
#   source "$(dirname "${BASH_SOURCE[0]}")/../lib/game_workdir.sh" TARGET...
build="${ZV_BENCH_BUILD:?}"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cmake --build "$build" --target "$@" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build/run/Data" "$build/run/Sounds" "$work/"
cd "$work"
