# Shared by the end-to-end scripts: message boxes of the real program under Xvfb.
# A box is a viewable top-level window of the dialog type (the game's own window is a normal
# one); without a window manager the top-level windows are the root's children.

# Prints "id name" for every box on the screen.
list_boxes() {
  xwininfo -root -children 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": (.*/\1 \2/p' |
    while read -r id name; do
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || continue
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
        echo "$id $name"
    done
}

# Waits up to 5 s until the box $1 is off the screen.
box_gone() {
  for _ in $(seq 1 50); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1 # the poll's interval
  done
  return 1
}

# Answers every box with Return until process $1 ends or $2 seconds pass; each box's name is
# appended to the file $3. Returns 1 when the process is still running.
answer_boxes() {
  local pid=$1 seconds=$2 seen=$3 id name
  for _ in $(seq 1 $((seconds * 5))); do
    kill -0 "$pid" 2>/dev/null || return 0
    while read -r id name; do
      [ -n "$id" ] || continue
      echo "$name" >>"$seen"
      xdotool windowfocus --sync "$id" 2>/dev/null || true
      xdotool key Return
      box_gone "$id" || true
    done < <(list_boxes)
    sleep 0.2 # the poll's interval
  done
  kill -0 "$pid" 2>/dev/null && return 1
  return 0
}
