#!/usr/bin/env bash
# Disk: the installed game (`cmake --install` into a fresh prefix), in megabytes (2^20 bytes),
# its data apart, and the peer's installed size as its Debian packages state it.
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target zvezdolom gamedata >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
megabytes() { du -sk "$1" | awk '{ printf "%.2f", $1 / 1024 }'; }
echo "installed_megabytes: $(megabytes "$work/prefix")"
echo "installed_data_megabytes: $(megabytes "$work/prefix/share/zvezdolom/Data")"
if dpkg-query -W chromium-bsu >/dev/null 2>&1; then
  dpkg-query -W -f='${Installed-Size}\n' chromium-bsu chromium-bsu-data 2>/dev/null |
    awk '{ k += $1 } END { printf "peer_installed_megabytes: %.2f\n", k / 1024 }'
fi
