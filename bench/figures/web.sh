#!/usr/bin/env bash
# The web edition served by the world table (bench/figures/web.py); left out when build/web/ has
# not been built (bash scripts/web).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ ! -f "$root/build/web/index.html" ]; then
  echo "bench: build/web/ not built (bash scripts/web); web figures left out" >&2
  exit 0
fi
/usr/bin/python3 "$root/bench/figures/web.py" "$root/build/web"
