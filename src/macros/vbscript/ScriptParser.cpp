#include "macros/vbscript/ScriptParser.h"

#include "macros/vbscript/ScriptLexer.h"

#include <QSet>

#include <utility>

namespace orvia::vbscript {

namespace {

// Syntax error numbers.
enum SyntaxErrorNumber : uint16_t
{
    kSynExpectedColon = 1003,
    kSynExpectedOpen = 1005,
    kSynExpectedClose = 1006,
    kSynExpectedName = 1010,
    kSynExpectedEquals = 1011,
    kSynExpectedIf = 1012,
    kSynExpectedTo = 1013,
    kSynExpectedEnd = 1014,
    kSynExpectedFunction = 1015,
    kSynExpectedSub = 1016,
    kSynExpectedThen = 1017,
    kSynExpectedWend = 1018,
    kSynExpectedLoop = 1019,
    kSynExpectedNext = 1020,
    kSynExpectedCase = 1021,
    kSynExpectedSelect = 1022,
    kSynExpectedExpression = 1023,
    kSynExpectedStatement = 1024,
    kSynExpectedEndOfStatement = 1025,
    kSynExpectedWhileUntil = 1027,
    kSynExpectedWith = 1029,
    kSynExpectedClass = 1034,
    kSynExpectedProperty = 1035,
    kSynExpectedGetLetSet = 1036,
    kSynTooComplex = 1047,
    kSynExpectedNamedArgument = 1048,
};

// How deep expressions and blocks may nest before the text is refused.
constexpr int kMaxNesting = 200;
// The binary levels of ParseBinaryLevel: Not takes the comparisons and
// everything tighter as its operand; "Case Is >" takes a concatenation.
constexpr int kNotOperandLevel = 5;
constexpr int kConcatenationLevel = 6;

const QSet<QString>& ReservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("and"), QStringLiteral("byref"), QStringLiteral("byval"), QStringLiteral("call"),
        QStringLiteral("case"), QStringLiteral("class"), QStringLiteral("const"), QStringLiteral("dim"),
        QStringLiteral("do"), QStringLiteral("each"), QStringLiteral("else"), QStringLiteral("elseif"),
        QStringLiteral("empty"), QStringLiteral("end"), QStringLiteral("eqv"), QStringLiteral("erase"),
        QStringLiteral("exit"), QStringLiteral("false"), QStringLiteral("for"), QStringLiteral("function"),
        QStringLiteral("if"), QStringLiteral("imp"), QStringLiteral("in"), QStringLiteral("is"),
        QStringLiteral("let"), QStringLiteral("loop"), QStringLiteral("mod"), QStringLiteral("new"),
        QStringLiteral("next"), QStringLiteral("not"), QStringLiteral("nothing"), QStringLiteral("null"),
        QStringLiteral("on"), QStringLiteral("option"), QStringLiteral("or"), QStringLiteral("preserve"),
        QStringLiteral("private"), QStringLiteral("public"), QStringLiteral("redim"), QStringLiteral("select"),
        QStringLiteral("set"), QStringLiteral("sub"), QStringLiteral("then"), QStringLiteral("to"),
        QStringLiteral("true"), QStringLiteral("until"), QStringLiteral("wend"), QStringLiteral("while"),
        QStringLiteral("with"), QStringLiteral("xor"),
    };
    return words;
}

class ParserRun
{
public:
    ParserRun(std::vector<ScriptToken> tokens, SourceUnit* unit) : m_tokens(std::move(tokens)), m_unit(unit) {}

