#!/usr/bin/env bash
# Tests scripts/check-layers on small planted trees: a tree that keeps the
# build order passes; an include of a later folder, from a source or a test
# folder, fails and names the file and line; a folder that is not a library
# fails; and the project's own tree passes.
set -uo pipefail
script="$1"
project="$(cd "$(dirname "$script")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A tree of three libraries: base, middle, top.
make_tree() {
  local t="$1"
  rm -rf "$t"; mkdir -p "$t/src/base" "$t/src/middle/ports" "$t/src/top" "$t/tests/middle" "$t/tests/support"
  cat > "$t/src/CMakeLists.txt" <<'CMAKE'
orvia_add_library(orvia_base FOLDER base DEPS Qt6::Core)
orvia_add_library(orvia_middle FOLDER middle DEPS orvia_base)
  orvia_add_library(orvia_top FOLDER top DEPS orvia_middle)
CMAKE
  printf '#pragma once\n#include <vector>\n' > "$t/src/base/Base.h"
  printf '#pragma once\n#include "base/Base.h"\n' > "$t/src/middle/ports/Port.h"
  printf '#include "middle/ports/Port.h"\n#include "middle/Middle.h"\n' > "$t/src/middle/Middle.cpp"
  printf '#pragma once\n' > "$t/src/middle/Middle.h"
  printf '#include "middle/ports/Port.h"\n#include "base/Base.h"\n' > "$t/src/top/Top.cpp"
  printf '#include "middle/Middle.h"\n#include "support/Helper.h"\n#include "../support/Other.h"\n' > "$t/tests/middle/MiddleTest.cpp"
  printf '#include "top/Top.h"\n' > "$t/tests/support/Helper.h"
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
expect "ordered tree" 0 ""

make_tree "$work/tree"
printf '#pragma once\n#include <string>\n#include "top/Top.h"\n' > "$work/tree/src/middle/Middle.h"
expect "upward include in a header" 1 "src/middle/Middle.h:3: middle includes top"

make_tree "$work/tree"
printf '  #  include "middle/Middle.h"\n' >> "$work/tree/src/base/Base.h"
expect "upward include with spaces" 1 "src/base/Base.h:3: base includes middle"

make_tree "$work/tree"
printf '#include "top/Top.h"\n' >> "$work/tree/tests/middle/MiddleTest.cpp"
expect "test folder includes a later folder" 1 "tests/middle/MiddleTest.cpp:4: middle includes top"

make_tree "$work/tree"
mkdir -p "$work/tree/src/stray"
printf '#include "base/Base.h"\n' > "$work/tree/src/stray/Stray.cpp"
expect "folder that is not a library" 1 "src/stray/Stray.cpp:1: folder src/stray is not a library"

make_tree "$work/tree"
mkdir -p "$work/tree/src/unbuilt"
printf '#pragma once\n' > "$work/tree/src/unbuilt/Unbuilt.h"
printf '#include "unbuilt/Unbuilt.h"\n' >> "$work/tree/src/top/Top.cpp"
expect "include of a folder that is not a library" 1 "top includes unbuilt, which is not a library"

# The project's own tree keeps its order.
out="$("$script" "$project" 2>&1)" || fail "the project's tree: $out"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
