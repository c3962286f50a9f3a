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
    New,        // New ClassName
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
    // The name of each argument given as "name:=value" (lower case), empty
    // for one given by position; empty as a whole when none is named.
    std::vector<QString> argumentNames;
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
    Property,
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

enum class ProcedureKind : uint8_t
{
    Sub,
    Function,
    PropertyGet,
    PropertyLet,
    PropertySet,
};

struct ScriptClass;

struct Procedure
{
    QString name;
    QString lower;
    bool isFunction = false; // a Function or a Property Get: it has a value
    ProcedureKind kind = ProcedureKind::Sub;
    bool isPublic = true;
    bool isDefault = false;  // a class's default member
    std::vector<Parameter> parameters;
    Block body;
    const SourceUnit* unit = nullptr;
    const ScriptClass* owner = nullptr; // the class of a method
    int32_t line = 0;
};

// A field of a class: Public or Private, with its bounds when it is an array.
struct ClassField
{
    Declaration declaration;
    bool isPublic = true;
};

// A Class block: its fields and methods (Subs, Functions and Property
// procedures).
struct ScriptClass
{
    QString name;
    QString lower;
    std::vector<ClassField> fields;
    std::vector<std::unique_ptr<Procedure>> methods;
    const SourceUnit* unit = nullptr;
    int32_t line = 0;

    // The method `lower` of that kind (a Sub or Function for kind Sub).
    const Procedure* FindMethod(const QString& lower, ProcedureKind kind) const;
    // The Property Get, Function or Sub of that name.
    const Procedure* FindReader(const QString& lower) const;
    const Procedure* DefaultMember() const;
    const ClassField* FindField(const QString& lower) const;
};

// One text given to the engine: its lines (for the error's source text), its
// procedures and its module-level statements.
struct SourceUnit
{
    QStringList lines;
    // Option Explicit: its statements use only declared variables.
    bool optionExplicit = false;
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<std::unique_ptr<ScriptClass>> classes;
    Block statements;
};

} // namespace orvia::vbscript