    void ParseUnit();

private:
    // Tokens.
    const ScriptToken& Peek(size_t ahead = 0) const
    {
        const size_t i = m_pos + ahead;
        return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
    }
    const ScriptToken& Take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }
    bool IsWord(const char* word, size_t ahead = 0) const
    {
        const ScriptToken& token = Peek(ahead);
        return token.kind == TokenKind::Word && token.lower == QLatin1String(word);
    }
    bool IsSymbol(const char* symbol, size_t ahead = 0) const
    {
        const ScriptToken& token = Peek(ahead);
        return token.kind == TokenKind::Symbol && token.text == QLatin1String(symbol);
    }
    bool AtStatementEnd() const
    {
        const TokenKind kind = Peek().kind;
        return kind == TokenKind::EndOfStatement || kind == TokenKind::End || (m_lineIf > 0 && IsWord("else"));
    }
    bool TakeWord(const char* word)
    {
        if (!IsWord(word))
            return false;
        ++m_pos;
        return true;
    }
    bool TakeSymbol(const char* symbol)
    {
        if (!IsSymbol(symbol))
            return false;
        ++m_pos;
        return true;
    }
    void ExpectWord(const char* word, uint16_t error)
    {
        if (!TakeWord(word))
            Fail(error);
    }
    void ExpectSymbol(const char* symbol, uint16_t error)
    {
        if (!TakeSymbol(symbol))
            Fail(error);
    }
    void ExpectStatementEnd()
    {
        if (!AtStatementEnd())
            Fail(kSynExpectedEndOfStatement);
    }
    void SkipStatementEnds()
    {
        while (Peek().kind == TokenKind::EndOfStatement)
            ++m_pos;
    }
    // A newline (not ':') must follow a block's opening line.
    void ExpectLineEnd()
    {
        ExpectStatementEnd();
        SkipStatementEnds();
    }
    const ScriptToken& TakeName();
    [[noreturn]] void Fail(uint16_t number) const;

    // Procedures, classes and statements.
    std::unique_ptr<Procedure> ParseProcedure(ProcedureKind kind);
    // After "Sub", "Function" or "Property Get|Let|Set": which kind it is.
    ProcedureKind TakeProcedureKind();
    void ParseClass();
    void ParseClassMember(ScriptClass* scriptClass);
    Block ParseBlock(std::initializer_list<const char*> terminators);
    bool AtTerminator(std::initializer_list<const char*> terminators) const;
    std::unique_ptr<Statement> ParseStatement();
    std::unique_ptr<Statement> NewStatement(StatementKind kind, int32_t line) const;
    std::unique_ptr<Statement> ParseDeclarations(StatementKind kind, int32_t line);
    std::unique_ptr<Statement> ParseDim(int32_t line);
    std::unique_ptr<Statement> ParseReDim(int32_t line);
    std::unique_ptr<Statement> ParseErase(int32_t line);
    std::unique_ptr<Statement> ParseSet(int32_t line);
    std::unique_ptr<Statement> ParseLet(int32_t line);
    std::unique_ptr<Statement> ParseCall(int32_t line);
    // A block inside a statement, where a one-line If's end no longer applies.
    Block ParseInnerBlock(std::initializer_list<const char*> terminators);
    std::unique_ptr<Statement> ParseConst(int32_t line);
    std::unique_ptr<Statement> ParseIf(int32_t line);
    std::unique_ptr<Statement> ParseSelect(int32_t line);
    std::unique_ptr<Statement> ParseFor(int32_t line);
    std::unique_ptr<Statement> ParseDo(int32_t line);
    std::unique_ptr<Statement> ParseWhile(int32_t line);
    std::unique_ptr<Statement> ParseWith(int32_t line);
    std::unique_ptr<Statement> ParseExit(int32_t line);
    std::unique_ptr<Statement> ParseOnError(int32_t line);
    std::unique_ptr<Statement> ParseSimple(int32_t line, bool isSet, bool isCall);
    void ParseCallArguments(Expression* call);
    // "name:=" before an argument: the name in lower case (empty when none).
    QString TakeArgumentName();
    // Records the argument just added as named or by position; a positional
    // argument after a named one is refused.
    void NoteArgumentName(Expression* call, const QString& name);

    // Expressions.
    ExpressionPtr ParseExpression();
    ExpressionPtr ParseBinaryLevel(int level);
    ExpressionPtr ParseNot();
    ExpressionPtr ParseUnary();
    ExpressionPtr ParsePower();
    ExpressionPtr ParsePostfix();
    ExpressionPtr ParsePrimary();
    void ParseParenthesisedArguments(Expression* call);
    ExpressionPtr NewExpression(ExpressionKind kind, const ScriptToken& at) const;

    struct NestingGuard
    {
        explicit NestingGuard(ParserRun& run) : m_run(run)
        {
            if (++m_run.m_nesting > kMaxNesting)
                m_run.Fail(kSynTooComplex);
        }
        ~NestingGuard() { --m_run.m_nesting; }
        ParserRun& m_run;
    };

    std::vector<ScriptToken> m_tokens;
    SourceUnit* m_unit;
    size_t m_pos = 0;
    int m_nesting = 0;
    int m_lineIf = 0;            // inside a one-line If
    bool m_inProcedure = false;
    bool m_inProperty = false;
};

void ParserRun::Fail(uint16_t number) const
{
    ScriptFailure failure;
    failure.code = ScriptErrorCode(number);
    failure.number = number;
    failure.description = LanguageErrorText(number);
    failure.source = CompileErrorSource();
    failure.line = Peek().line;
    failure.column = Peek().column;
    throw failure;
}

const ScriptToken& ParserRun::TakeName()
{
    if (Peek().kind != TokenKind::Word || ReservedWords().contains(Peek().lower))
        Fail(kSynExpectedName);
    return Take();
}

ExpressionPtr ParserRun::NewExpression(ExpressionKind kind, const ScriptToken& at) const
{
    auto expression = std::make_unique<Expression>();
    expression->kind = kind;
    expression->line = at.line;
    expression->column = at.column;
    return expression;
}

std::unique_ptr<Statement> ParserRun::NewStatement(StatementKind kind, int32_t line) const
{
    auto statement = std::make_unique<Statement>();
    statement->kind = kind;
    statement->line = line;
    return statement;
}

