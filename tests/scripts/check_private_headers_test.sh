#!/usr/bin/env bash
# Tests the private-header rule of scripts/check-layers on small planted
# trees: a header named *Private.h may be included by the files of its own
# folder only (by its path under src/ or by its bare name); an include from
# another folder, from a sub-folder of its own, from a test folder or by a
# relative path fails and names the file and line. The project's own tree
# passes.
set -uo pipefail
script="$1"
project="$(cd "$(dirname "$script")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Two libraries, base and stage; the stage keeps a class with a private
# header beside its sources, included by its own source.
make_tree() {
  local t="$1"
  rm -rf "$t"; mkdir -p "$t/src/base" "$t/src/stage/ports" "$t/tests/stage"
  cat > "$t/src/CMakeLists.txt" <<'CMAKE'
orvia_add_library(orvia_base FOLDER base DEPS Qt6::Core)
orvia_add_library(orvia_stage FOLDER stage DEPS orvia_base)
CMAKE
  printf '#pragma once\n' > "$t/src/base/Base.h"
  printf '#pragma once\n#include "base/Base.h"\n' > "$t/src/stage/Stage.h"
  printf '#pragma once\n#include "stage/Stage.h"\n' > "$t/src/stage/StagePrivate.h"
  printf '#include "stage/Stage.h"\n#include "stage/StagePrivate.h"\n' > "$t/src/stage/Stage.cpp"
  printf '#pragma once\n' > "$t/src/stage/ports/StagePort.h"
  printf '#include "stage/Stage.h"\n' > "$t/tests/stage/StageTest.cpp"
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
expect "private header included by its own folder" 0 ""

make_tree "$work/tree"
printf '#include "StagePrivate.h"\n' > "$work/tree/src/stage/StageMore.cpp"
expect "private header by its bare name in its own folder" 0 ""

make_tree "$work/tree"
mkdir -p "$work/tree/src/top"
printf 'orvia_add_library(orvia_top FOLDER top DEPS orvia_stage)\n' >> "$work/tree/src/CMakeLists.txt"
printf '#include "base/Base.h"\n#include "stage/StagePrivate.h"\n' > "$work/tree/src/top/Top.cpp"
expect "private header from a later folder" 1 "src/top/Top.cpp:2: src/top includes private header stage/StagePrivate.h of src/stage"

make_tree "$work/tree"
printf '#include "stage/StagePrivate.h"\n' >> "$work/tree/src/stage/ports/StagePort.h"
expect "private header from a sub-folder of its own" 1 \
  "src/stage/ports/StagePort.h:2: src/stage/ports includes private header stage/StagePrivate.h of src/stage"

make_tree "$work/tree"
printf '  #  include "stage/StagePrivate.h"\n' >> "$work/tree/tests/stage/StageTest.cpp"
expect "private header from a test folder" 1 \
  "tests/stage/StageTest.cpp:2: tests/stage includes private header stage/StagePrivate.h of src/stage"

make_tree "$work/tree"
printf '#include "../StagePrivate.h"\n' >> "$work/tree/src/stage/ports/StagePort.h"
expect "private header by a relative path" 1 "src/stage/ports/StagePort.h:2: private header ../StagePrivate.h named by a relative path"

make_tree "$work/tree"
printf '#pragma once\n#include "stage/Stage.h"\n' > "$work/tree/src/stage/ports/PortPrivate.h"
printf '#include "stage/ports/PortPrivate.h"\n' >> "$work/tree/src/stage/ports/StagePort.h"
printf '#include "stage/ports/PortPrivate.h"\n' >> "$work/tree/src/stage/Stage.cpp"
expect "a sub-folder's private header from its parent" 1 \
  "src/stage/Stage.cpp:3: src/stage includes private header stage/ports/PortPrivate.h of src/stage/ports"

# The project's own tree keeps its private headers private.
out="$("$script" "$project" 2>&1)" || fail "the project's tree: $out"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
