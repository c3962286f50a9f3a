#pragma once

// ScriptLexer: cuts script text into tokens: words (keywords are words the
// parser knows), numbers ("12", "1.5E3", "&H1F"), texts ("a""b" is a"b),
// operators and the ends of statements (a line end or ':'). A "'" or a Rem
// at the start of a statement comments out the rest of the line; " _" at a
// line's end joins the next line to it. Lines count from 1.

#include "macros/vbscript/ScriptFailure.h"
#include "macros/vbscript/ScriptValue.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::vbscript {

enum class TokenKind : uint8_t
{
    End,       // the end of the text
    EndOfStatement, // a line end or ':'
    Word,
    Literal,   // a number or a text
    Symbol,    // ( ) , . = < > <= >= <> + - * / \ ^ &
};

struct ScriptToken
{
    TokenKind kind = TokenKind::End;
    QString text;      // a word as written, a symbol, ":" or "\n"
    QString lower;     // a word in lower case
    ScriptValue literal;
    int32_t line = 1;
    int32_t column = 0;
    bool spaceBefore = false;
};

class ScriptLexer
{
public:
    // Cuts `text`; on a bad character or an unterminated text *failure is
    // filled (with its line) and false returned.
    static bool Tokenize(const QString& text, std::vector<ScriptToken>* tokens, ScriptFailure* failure);
};

} // namespace orvia::vbscript
