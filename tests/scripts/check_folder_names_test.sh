#!/usr/bin/env bash
# Tests the folder-name rule of scripts/check-layers on small planted trees: a
# sub-folder anywhere under src/ whose name is that of a top-level folder of
# src/ fails and names the folder; other names pass, and so do test folders.
# The project's own tree passes.
set -uo pipefail
script="$1"
project="$(cd "$(dirname "$script")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

make_tree() {
  local t="$1"
  rm -rf "$t"; mkdir -p "$t/src/effects" "$t/src/ui/pages"
  cat > "$t/src/CMakeLists.txt" <<'CMAKE'
orvia_add_library(orvia_effects FOLDER effects DEPS Qt6::Core)
orvia_add_library(orvia_ui FOLDER ui DEPS orvia_effects)
CMAKE
  printf '#pragma once\n' > "$t/src/effects/Effect.h"
  printf '#pragma once\n#include "effects/Effect.h"\n' > "$t/src/ui/pages/Page.h"
}

# expect <case> <exit code> <text the output must hold, or "">
expect() {
  local name="$1" want="$2" text="$3" out rc
  out="$("$script" "$work/tree" 2>&1)"; rc=$?
  [ "$rc" -eq "$want" ] || fail "$name: exit $rc, expected $want (output: $out)"
  if [ -n "$text" ]; then
    grep -qF -- "$text" <<<"$out" || fail "$name: output lacks '$text' (output: $out)"
  elif [ -n "$out" ]; then
    fail "$name: expected no output, got: $out"
  fi
}

make_tree "$work/tree"
expect "sub-folders with names of their own" 0 ""

make_tree "$work/tree"
mkdir -p "$work/tree/src/ui/effects"
expect "a sub-folder named like a top-level folder" 1 \
  "src/ui/effects: sub-folder named like the top-level folder src/effects"

make_tree "$work/tree"
mkdir -p "$work/tree/src/ui/pages/ui"
expect "a deeper sub-folder named like a top-level folder" 1 \
  "src/ui/pages/ui: sub-folder named like the top-level folder src/ui"

make_tree "$work/tree"
mkdir -p "$work/tree/tests/ui/effects"
expect "a test folder is not checked" 0 ""

out="$("$script" "$project" 2>&1)" || fail "the project's tree: $out"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