void ParserRun::ParseUnit()
{
    for (;;) {
        SkipStatementEnds();
        if (Peek().kind == TokenKind::End)
            return;
        const int32_t line = Peek().line;
        const bool modifier = IsWord("public") || IsWord("private");
        const size_t after = modifier ? 1 : 0;
        if (IsWord("sub", after) || IsWord("function", after)) {
            m_pos += after;
            m_unit->procedures.push_back(ParseProcedure(TakeProcedureKind()));
            continue;
        }
        if (IsWord("class")) {
            ParseClass();
            continue;
        }
        if (IsWord("option") && Peek(1).kind == TokenKind::Word && Peek(1).lower == QLatin1String("explicit")) {
            m_pos += 2;
            m_unit->optionExplicit = true;
            ExpectStatementEnd();
            continue;
        }
        if (modifier) {
            ++m_pos;
            if (TakeWord("const"))
                m_unit->statements.push_back(ParseConst(line));
            else
                m_unit->statements.push_back(ParseDeclarations(StatementKind::Dim, line));
            ExpectStatementEnd();
            continue;
        }
        m_unit->statements.push_back(ParseStatement());
        ExpectStatementEnd();
    }
}

ProcedureKind ParserRun::TakeProcedureKind()
{
    if (TakeWord("sub"))
        return ProcedureKind::Sub;
    if (TakeWord("function"))
        return ProcedureKind::Function;
    ExpectWord("property", kSynExpectedStatement);
    if (TakeWord("get"))
        return ProcedureKind::PropertyGet;
    if (TakeWord("let"))
        return ProcedureKind::PropertyLet;
    if (TakeWord("set"))
        return ProcedureKind::PropertySet;
    Fail(kSynExpectedGetLetSet);
}

std::unique_ptr<Procedure> ParserRun::ParseProcedure(ProcedureKind kind)
{
    const int32_t line = m_tokens[m_pos > 0 ? m_pos - 1 : 0].line; // the Sub, Function or Property word
    auto procedure = std::make_unique<Procedure>();
    const ScriptToken& name = TakeName();
    procedure->name = name.text;
    procedure->lower = name.lower;
    procedure->kind = kind;
    procedure->isFunction = kind == ProcedureKind::Function || kind == ProcedureKind::PropertyGet;
    procedure->unit = m_unit;
    procedure->line = line;
    if (TakeSymbol("(")) {
        if (!IsSymbol(")")) {
            do {
                Parameter parameter;
                if (TakeWord("byval"))
                    parameter.byValue = true;
                else
                    TakeWord("byref");
                const ScriptToken& parameterName = TakeName();
                parameter.name = parameterName.text;
                parameter.lower = parameterName.lower;
                if (TakeSymbol("("))
                    ExpectSymbol(")", kSynExpectedClose);
                procedure->parameters.push_back(std::move(parameter));
            } while (TakeSymbol(","));
        }
        ExpectSymbol(")", kSynExpectedClose);
    }
    const bool isSetter = kind == ProcedureKind::PropertyLet || kind == ProcedureKind::PropertySet;
    // A Property Let or Set takes the value as its last parameter.
    if (isSetter && procedure->parameters.empty())
        Fail(kSynExpectedName);
    ExpectLineEnd();
    m_inProcedure = true;
    m_inProperty = kind != ProcedureKind::Sub && kind != ProcedureKind::Function;
    procedure->body = ParseBlock({"end"});
    m_inProcedure = false;
    m_inProperty = false;
    ExpectWord("end", kSynExpectedEnd);
    switch (kind) {
    case ProcedureKind::Sub:
        ExpectWord("sub", kSynExpectedSub);
        break;
    case ProcedureKind::Function:
        ExpectWord("function", kSynExpectedFunction);
        break;
    default:
        ExpectWord("property", kSynExpectedProperty);
        break;
    }
    ExpectStatementEnd();
    return procedure;
}

void ParserRun::ParseClass()
{
    const int32_t line = Peek().line;
    ++m_pos; // Class
    auto scriptClass = std::make_unique<ScriptClass>();
    const ScriptToken& name = TakeName();
    scriptClass->name = name.text;
    scriptClass->lower = name.lower;
    scriptClass->unit = m_unit;
    scriptClass->line = line;
    ExpectLineEnd();
    for (;;) {
        SkipStatementEnds();
        if (Peek().kind == TokenKind::End)
            Fail(kSynExpectedEnd);
        if (TakeWord("end"))
            break;
        ParseClassMember(scriptClass.get());
    }
    ExpectWord("class", kSynExpectedClass);
    ExpectStatementEnd();
    m_unit->classes.push_back(std::move(scriptClass));
}

