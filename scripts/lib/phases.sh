# Phase timing for the set-up and test scripts: `phase NAME command...` runs
# the command, prints its wall time, and remembers it for `phase_summary`.
phase_names=()
phase_seconds=()

phase() {
  local name="$1"; shift
  local start=$SECONDS
  echo "== $name"
  "$@"
  local took=$((SECONDS - start))
  phase_names+=("$name")
  phase_seconds+=("$took")
  printf '== %s took %dm%02ds\n' "$name" $((took / 60)) $((took % 60))
}

# Runs a command with its standard output silenced (errors still show).
quietly() { "$@" >/dev/null; }

phase_summary() {
  local i total=0
  echo "== phases"
  for i in "${!phase_names[@]}"; do
    printf '   %-18s %4ds\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
    total=$((total + phase_seconds[i]))
  done
  printf '   %-18s %4ds\n' "total" "$total"
}

# The compiler cache's hits since the last zeroing, when ccache is in use.
ccache_summary() {
  command -v ccache >/dev/null || return 0
  ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hit += $2 }
    $1 == "cache_miss" { miss += $2 }
    END { if (hit + miss > 0) printf "== compiler cache: %d hits, %d misses (%.0f%% hit rate)\n", hit, miss, 100 * hit / (hit + miss) }'
}
