# Appends to each figure that has a goal the goal and whether this run met it:
#   menu_frame_pixels_vs_busy_play: 0.861   (goal <= 1.0: met)
# Other lines pass unchanged.
BEGIN {
  goal["menu_frame_pixels_vs_busy_play"] = "<= 1.0"
  goal["menu_cpu_vs_busy_play"] = "<= 1.0"
  goal["menu_cpu_vs_busy_play_window"] = "<= 1.0"
  goal["menu_cpu_vs_peer_window"] = "<= 1.0"
  goal["frames_per_second_least_two_cores_window"] = ">= 118"
  goal["first_frame_ms_warm"] = "<= 120"
  goal["first_frame_ms_warm_window"] = "<= 120"
  goal["rss_menu_vs_peer_window"] = "<= 1.2"
  goal["rss_play_vs_peer_window"] = "<= 1.2"
  goal["rss_growth_percent_window"] = "<= 5"
  goal["menu_cpu_full_screen_vs_window"] = "<= 1.5"
  goal["busy_play_cpu_full_screen_vs_window"] = "<= 1.5"
  goal["installed_megabytes"] = "<= 12"
  goal["web_downloaded_before_logo_mb"] = "<= 12"
  goal["web_seconds_to_main_menu"] = "<= 5"
  goal["web_ticks_per_second_menu"] = ">= 119"
  goal["web_ticks_per_second_level1_play"] = ">= 119"
  goal["web_busy_replay_ticks_per_second"] = ">= 120"
}
{
  name = $1
  sub(/:$/, "", name)
  if (!(name in goal) || NF < 2 || $2 !~ /^-?[0-9.]+$/) { print; next }
  split(goal[name], g, " ")
  value = $2 + 0
  met = (g[1] == "<=") ? value <= g[2] + 0 : value >= g[2] + 0
  printf "%s   (goal %s: %s)\n", $0, goal[name], met ? "met" : "missed"
}
