#!/usr/bin/env bash
# A result sent from the real program under Xvfb to the reference leaderboard service: a short
# game given up, a name typed, "send" clicked; the menus go on, no message box comes, the
# service stores the result, the run's replay follows it, the verifier marks it verified and
# the world table shows it. The table page is saved (and drawn
# into a picture when wkhtmltoimage is there) beside the screenshots.
# usage: online_e2e.sh <run dir> <output dir> <leaderboard server.py>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
server=$(realpath "$3")
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.html
make_work
# The local service is reached directly, whatever proxy the environment names.
unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY

/usr/bin/python3 "$server" --port 0 --db "$work/scores.sqlite" >"$work/service.out" 2>"$work/service.log" &
for _ in $(seq 1 50); do
  grep -q serving "$work/service.out" 2>/dev/null && break
  sleep 0.1 # the poll's interval
done
base=$(sed -n 's|.*serving \(http://[^/]*\)/.*|\1|p' "$work/service.out")
[ -n "$base" ] || { echo "FAIL: the leaderboard service did not start"; cat "$work/service.log"; exit 1; }
printf 'ServiceUrl=%s\nTimeoutSeconds=5\n' "$base" >"$work/online.ini"
start_game

hold() { xdotool keydown --window "$window" "$1"; }
release() { xdotool keyup --window "$window" "$1"; }

setxkbmap -layout us,ru 2>/dev/null || true
wait_settled 3
click_until 600 210 14       # Начать игру
wait_state 12 1 200
hold space
for _ in 1 2 3; do
  hold Left; wait_frames 120; release Left
  hold Right; wait_frames 120; release Right
done
release space
key Escape
wait_settled 0
click_until 478 460 13       # Да: give up
wait_settled 13
clear_name
type_text 'ПИЛОТ 9'
rest_after 13 key Return     # the send question slides in
shot send_question
click 478 460                # Да: send
logged() { grep -q "$1" "$work/service.log"; }
wait_until 5 "the service's 'stored' (its log: $work/service.log)" logged "stored"
wait_frames 120
shot after_send
grep -qE "Can't connect|Не удалось связаться" "$log" && fail "the player was told the service cannot be reached"
# The run's replay followed the result; the verifier plays it with the game's runner and the
# score comes out the same.
wait_until 5 "a replay after the result" logged "replay queued"
/usr/bin/python3 "$(dirname "$server")/verifier.py" --db "$work/scores.sqlite" \
  --game "$run_dir/zvezdolom" --game-dir "$run_dir" --once 2>"$work/verifier.log" ||
  fail "the verifier failed: $(cat "$work/verifier.log")"
grep -q ": verified (" "$work/verifier.log" || fail "the run was not verified: $(cat "$work/verifier.log")"

page="$out/world_table.html"
/usr/bin/python3 - "$base/cgi/version.pl?prg=Zarkovex&show&type=0" "$page" <<'PY'
import sys, urllib.request
open(sys.argv[2], "wb").write(urllib.request.urlopen(sys.argv[1], timeout=5).read())
PY
grep -q "ПИЛОТ 9" "$page" || fail "the world table lacks the name: $(cat "$page")"
grep -q "проверен повтором" "$page" || fail "the world table does not mark the run verified"
if command -v wkhtmltoimage >/dev/null; then
  wkhtmltoimage --quiet --width 900 "$page" "$out/world_table.png" 2>/dev/null || true
fi

# The world's top ten in the game's own table: the verified run is its first row, and a click
# on the row plays its replay, downloaded from the service, in the game's replay viewer.
[ "$(entered 7)" -ge 1 ] || click_until 600 330 7   # Рекорды
hiscores=$(entered 7)
wait_settled 7 "$hiscores"
click 400 443                # Мировая десятка
wait_until 5 "the game's request for the world's top ten" logged "top&type=0&format=txt\" 200"
wait_frames 120
shot world_top_ten
intros=$(entered 12)
click_until 400 213 12 $((intros + 1))   # the first row
grep -q "watch=[0-9]*\" 200" "$work/service.log" || fail "the row's replay was not downloaded"
wait_frames 360
shot world_replay
key Escape
wait_state 7 $((hiscores + 1))
grep -qE "Can't connect|Не удалось связаться" "$log" && fail "the world table told the player the service cannot be reached"

# This week's ten (the run is among them), then the same world view in English: the language
# switched in the settings, the table entered again.
asked() { [ "$(grep -c "top&type=0$1&format=txt\" 200" "$work/service.log")" -ge "$2" ]; }
click 515 140                # неделя
wait_until 5 "the game's request for this week's ten" asked "&table=week" 1
park() { click 770 300; }   # the cursor off the words, clicking nothing
park
wait_frames 120
shot world_top_week
menus=$(entered 3)
key Escape
wait_settled 3 $((menus + 1))
click_until 600 270 6        # Настройки
wait_settled 6
click 639 97                 # the language switch: Русский → English
click_until 140 528 3 $((menus + 2))   # Apply
wait_settled 3 $((menus + 2))
click_until 600 330 7 $((hiscores + 2))   # High scores
wait_settled 7 $((hiscores + 2))
click 400 140                # all time
wait_until 5 "the English table's request for the ten of all time" asked "" 2
park
wait_frames 120
shot world_top_ten_en
[ "$(cat "$work/language.ini")" = "Language=en" ] || fail "language.ini holds: $(cat "$work/language.ini")"

xdotool key --window "$window" Escape 2>/dev/null || true # on its way out: no wait
kill "$game" 2>/dev/null || true
echo "online end to end: ok ($(grep stored "$work/service.log"); $(grep verified "$work/verifier.log"))"
