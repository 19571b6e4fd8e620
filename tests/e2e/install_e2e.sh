#!/usr/bin/env bash
# The game installed like any desktop game, into a temporary prefix:
# - cmake --install puts the program, its data, the desktop entry, the icons and the AppStream
#   metainfo in their places, and desktop-file-validate and appstreamcli accept the two files;
# - the installed game, started the way its desktop entry says, from a home of its own under
#   Xvfb, reaches its logo and menu, leaves through the menus, and keeps Config.cfg in
#   $XDG_DATA_HOME/zvezdolom (made private), with nothing written into the prefix;
# - a user folder that cannot be made (a file where ~/.local/share belongs) is shown in a box,
#   the game still starts, and the file is left as it was.
# usage: install_e2e.sh <build dir> <cmake> <config_dump binary>
set -euo pipefail
build=$(cd "$1" && pwd)
cmake=$2
config_dump=$(realpath "$3")
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/boxes.sh"
inside_xvfb "$@"

app_id=ru.novaorbita.zvezdolom
make_work
log=$work/install.log
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$log" 2>&1 || fail "cmake --install failed"

# ---- the files and where they go ----
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
for file in bin/zvezdolom share/zvezdolom/Data/data.oil share/zvezdolom/Data/data1.oil \
  share/zvezdolom/fonts.conf share/applications/$app_id.desktop \
  share/metainfo/$app_id.metainfo.xml share/zvezdolom/table/title-ru.png \
  share/zvezdolom/table/title-en.png share/zvezdolom/table/sky.png share/zvezdolom/table/icon.png; do
  [ -s "$prefix/$file" ] || fail "$file was not installed"
done
[ -x "$prefix/bin/zvezdolom" ] || fail "the program is not executable"
# The sounds the game checks at start-up, and nothing of a player's (Config.cfg, locks).
for sound in BULLET06.wav explode1.wav intro.wav 1.xm 2.xm 3.xm; do
  [ -s "$prefix/share/zvezdolom/Sounds/$sound" ] || fail "Sounds/$sound was not installed"
done
stray=$(find "$prefix" -name 'Config.cfg*' -o -name '*.lock' -o -name '*.log')
[ -z "$stray" ] || fail "a player's file was installed: $stray"
for size in 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [ -s "$icon" ] || fail "no $size px icon"
  [ "$(identify -format '%w %h' "$icon")" = "$size $size" ] || fail "the $size px icon is not $size px"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"
grep -qx "Icon=$app_id" "$desktop" || fail "the entry does not name the installed icon"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not its file's"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the entry"

# What the prefix holds, to see that playing writes nothing there.
listing() { (cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort); }
listing >"$work/prefix.before"

# The command line of the entry, without its field codes, run the way a launcher does: the
# program looked up in PATH, from the user's home.
read -ra command <<<"$(sed -n 's/^Exec=//p' "$desktop" | head -1 | sed 's/ *%[fFuUdDnNickvm]//g')"
[ "${#command[@]}" -gt 0 ] || fail "the entry has no Exec line"
export SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy ZV_TRACE_STATES=1
export PATH=$prefix/bin:$PATH
# Starts the entry's command with HOME=$1 and XDG_DATA_HOME=$2 (unset when empty).
start_from_entry() {
  local home=$1 xdg=$2
  mkdir -p "$home"
  log=$work/game-$(basename "$home").log
  (
    cd "$home"
    export HOME=$home
    if [ -n "$xdg" ]; then export XDG_DATA_HOME=$xdg; else unset XDG_DATA_HOME; fi
    # The checks read the Russian caption and messages, whatever the machine's locale; only
    # the game's own environment says so.
    export LC_ALL= LC_MESSAGES=ru_RU.UTF-8
    exec "${command[@]}"
  ) >"$log" 2>&1 &
  game=$!
}
find_window() {
  window=""
  for _ in $(seq 1 100); do
    for candidate in $(xdotool search --class zvezdolom 2>/dev/null); do
      [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "Звездолом" ] && window=$candidate
    done
    [ -n "$window" ] && return 0
    sleep 0.2 # the poll's interval
  done
  fail "no window captioned Звездолом"
}

# ---- a player's run: logo, menu, out through the exit button and its confirmation ----
home=$work/player
xdg=$work/player-data
start_from_entry "$home" "$xdg"
wait_state 2
find_window
wait_settled 3
click_until 600 511 9  # Выход: saves Config.cfg, then asks
wait_settled 9
quit_through_exit_confirmation
user=$xdg/zvezdolom
[ -f "$user/Config.cfg" ] || fail "no Config.cfg in $user"
[ "$(stat -c %a "$user")" = 700 ] || fail "$user was made with mode $(stat -c %a "$user"), not 700"
[ "$("$config_dump" "$user/Config.cfg" | grep -c '^[0-9]*:')" -eq 25 ] ||
  fail "Config.cfg has not its 25 lines"
stray=$(find "$home" -name 'Config.cfg*')
[ -z "$stray" ] || fail "Config.cfg went to the home folder: $stray"
listing >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >&2 || fail "playing changed the prefix"
echo "installed game: started from its entry, Config.cfg in \$XDG_DATA_HOME/zvezdolom"

# The replay runner of the installed program, started from anywhere, finds the data too.
replay=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../replays/lose_all_lives.txt
(cd "$work" && zvezdolom --replay "$replay" --stats) >"$work/runner.log" 2>&1 ||
  fail "the installed replay runner failed: $(tail -3 "$work/runner.log")"
grep -q '^frames: [1-9]' "$work/runner.log" || fail "the installed runner played nothing"
echo "installed replay runner: $(grep '^frames' "$work/runner.log")"

# ---- a user folder that cannot be made: the default ~/.local/share is a file ----
home=$work/blocked
mkdir -p "$home/.local"
echo "the player's" >"$home/.local/share"
start_from_entry "$home" ""
seen=$work/boxes.txt
: >"$seen"
for _ in $(seq 1 50); do
  answer_boxes "$game" 1 "$seen" || true
  [ -s "$seen" ] && [ "$(entered 2)" -ge 1 ] && break
done
[ -s "$seen" ] || fail "no box told that the folder cannot be made"
grep -q "Не удалось подготовить папку для настроек и рекордов" "$log" ||
  fail "the box did not say what failed"
grep -q "$home/.local/share" "$log" || fail "the box did not name the file in the way"
wait_state 2
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
[ "$(cat "$home/.local/share")" = "the player's" ] || fail "the file in the way was touched"
listing >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >&2 || fail "the second run changed the prefix"
echo "installed game: an unusable user folder is shown and the game goes on"
echo "installation end to end: ok"
