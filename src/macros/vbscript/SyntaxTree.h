#pragma once

// The parsed form of script text: expressions, statements, procedures and the
// source unit that owns them (one text given to AddCode or ExecuteStatement).
// Names are kept as written and in lower case (the language ignores case).

#include "macros/vbscript/ScriptOperators.h"
#include "macros/vbscript/ScriptValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia::vbscript {

struct Procedure;

enum class ExpressionKind : uint8_t
{
    Literal,
    Name,       // a name, with arguments when `hasArguments`
    Member,     // base.name, with arguments when `hasArguments`; no base: the With object's member
    Index,      // base(arguments): a call or index on a value that is no name
    Negate,
    Not,
    Binary,
    Missing,    // an argument left out ("f(1, , 3)")
};

struct Expression
{
    ExpressionKind kind = ExpressionKind::Literal;
    BinaryOperator op = BinaryOperator::Add;
    bool hasArguments = false;
    QString name;
    QString lower;
    ScriptValue literal;
    std::unique_ptr<Expression> base;  // Member, Index; the operand of Negate and Not; Binary's left
    std::unique_ptr<Expression> right; // Binary
    std::vector<std::unique_ptr<Expression>> arguments;
    int32_t line = 0;
    int32_t column = 0;
};

using ExpressionPtr = std::unique_ptr<Expression>;

enum class StatementKind : uint8_t
{
    Assign,        // target = value
    Set,           // Set target = value
    Call,          // target (a name or member with its arguments)
    Dim,           // Dim, Public and Private lists
    ReDim,
    Const,
    Erase,
    If,
    Select,
    For,
    ForEach,
    Do,
    While,
    With,
    Exit,
    OnErrorResumeNext,
    OnErrorGoToZero,
};

enum class ExitKind : uint8_t
{
    Sub,
    Function,
    For,
    Do,
};

struct Statement;
using Block = std::vector<std::unique_ptr<Statement>>;

// One name of a Dim, ReDim or Const list: its bounds or its value.
struct Declaration
{
    QString name;
    QString lower;
    bool isArray = false;                 // "a()" or "a(3)"
    std::vector<ExpressionPtr> bounds;    // the upper bounds
    ExpressionPtr value;                  // Const
};

struct Branch
{
    ExpressionPtr condition;  // null: the Else branch
    Block body;
};

// One test of a Case clause: a value, a range "a To b" or "Is op value".
struct CaseTest
{
    ExpressionPtr value;
    ExpressionPtr upper;      // "To"
    bool isComparison = false;
    BinaryOperator op = BinaryOperator::Equal;
};

struct CaseClause
{
    std::vector<CaseTest> tests; // empty: Case Else
    Block body;
};

struct Statement
{
    StatementKind kind = StatementKind::Call;
    int32_t line = 0;
    ExpressionPtr target;     // Assign, Set, Call; the loop variable of For and For Each; ReDim's array
    ExpressionPtr value;      // Assign, Set; Select's subject; For's start; For Each's collection; With's object; a loop's condition
    ExpressionPtr limit;      // For's end
    ExpressionPtr step;       // For's step (null: 1)
    std::vector<Declaration> declarations;
    std::vector<Branch> branches; // If
    std::vector<CaseClause> cases;
    Block body;
    bool preserve = false;    // ReDim Preserve
    bool conditionFirst = true; // Do While ... Loop (true) or Do ... Loop While (false)
    bool until = false;       // Until in place of While
    ExitKind exit = ExitKind::Sub;
};

struct Parameter
{
    QString name;
    QString lower;
    bool byValue = false;
};

struct SourceUnit;

struct Procedure
{
    QString name;
    QString lower;
    bool isFunction = false;
    std::vector<Parameter> parameters;
    Block body;
    const SourceUnit* unit = nullptr;
    int32_t line = 0;
};

// One text given to the engine: its lines (for the error's source text), its
// procedures and its module-level statements.
struct SourceUnit
{
    QStringList lines;
    // Option Explicit: its statements use only declared variables.
    bool optionExplicit = false;
    std::vector<std::unique_ptr<Procedure>> procedures;
    Block statements;
};

} // namespace orvia::vbscript
