#!/usr/bin/env bash
# The real program under Xvfb on an English system: the window, the menus and the options come
# in English; the options' language switch, applied, brings the Russian menus back and is kept
# in language.ini beside Config.cfg, which the language leaves as it was. Screenshots go to the
# output directory.
# usage: english_e2e.sh <run dir> <output dir>
set -euo pipefail
run_dir=$(cd "$1" && pwd)
out=$2
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/e2e_lib.sh"
inside_xvfb "$@"
# An English locale for the game alone, and no word from the player yet.
game_language=locale
window_title=Zvezdolom
game_env="LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8"
start_game

wait_settled 3
shot main_menu_en
click_until 600 270 6          # Settings
wait_settled 6
shot options_en
click 639 97                   # the language switch: English → Русский
shot options_switched
click_until 140 528 3 2        # Apply: the main menu again, in Russian
wait_settled 3 2
shot main_menu_ru
[ "$(cat "$work/language.ini")" = "Language=ru" ] || fail "language.ini holds: $(cat "$work/language.ini")"
click_until 600 510 9          # Выход
quit_through_exit_confirmation
# The exit saved Config.cfg again; the language is not in it.
grep -q 'Language' "$work/Config.cfg" && fail "Config.cfg names the language"
[ "$(wc -l <"$work/Config.cfg")" -eq 25 ] || fail "Config.cfg is not 25 lines"
echo "PASS"