// One member of a class: a field list or a method, with Public (Default) or Private.
void ParserRun::ParseClassMember(ScriptClass* scriptClass)
{
    const bool isPrivate = TakeWord("private");
    const bool isPublic = !isPrivate && TakeWord("public");
    const bool isDefault = isPublic && TakeWord("default");
    if (IsWord("sub") || IsWord("function") || IsWord("property")) {
        std::unique_ptr<Procedure> method = ParseProcedure(TakeProcedureKind());
        method->isPublic = !isPrivate;
        method->isDefault = isDefault;
        method->owner = scriptClass;
        if (isDefault && (method->kind == ProcedureKind::PropertyLet || method->kind == ProcedureKind::PropertySet))
            Fail(kSynExpectedStatement);
        scriptClass->methods.push_back(std::move(method));
        return;
    }
    if (isDefault)
        Fail(kSynExpectedStatement);
    const bool dim = TakeWord("dim");
    if (!dim && !isPrivate && !isPublic)
        Fail(kSynExpectedStatement);
    auto list = ParseDeclarations(StatementKind::Dim, Peek().line);
    for (Declaration& declaration : list->declarations)
        scriptClass->fields.push_back({std::move(declaration), !isPrivate});
    ExpectStatementEnd();
}

Block ParserRun::ParseInnerBlock(std::initializer_list<const char*> terminators)
{
    const int savedLineIf = m_lineIf;
    m_lineIf = 0;
    Block block = ParseBlock(terminators);
    m_lineIf = savedLineIf;
    return block;
}

bool ParserRun::AtTerminator(std::initializer_list<const char*> terminators) const
{
    for (const char* word : terminators) {
        if (IsWord(word))
            return true;
    }
    return false;
}

Block ParserRun::ParseBlock(std::initializer_list<const char*> terminators)
{
    NestingGuard guard(*this);
    Block block;
    for (;;) {
        SkipStatementEnds();
        if (Peek().kind == TokenKind::End || AtTerminator(terminators))
            return block;
        if ((IsWord("sub") || IsWord("function")) || ((IsWord("public") || IsWord("private"))))
            Fail(kSynExpectedStatement);
        block.push_back(ParseStatement());
        ExpectStatementEnd();
    }
}

std::unique_ptr<Statement> ParserRun::ParseDim(int32_t line)
{
    return ParseDeclarations(StatementKind::Dim, line);
}

