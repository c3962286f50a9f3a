#!/usr/bin/env bash
# Tests scripts/check-layers on small planted trees: a tree that keeps the
# build order passes; an include of a later folder, from a source or a test
# folder, fails and names the file and line; a folder that is not a library
# fails; a command id or a message number written as a number outside its
# table fails (below the command table, its five-digit ids); a port header
# named like a source file in another folder fails (in a sub-folder of its
# own, unless the file is the port's own source); and the project's own
# tree passes, with the main commands' ids found only in their table.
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

# The command table in the middle folder and the message table in the base.
add_tables() {
  local t="$1"
  mkdir -p "$t/src/middle/commands" "$t/src/base/messages"
  cat > "$t/src/middle/commands/CommandIds.def" <<'DEF'
// ORVIA_COMMAND(name, id, action)
ORVIA_COMMAND(ID_TRANSFER_SCENE_TO_OUTPUT, 1543, "Zarn Transfer")
ORVIA_COMMAND(ID_FILE_CLOSE, 57602, "")
#undef ORVIA_COMMAND
DEF
  cat > "$t/src/base/messages/WindowMessages.def" <<'DEF'
ORVIA_MESSAGE(UWM_REMOTE_READ, WM_USER + 161)
#undef ORVIA_MESSAGE
DEF
  printf '#include "middle/ports/Port.h"\n#include "base/Base.h"\nuint32_t id = ID_FILE_CLOSE;\n' > "$t/src/top/Top.cpp"
}

make_tree "$work/tree"
expect "ordered tree" 0 ""

make_tree "$work/tree"; add_tables "$work/tree"
expect "tree with its tables" 0 ""

make_tree "$work/tree"; add_tables "$work/tree"
printf 'void Take() { Run(1543); }\n' >> "$work/tree/src/top/Top.cpp"
expect "command id as a number" 1 "src/top/Top.cpp:4: command id 1543 written as a number"

make_tree "$work/tree"; add_tables "$work/tree"
printf 'constexpr uint32_t kClose = 0xE102;\n' >> "$work/tree/src/middle/Middle.cpp"
expect "command id in hexadecimal" 1 "src/middle/Middle.cpp:3: command id 57602 written as a number"

make_tree "$work/tree"; add_tables "$work/tree"
printf '// Close (57602) saves first.\n' >> "$work/tree/src/middle/Middle.h"
expect "command id in a comment" 1 "src/middle/Middle.h:2: command id 57602"

make_tree "$work/tree"; add_tables "$work/tree"
printf 'constexpr int kBaud = 1543; // not a command id\n' >> "$work/tree/src/top/Top.cpp"
expect "a number that is not a command id" 0 ""

make_tree "$work/tree"; add_tables "$work/tree"
printf 'constexpr int kUndoCode = 1543;\n' >> "$work/tree/src/base/Base.h"
expect "a folder below the command table" 0 ""

make_tree "$work/tree"; add_tables "$work/tree"
printf 'void Close() { Record(57602); }\n' >> "$work/tree/src/base/Base.h"
expect "a five-digit command id below the command table" 1 "src/base/Base.h:3: command id 57602 written as a number"

make_tree "$work/tree"; add_tables "$work/tree"
printf 'constexpr uint32_t kClose = 0xe102;\n' >> "$work/tree/src/base/Base.h"
expect "a five-digit command id below the table in hexadecimal" 1 "src/base/Base.h:3: command id 57602"

make_tree "$work/tree"
printf '#include "middle/ports/Port.h"\n' > "$work/tree/src/top/Port.cpp"
expect "port header named like a source file elsewhere" 1 \
  "src/middle/ports/Port.h: port header named like the source file src/top/Port.cpp"

make_tree "$work/tree"
printf '#include "middle/ports/Port.h"\n' > "$work/tree/src/middle/Port.cpp"
expect "port header with its own source in its folder" 0 ""

make_tree "$work/tree"; mkdir -p "$work/tree/src/middle/impl"
printf '#include "middle/Middle.h"\n#include "middle/ports/Port.h"\n' > "$work/tree/src/middle/impl/Port.cpp"
expect "port header named like a source file in another sub-folder of its own" 1 \
  "src/middle/ports/Port.h: port header named like the source file src/middle/impl/Port.cpp"

make_tree "$work/tree"; mkdir -p "$work/tree/src/middle/impl"
printf '#include "middle/ports/Port.h"\n#include "middle/Middle.h"\n' > "$work/tree/src/middle/impl/Port.cpp"
expect "port header with its own source in another sub-folder of its own" 0 ""

make_tree "$work/tree"; add_tables "$work/tree"
printf 'constexpr uint32_t kRead = WM_USER + 161;\n' >> "$work/tree/src/base/Base.h"
expect "message number as a number" 1 "src/base/Base.h:3: message number written as a number"

make_tree "$work/tree"; add_tables "$work/tree"
printf '// posted as WM_APP+0x70\n' >> "$work/tree/src/top/Top.cpp"
expect "message number in a comment" 1 "src/top/Top.cpp:4: message number written as a number"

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

# The project's own tree keeps its order, and the main commands' ids stand
# only in their table.
out="$("$script" "$project" 2>&1)" || fail "the project's tree: $out"
table="src/document/commands/CommandIds.def"
for id in 1543 1659 32854 33503 57602; do
  found="$(cd "$project" && grep -rlnwE "$id" src)"
  [ "$found" = "$table" ] || fail "command id $id stands outside $table: $found"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
