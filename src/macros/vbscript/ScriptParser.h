#pragma once

// ScriptParser: turns script text into a SourceUnit: its procedures (Sub and
// Function blocks, at module level only) and its module-level statements.
// A syntax error gives a compilation error with its line and nothing else.

#include "macros/vbscript/ScriptFailure.h"
#include "macros/vbscript/SyntaxTree.h"

#include <QString>

namespace orvia::vbscript {

class ScriptParser
{
public:
    // Fills *unit from `text`; false with *failure on a syntax error.
    static bool Parse(const QString& text, SourceUnit* unit, ScriptFailure* failure);
};

} // namespace orvia::vbscript
