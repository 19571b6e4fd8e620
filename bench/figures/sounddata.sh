#!/usr/bin/env bash
# Sound data: time to synthesise the effects and to compose the modules, and the rate at
# which the module player renders them (seconds of music per second of CPU).
set -euo pipefail
build="${ZV_BENCH_BUILD:?}"
cmake --build "$build" --target sfxgen xmcompose render_check >&2
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  printf '%d.%03d\n' $(((end - start) / 1000000000)) $(((end - start) / 1000000 % 1000))
}
echo "sfxgen_seconds: $(seconds "$build/tools/sfxgen/sfxgen" "$out")"
echo "xmcompose_seconds: $(seconds "$build/tools/xmcompose/xmcompose" "$out")"
for module in 1 2 3; do
  length=$("$build/tools/xmcompose/render_check" "$out/$module.xm" | sed -n 's/^length to loop point: \([0-9.]*\) s$/\1/p')
  spent=$(seconds "$build/tools/xmcompose/render_check" "$out/$module.xm")
  echo "module_${module}_length_seconds: $length"
  echo "module_${module}_check_seconds: $spent"
done
