#!/usr/bin/env bash
# Times `pixwright-cli insert` (copy, check of the new file and fsync included) on a level of
# about 12 MB beside `cp` of the same level, with and without `sync -f`.
#   bench/insert_vs_cp.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: insert_vs_cp.sh BUILD_DIR [RUNS]}
runs=${2:-20}
cli="$build/src/pixwright-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/bench_level" --write-level="$work/big.sk2"
"$cli" extract "$work/big.sk2" --bitmap tiles.bmp -o "$work/big.skt" >/dev/null
echo "level: $(stat -c %s "$work/big.sk2") bytes, list: $(stat -c %s "$work/big.skt") bytes"

insert() { "$cli" insert "$work/big.skt" "$work/big.sk2" -o "$work/new.sk2" >/dev/null; }
copy() { cp "$work/big.sk2" "$work/copy.sk2"; }
copy_sync() { cp "$work/big.sk2" "$work/copy.sk2" && sync -f "$work/copy.sk2"; }

if command -v hyperfine >/dev/null; then
  export -f insert copy copy_sync
  export cli work
  hyperfine -N --warmup 3 --runs "$runs" -S bash 'insert' 'copy' 'copy_sync'
  exit 0
fi

# Median of RUNS wall-clock times in microseconds.
median_us() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local t0 t1
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
insert; copy; copy_sync  # warm the page cache
ins=$(median_us insert)
cp_plain=$(median_us copy)
cp_sync=$(median_us copy_sync)
echo "insert (median of $runs): ${ins} us"
echo "cp:                       ${cp_plain} us"
echo "cp + sync -f:             ${cp_sync} us"
awk -v i="$ins" -v c="$cp_plain" -v s="$cp_sync" \
  'BEGIN {printf "insert / cp = %.2f, insert / (cp + sync -f) = %.2f\n", i / c, i / s}'