std::unique_ptr<Statement> ParserRun::ParseReDim(int32_t line)
{
    const bool preserve = TakeWord("preserve");
    auto statement = ParseDeclarations(StatementKind::ReDim, line);
    statement->preserve = preserve;
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseErase(int32_t line)
{
    return ParseDeclarations(StatementKind::Erase, line);
}

std::unique_ptr<Statement> ParserRun::ParseSet(int32_t line)
{
    return ParseSimple(line, true, false);
}

std::unique_ptr<Statement> ParserRun::ParseLet(int32_t line)
{
    return ParseSimple(line, false, false);
}

std::unique_ptr<Statement> ParserRun::ParseCall(int32_t line)
{
    return ParseSimple(line, false, true);
}

std::unique_ptr<Statement> ParserRun::ParseStatement()
{
    using KeywordParser = std::unique_ptr<Statement> (ParserRun::*)(int32_t);
    static const std::pair<const char*, KeywordParser> kKeywords[] = {
        {"dim", &ParserRun::ParseDim},       {"redim", &ParserRun::ParseReDim},  {"erase", &ParserRun::ParseErase},
        {"const", &ParserRun::ParseConst},   {"set", &ParserRun::ParseSet},      {"let", &ParserRun::ParseLet},
        {"call", &ParserRun::ParseCall},     {"if", &ParserRun::ParseIf},        {"select", &ParserRun::ParseSelect},
        {"for", &ParserRun::ParseFor},       {"do", &ParserRun::ParseDo},        {"while", &ParserRun::ParseWhile},
        {"with", &ParserRun::ParseWith},     {"exit", &ParserRun::ParseExit},    {"on", &ParserRun::ParseOnError},
    };
    const ScriptToken& first = Peek();
    const int32_t line = first.line;
    if (first.kind != TokenKind::Word && !(first.kind == TokenKind::Symbol && first.text == QLatin1String(".")))
        Fail(kSynExpectedStatement);
    if (first.kind == TokenKind::Word) {
        for (const auto& [keyword, parse] : kKeywords) {
            if (first.lower == QLatin1String(keyword)) {
                ++m_pos;
                return (this->*parse)(line);
            }
        }
        if (ReservedWords().contains(first.lower))
            Fail(kSynExpectedStatement);
    }
    return ParseSimple(line, false, false);
}

std::unique_ptr<Statement> ParserRun::ParseDeclarations(StatementKind kind, int32_t line)
{
    auto statement = NewStatement(kind, line);
    do {
        Declaration declaration;
        const ScriptToken& name = TakeName();
        declaration.name = name.text;
        declaration.lower = name.lower;
        if (kind != StatementKind::Erase && TakeSymbol("(")) {
            declaration.isArray = true;
            if (!IsSymbol(")")) {
                do {
                    declaration.bounds.push_back(ParseExpression());
                } while (TakeSymbol(","));
            }
            ExpectSymbol(")", kSynExpectedClose);
        }
        if (kind == StatementKind::ReDim && declaration.bounds.empty())
            Fail(kSynExpectedOpen);
        statement->declarations.push_back(std::move(declaration));
    } while (TakeSymbol(","));
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseConst(int32_t line)
{
    auto statement = NewStatement(StatementKind::Const, line);
    do {
        Declaration declaration;
        const ScriptToken& name = TakeName();
        declaration.name = name.text;
        declaration.lower = name.lower;
        ExpectSymbol("=", kSynExpectedEquals);
        declaration.value = ParseExpression();
        statement->declarations.push_back(std::move(declaration));
    } while (TakeSymbol(","));
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseIf(int32_t line)
{
    auto statement = NewStatement(StatementKind::If, line);
    Branch first;
    first.condition = ParseExpression();
    ExpectWord("then", kSynExpectedThen);
    if (Peek().kind != TokenKind::EndOfStatement) {
        // The one-line form: If c Then a : b Else d : e
        ++m_lineIf;
        auto lineBlock = [this]() {
            Block block;
            for (;;) {
                block.push_back(ParseStatement());
                if (Peek().kind == TokenKind::EndOfStatement && Peek().text == QLatin1String(":")
                    && Peek(1).kind == TokenKind::Word) {
                    ++m_pos;
                    if (IsWord("else"))
                        return block;
                    continue;
                }
                return block;
            }
        };
        first.body = lineBlock();
        statement->branches.push_back(std::move(first));
        if (TakeWord("else")) {
            Branch otherwise;
            otherwise.body = lineBlock();
            statement->branches.push_back(std::move(otherwise));
        }
        --m_lineIf;
        if (TakeWord("end"))
            ExpectWord("if", kSynExpectedIf);
        return statement;
    }
    const int savedLineIf = m_lineIf;
    m_lineIf = 0;
    first.body = ParseBlock({"elseif", "else", "end"});
    statement->branches.push_back(std::move(first));
    while (TakeWord("elseif")) {
        Branch branch;
        branch.condition = ParseExpression();
        ExpectWord("then", kSynExpectedThen);
        branch.body = ParseBlock({"elseif", "else", "end"});
        statement->branches.push_back(std::move(branch));
    }
    if (TakeWord("else")) {
        Branch otherwise;
        otherwise.body = ParseBlock({"end"});
        statement->branches.push_back(std::move(otherwise));
    }
    ExpectWord("end", kSynExpectedEnd);
    ExpectWord("if", kSynExpectedIf);
    m_lineIf = savedLineIf;
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseSelect(int32_t line)
{
    auto statement = NewStatement(StatementKind::Select, line);
    ExpectWord("case", kSynExpectedCase);
    statement->value = ParseExpression();
    ExpectLineEnd();
    const int savedLineIf = m_lineIf;
    m_lineIf = 0;
    while (TakeWord("case")) {
        CaseClause clause;
        if (!TakeWord("else")) {
            do {
                CaseTest test;
                if (TakeWord("is")) {
                    test.isComparison = true;
                    static const std::pair<const char*, BinaryOperator> kComparisons[] = {
                        {"=", BinaryOperator::Equal},      {"<>", BinaryOperator::NotEqual},
                        {"<", BinaryOperator::Less},       {">", BinaryOperator::Greater},
                        {"<=", BinaryOperator::LessOrEqual}, {">=", BinaryOperator::GreaterOrEqual},
                    };
                    bool found = false;
                    for (const auto& [symbol, op] : kComparisons) {
                        if (TakeSymbol(symbol)) {
                            test.op = op;
                            found = true;
                            break;
                        }
                    }
                    if (!found)
                        Fail(kSynExpectedExpression);
                    test.value = ParseBinaryLevel(kConcatenationLevel);
                } else {
                    test.value = ParseExpression();
                    if (TakeWord("to"))
                        test.upper = ParseExpression();
                }
                clause.tests.push_back(std::move(test));
            } while (TakeSymbol(","));
        }
        clause.body = ParseBlock({"case", "end"});
        statement->cases.push_back(std::move(clause));
    }
    ExpectWord("end", kSynExpectedEnd);
    ExpectWord("select", kSynExpectedSelect);
    m_lineIf = savedLineIf;
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseFor(int32_t line)
{
    const bool each = TakeWord("each");
    auto statement = NewStatement(each ? StatementKind::ForEach : StatementKind::For, line);
    const ScriptToken& name = TakeName();
    statement->target = NewExpression(ExpressionKind::Name, name);
    statement->target->name = name.text;
    statement->target->lower = name.lower;
    if (each) {
        ExpectWord("in", kSynExpectedExpression);
        statement->value = ParseExpression();
    } else {
        ExpectSymbol("=", kSynExpectedEquals);
        statement->value = ParseExpression();
        ExpectWord("to", kSynExpectedTo);
        statement->limit = ParseExpression();
        if (TakeWord("step"))
            statement->step = ParseExpression();
    }
    statement->body = ParseInnerBlock({"next"});
    ExpectWord("next", kSynExpectedNext);
    if (Peek().kind == TokenKind::Word && !ReservedWords().contains(Peek().lower))
        ++m_pos; // "Next i"
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseDo(int32_t line)
{
    auto statement = NewStatement(StatementKind::Do, line);
    if (IsWord("while") || IsWord("until")) {
        statement->until = IsWord("until");
        ++m_pos;
        statement->value = ParseExpression();
    }
    statement->body = ParseInnerBlock({"loop"});
    ExpectWord("loop", kSynExpectedLoop);
    if (IsWord("while") || IsWord("until")) {
        if (statement->value)
            Fail(kSynExpectedEndOfStatement);
        statement->until = IsWord("until");
        statement->conditionFirst = false;
        ++m_pos;
        statement->value = ParseExpression();
    }
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseWhile(int32_t line)
{
    auto statement = NewStatement(StatementKind::While, line);
    statement->value = ParseExpression();
    statement->body = ParseInnerBlock({"wend"});
    ExpectWord("wend", kSynExpectedWend);
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseWith(int32_t line)
{
    auto statement = NewStatement(StatementKind::With, line);
    statement->value = ParseExpression();
    statement->body = ParseInnerBlock({"end"});
    ExpectWord("end", kSynExpectedEnd);
    ExpectWord("with", kSynExpectedWith);
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseExit(int32_t line)
{
    auto statement = NewStatement(StatementKind::Exit, line);
    if (TakeWord("sub"))
        statement->exit = ExitKind::Sub;
    else if (TakeWord("function"))
        statement->exit = ExitKind::Function;
    else if (TakeWord("for"))
        statement->exit = ExitKind::For;
    else if (TakeWord("do"))
        statement->exit = ExitKind::Do;
    else if (TakeWord("property"))
        statement->exit = ExitKind::Property;
    else
        Fail(kSynExpectedStatement);
    if ((statement->exit == ExitKind::Sub || statement->exit == ExitKind::Function) && !m_inProcedure)
        Fail(kSynExpectedStatement);
    if (statement->exit == ExitKind::Property && !m_inProperty)
        Fail(kSynExpectedStatement);
    return statement;
}

std::unique_ptr<Statement> ParserRun::ParseOnError(int32_t line)
{
    if (!TakeWord("error"))
        Fail(kSynExpectedStatement);
    if (TakeWord("resume")) {
        if (!TakeWord("next"))
            Fail(kSynExpectedStatement);
        return NewStatement(StatementKind::OnErrorResumeNext, line);
    }
    if (TakeWord("goto")) {
        const ScriptToken& zero = Peek();
        if (zero.kind != TokenKind::Literal || !zero.literal.IsWhole() || zero.literal.WholeValue() != 0)
            Fail(kSynExpectedStatement);
        ++m_pos;
        return NewStatement(StatementKind::OnErrorGoToZero, line);
    }
    Fail(kSynExpectedStatement);
}

QString ParserRun::TakeArgumentName()
{
    if (Peek().kind != TokenKind::Word || !IsSymbol(":=", 1))
        return QString();
    const QString name = Take().lower;
    ++m_pos; // :=
    return name;
}

void ParserRun::NoteArgumentName(Expression* call, const QString& name)
{
    std::vector<QString>& names = call->argumentNames;
    if (name.isEmpty() && names.empty())
        return; // every argument so far by position
    if (name.isEmpty())
        Fail(kSynExpectedNamedArgument);
    // The arguments before the first named one go by position.
    names.resize(call->arguments.size() - 1);
    names.push_back(name);
}

// The arguments of a call statement without parentheses: "Foo 1, , 3".
void ParserRun::ParseCallArguments(Expression* call)
{
    call->hasArguments = true;
    if (AtStatementEnd())
        return;
    for (;;) {
        if (IsSymbol(",")) {
            call->arguments.push_back(NewExpression(ExpressionKind::Missing, Peek()));
            NoteArgumentName(call, QString());
        } else {
            const QString named = TakeArgumentName();
            call->arguments.push_back(ParseExpression());
            NoteArgumentName(call, named);
        }
        if (!TakeSymbol(","))
            break;
        if (AtStatementEnd())
            call->arguments.push_back(NewExpression(ExpressionKind::Missing, Peek()));
        if (AtStatementEnd())
            break;
    }
}

std::unique_ptr<Statement> ParserRun::ParseSimple(int32_t line, bool isSet, bool isCall)
{
    ExpressionPtr target = ParsePostfix();
    if (target->kind != ExpressionKind::Name && target->kind != ExpressionKind::Member
        && target->kind != ExpressionKind::Index)
        Fail(kSynExpectedStatement);
    if (!isCall && (isSet || IsSymbol("="))) {
        auto statement = NewStatement(isSet ? StatementKind::Set : StatementKind::Assign, line);
        ExpectSymbol("=", kSynExpectedEquals);
        statement->target = std::move(target);
        statement->value = ParseExpression();
        return statement;
    }
    auto statement = NewStatement(StatementKind::Call, line);
    if (!isCall && !AtStatementEnd()) {
        if (target->hasArguments || target->kind == ExpressionKind::Index) {
            // "Foo (1), 2": the parenthesised first argument of a call without parentheses.
            if (IsSymbol(",") && target->kind != ExpressionKind::Index && target->arguments.size() == 1) {
                std::vector<ExpressionPtr> first = std::move(target->arguments);
                target->arguments.clear();
                target->argumentNames.clear();
                TakeSymbol(",");
                ParseCallArguments(target.get());
                target->arguments.insert(target->arguments.begin(), std::move(first.front()));
                if (!target->argumentNames.empty())
                    target->argumentNames.insert(target->argumentNames.begin(), QString());
                if (target->arguments.size() == 1)
                    target->arguments.push_back(NewExpression(ExpressionKind::Missing, Peek()));
            } else {
                Fail(kSynExpectedEndOfStatement);
            }
        } else {
            ParseCallArguments(target.get());
        }
    }
    statement->target = std::move(target);
    return statement;
}

ExpressionPtr ParserRun::ParseExpression()
{
    NestingGuard guard(*this);
    return ParseBinaryLevel(0);
}

// Levels from the loosest: Imp, Eqv, Xor, Or, And, (Not), comparisons, &, + -, Mod, \, * /.
ExpressionPtr ParserRun::ParseBinaryLevel(int level)
{
    struct OperatorRow
    {
        const char* text;
        bool isWord;
        BinaryOperator op;
    };
    static const std::vector<std::vector<OperatorRow>> kLevels = {
        {{"imp", true, BinaryOperator::Imp}},
        {{"eqv", true, BinaryOperator::Eqv}},
        {{"xor", true, BinaryOperator::Xor}},
        {{"or", true, BinaryOperator::Or}},
        {{"and", true, BinaryOperator::And}},
        {{"=", false, BinaryOperator::Equal}, {"<>", false, BinaryOperator::NotEqual},
         {"<", false, BinaryOperator::Less}, {">", false, BinaryOperator::Greater},
         {"<=", false, BinaryOperator::LessOrEqual}, {">=", false, BinaryOperator::GreaterOrEqual},
         {"is", true, BinaryOperator::Is}},
        {{"&", false, BinaryOperator::Concatenate}},
        {{"+", false, BinaryOperator::Add}, {"-", false, BinaryOperator::Subtract}},
        {{"mod", true, BinaryOperator::Modulo}},
        {{"\\", false, BinaryOperator::IntegerDivide}},
        {{"*", false, BinaryOperator::Multiply}, {"/", false, BinaryOperator::Divide}},
    };
    if (level >= static_cast<int>(kLevels.size()))
        return ParseUnary();
    if (level == kNotOperandLevel && IsWord("not"))
        return ParseNot();
    ExpressionPtr left = ParseBinaryLevel(level + 1);
    for (;;) {
        const OperatorRow* found = nullptr;
        for (const OperatorRow& row : kLevels[static_cast<size_t>(level)]) {
            if (row.isWord ? IsWord(row.text) : IsSymbol(row.text)) {
                found = &row;
                break;
            }
        }
        if (!found)
            return left;
        const ScriptToken& at = Take();
        NestingGuard guard(*this);
        auto binary = NewExpression(ExpressionKind::Binary, at);
        binary->op = found->op;
        binary->base = std::move(left);
        binary->right = ParseBinaryLevel(level + 1);
        left = std::move(binary);
    }
}

ExpressionPtr ParserRun::ParseNot()
{
    NestingGuard guard(*this);
    const ScriptToken& at = Take();
    auto expression = NewExpression(ExpressionKind::Not, at);
    expression->base = ParseBinaryLevel(kNotOperandLevel);
    return expression;
}

ExpressionPtr ParserRun::ParseUnary()
{
    if (IsSymbol("-") || IsSymbol("+")) {
        NestingGuard guard(*this);
        const ScriptToken& at = Take();
        ExpressionPtr operand = ParseUnary();
        if (at.text == QLatin1String("+"))
            return operand;
        auto expression = NewExpression(ExpressionKind::Negate, at);
        expression->base = std::move(operand);
        return expression;
    }
    return ParsePower();
}

ExpressionPtr ParserRun::ParsePower()
{
    ExpressionPtr left = ParsePostfix();
    while (IsSymbol("^")) {
        const ScriptToken& at = Take();
        NestingGuard guard(*this);
        auto binary = NewExpression(ExpressionKind::Binary, at);
        binary->op = BinaryOperator::Power;
        binary->base = std::move(left);
        // "2 ^ -1": a sign may follow the operator.
        if (IsSymbol("-")) {
            const ScriptToken& sign = Take();
            auto negate = NewExpression(ExpressionKind::Negate, sign);
            negate->base = ParsePostfix();
            binary->right = std::move(negate);
        } else {
            binary->right = ParsePostfix();
        }
        left = std::move(binary);
    }
    return left;
}

void ParserRun::ParseParenthesisedArguments(Expression* call)
{
    call->hasArguments = true;
    if (TakeSymbol(")"))
        return;
    for (;;) {
        if (IsSymbol(",") || IsSymbol(")")) {
            call->arguments.push_back(NewExpression(ExpressionKind::Missing, Peek()));
            NoteArgumentName(call, QString());
        } else {
            const QString named = TakeArgumentName();
            call->arguments.push_back(ParseExpression());
            NoteArgumentName(call, named);
        }
        if (TakeSymbol(","))
            continue;
        ExpectSymbol(")", kSynExpectedClose);
        return;
    }
}

ExpressionPtr ParserRun::ParsePostfix()
{
    NestingGuard guard(*this);
    ExpressionPtr expression = ParsePrimary();
    for (;;) {
        if (IsSymbol(".") && (expression->kind == ExpressionKind::Name || expression->kind == ExpressionKind::Member
                              || expression->kind == ExpressionKind::Index)) {
            const ScriptToken& dot = Take();
            if (Peek().kind != TokenKind::Word)
                Fail(kSynExpectedName);
            const ScriptToken& name = Take();
            auto member = NewExpression(ExpressionKind::Member, dot);
            member->name = name.text;
            member->lower = name.lower;
            member->base = std::move(expression);
            expression = std::move(member);
            continue;
        }
        if (IsSymbol("(") && expression->kind != ExpressionKind::Literal) {
            if (expression->kind == ExpressionKind::Missing)
                Fail(kSynExpectedExpression);
            const ScriptToken& open = Take();
            if ((expression->kind == ExpressionKind::Name || expression->kind == ExpressionKind::Member)
                && !expression->hasArguments) {
                ParseParenthesisedArguments(expression.get());
            } else {
                auto index = NewExpression(ExpressionKind::Index, open);
                index->base = std::move(expression);
                ParseParenthesisedArguments(index.get());
                expression = std::move(index);
            }
            continue;
        }
        return expression;
    }
}

ExpressionPtr ParserRun::ParsePrimary()
{
    const ScriptToken& token = Peek();
    switch (token.kind) {
    case TokenKind::Literal: {
        auto literal = NewExpression(ExpressionKind::Literal, token);
        literal->literal = token.literal;
        ++m_pos;
        return literal;
    }
    case TokenKind::Symbol:
        if (token.text == QLatin1String("(")) {
            ++m_pos;
            ExpressionPtr inner = ParseExpression();
            ExpectSymbol(")", kSynExpectedClose);
            return inner;
        }
        if (token.text == QLatin1String(".")) {
            // A member of the With object.
            const ScriptToken& dot = Take();
            if (Peek().kind != TokenKind::Word)
                Fail(kSynExpectedName);
            const ScriptToken& name = Take();
            auto member = NewExpression(ExpressionKind::Member, dot);
            member->name = name.text;
            member->lower = name.lower;
            return member;
        }
        Fail(kSynExpectedExpression);
    case TokenKind::Word: {
        const QString& word = token.lower;
        ScriptValue constant;
        bool isConstant = true;
        if (word == QLatin1String("true"))
            constant = ScriptValue::Boolean(true);
        else if (word == QLatin1String("false"))
            constant = ScriptValue::Boolean(false);
        else if (word == QLatin1String("empty"))
            constant = ScriptValue();
        else if (word == QLatin1String("null"))
            constant = ScriptValue::Null();
        else if (word == QLatin1String("nothing"))
            constant = ScriptValue::Nothing();
        else
            isConstant = false;
        if (isConstant) {
            auto literal = NewExpression(ExpressionKind::Literal, token);
            literal->literal = std::move(constant);
            ++m_pos;
            return literal;
        }
        if (word == QLatin1String("new")) {
            ++m_pos;
            const ScriptToken& className = TakeName();
            auto created = NewExpression(ExpressionKind::New, token);
            created->name = className.text;
            created->lower = className.lower;
            return created;
        }
        if (ReservedWords().contains(word))
            Fail(kSynExpectedExpression);
        auto name = NewExpression(ExpressionKind::Name, token);
        name->name = token.text;
        name->lower = token.lower;
        ++m_pos;
        return name;
    }
    default:
        Fail(kSynExpectedExpression);
    }
}

} // namespace

bool ScriptParser::Parse(const QString& text, SourceUnit* unit, ScriptFailure* failure)
{
    // Lines end as the lexer ends them: CR LF, LF or CR alone.
    unit->lines.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        unit->lines.push_back(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    unit->lines.push_back(text.mid(start));
    std::vector<ScriptToken> tokens;
    if (!ScriptLexer::Tokenize(text, &tokens, failure)) {
        failure->Locate(*unit, failure->line);
        return false;
    }
    try {
        ParserRun run(std::move(tokens), unit);
        run.ParseUnit();
    } catch (ScriptFailure& raised) {
        raised.Locate(*unit, raised.line);
        *failure = std::move(raised);
        unit->procedures.clear();
        unit->statements.clear();
        return false;
    }
    return true;
}

} // namespace orvia::vbscript
