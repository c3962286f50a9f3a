// CMacroLibrary's parse of one document's text into procedures, reserved
// names and global declarations.

#include "macros/library/MacroLibrary.h"

#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroClassBlocks.h"
#include "macros/site/ScriptSite.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "macros/grammar/MacroLineScanner.h"
#include "platform/services/ServiceSlot.h"

#include <QElapsedTimer>

#include <algorithm>

#include <regex.h>

namespace orvia::macros {

namespace {

// The six expressions, in the order they are added to the scanner.
enum ParseExpression
{
    kParseSubStart,
    kParseDescription,
    kParseEnd,
    kParseIcon,
    kParseHotKey,
    kParseGlobal,
};

struct ParseExpressionRow
{
    const char* pattern;
    int compileFlags;
};

constexpr ParseExpressionRow kParseExpressions[] = {
    {" *(sub|function) +([a-zA-Z_]+[a-zA-Z0-9_]*)", REG_EXTENDED | REG_ICASE},
    {" *'DESC:(.*)", REG_EXTENDED},
    {" *end +(sub|function)", REG_EXTENDED | REG_ICASE | REG_NOSUB},
    {" *'ICON: *([^ ]*)", REG_EXTENDED},
    {" *'HKEY: *([^ ]*)", REG_EXTENDED},
    {" *(public|private) +([a-zA-Z_]+[a-zA-Z0-9_, ]*)", REG_EXTENDED | REG_ICASE},
};

// A span of lines of the text.
struct ParseSpan
{
    int32_t firstLine = -1;
    int32_t lineCount = 0;
    int32_t offset = 0;
    int32_t length = 0;

    void Add(const CMacroLineScanner& scanner)
    {
        if (lineCount == 0) {
            firstLine = scanner.LineIndex();
            offset = static_cast<int32_t>(scanner.LineOffset());
        }
        ++lineCount;
        length += static_cast<int32_t>(scanner.LineLength());
    }
    int32_t End() const { return offset + length; }
};

// How the parse of one procedure ended.
enum class ParseStep
{
    Parsed,
    Stop,  // end of text, too few groups: parsing ends
    Error, // an expression failed: parsing ends with its text
};

} // namespace

struct CMacroLibrary::ParsedProcedure
{
    QString keyword;
    QString name;
    ParseSpan sub;
    ParseSpan nameLine;
    ParseSpan description;
    QString descriptionText;
    ParseSpan icon;
    QString iconText;
    ParseSpan hotKey;
    QString hotKeyText;
    ParseSpan code;
};

namespace {

// Lines the text has after its first (CR LF, lone CR and lone LF each one).
int32_t LineBreakCount(const QString& text)
{
    int32_t breaks = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('\n'))
            ++breaks;
        else if (text.at(at) == QLatin1Char('\r') && !(at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n')))
            ++breaks;
    }
    return breaks;
}

// The header lines and the code of the procedure whose Sub line is the
// scanner's current line; the scanner ends on the End line.
ParseStep ParseProcedureBody(CMacroLineScanner& scanner, CMacroLibrary::ParsedProcedure& parsed, int& failedCode,
                             int& failedExpression)
{
    auto fail = [&](int code, int expression) {
        failedCode = code;
        failedExpression = expression;
        return ParseStep::Error;
    };
    if (scanner.NextLine() < 0)
        return ParseStep::Stop;
    int code = 0;
    while ((code = scanner.Match(kParseDescription)) == 0) {
        if (scanner.CaptureCount(kParseDescription) < 2)
            return ParseStep::Stop;
        parsed.descriptionText += scanner.Capture(kParseDescription, 1);
        parsed.description.Add(scanner);
        if (scanner.NextLine() < 0)
            return ParseStep::Stop;
    }
    if (code != CRegexExpr::kNoMatch)
        return fail(code, kParseDescription);
    if ((code = scanner.Match(kParseIcon)) == 0) {
        if (scanner.CaptureCount(kParseIcon) < 2)
            return ParseStep::Stop;
        parsed.iconText = scanner.Capture(kParseIcon, 1).trimmed();
        parsed.icon.Add(scanner);
        if (scanner.NextLine() < 0)
            return ParseStep::Stop;
    } else if (code != CRegexExpr::kNoMatch) {
        return fail(code, kParseIcon);
    }
    if ((code = scanner.Match(kParseHotKey)) == 0) {
        if (scanner.CaptureCount(kParseHotKey) < 2)
            return ParseStep::Stop;
        parsed.hotKeyText = scanner.Capture(kParseHotKey, 1);
        parsed.hotKey.Add(scanner);
        if (scanner.NextLine() < 0)
            return ParseStep::Stop;
    } else if (code != CRegexExpr::kNoMatch) {
        return fail(code, kParseHotKey);
    }
    // The code runs up to the End line; it starts here even when empty.
    parsed.code.firstLine = scanner.LineIndex();
    parsed.code.offset = static_cast<int32_t>(scanner.LineOffset());
    const int32_t codeFirstLine = parsed.code.firstLine;
    while ((code = scanner.Match(kParseEnd)) == CRegexExpr::kNoMatch) {
        parsed.code.Add(scanner);
        if (scanner.NextLine() < 0)
            return ParseStep::Stop;
    }
    if (code != 0)
        return fail(code, kParseEnd);
    parsed.code.firstLine = codeFirstLine;
    const int32_t endOfEnd = static_cast<int32_t>(scanner.LineOffset() + scanner.LineLength());
    parsed.sub.lineCount = scanner.LineIndex() - parsed.sub.firstLine + 1;
    parsed.sub.length = endOfEnd - parsed.sub.offset;
    return ParseStep::Parsed;
}

} // namespace

void CMacroLibrary::AddParsedProcedure(CScriptEditorDoc* document, const ParsedProcedure& parsed,
                                      const QString& code)
{
    auto procedure = std::make_unique<CProcedureData>(document, static_cast<int32_t>(m_procedures.size()) + 1);
    auto add = [&procedure](const char* name, const ParseSpan& span, const QString& text) {
        procedure->AddElement(std::make_unique<CProcedureElement>(QString::fromLatin1(name), span.firstLine,
                                                                  span.lineCount, span.offset, span.length, text));
    };
    add("SUB0", parsed.sub, parsed.name);
    add("NAME", parsed.nameLine, parsed.name);
    // An absent part sits where it would start.
    ParseSpan description = parsed.description;
    if (description.lineCount == 0)
        description.offset = parsed.nameLine.End();
    add("DESC", description, parsed.descriptionText);
    ParseSpan icon = parsed.icon;
    if (icon.lineCount == 0)
        icon.offset = description.End();
    add("ICON", icon, parsed.iconText);
    ParseSpan hotKey = parsed.hotKey;
    if (hotKey.lineCount == 0)
        hotKey.offset = icon.End();
    procedure->AddElement(std::make_unique<CHotKeyElement>(hotKey.firstLine, hotKey.lineCount, hotKey.offset,
                                                           hotKey.length, parsed.hotKeyText));
    add("CODE", parsed.code, code);
    procedure->TakeHotKeyFromElement();
    m_procedures.push_back(std::move(procedure));
}

void CMacroLibrary::AddDeclarationsOfLine(CScriptEditorDoc* document, const QString& scope, const QString& names)
{
    QString joined = names;
    joined.remove(QLatin1Char(' '));
    for (const QString& name : joined.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString declaration = (scope + QLatin1Char(' ') + name).trimmed();
        if (!declaration.contains(QStringLiteral("\r\n")))
            declaration += QStringLiteral("\r\n");
        AddGlobalDeclaration(declaration);
        AddGlobal(document, declaration);
        document->Data().globals = true;
    }
}

int32_t CMacroLibrary::ParseText(CScriptEditorDoc* document, const QString& text, const QStringList& discoveredNames,
                                 const Progress& progress, int32_t result)
{
    const QString parsingText = QStringLiteral("Parsing macro elements...");
    CMacroLineScanner scanner(text);
    for (const ParseExpressionRow& row : kParseExpressions) {
        if (scanner.AddExpression(row.pattern, row.compileFlags, 0) < 0)
            return kMacroParserFailed;
    }
    if (scanner.Compile() != 0)
        return kMacroParserFailed;
    if (progress)
        progress(&parsingText, -1);
    auto reportError = [&scanner](int expression, int code) {
        if (CMacroHost* host = Service<CMacroHost>(); host && host->ScriptSite())
            host->ScriptSite()->SetErrorText(scanner.ErrorText(expression, code));
    };
    const qsizetype size = text.size();
    bool inClass = false;
    for (int line = scanner.LineIndex(); line >= 0;) {
        if (progress && size > 0)
            progress(nullptr, static_cast<int>(static_cast<int64_t>(scanner.LineOffset()) * 100 / size));
        // A class's lines are its own: no macros, no global declarations.
        const QString lineText = text.mid(scanner.LineOffset(), scanner.LineLength());
        if (inClass || OpensClassBlock(lineText)) {
            inClass = !ClosesClassBlock(lineText);
            line = scanner.NextLine();
            continue;
        }
        int code = scanner.Match(kParseGlobal);
        if (code == 0) {
            if (scanner.CaptureCount(kParseGlobal) >= 3)
                AddDeclarationsOfLine(document, scanner.Capture(kParseGlobal, 1), scanner.Capture(kParseGlobal, 2));
            line = scanner.NextLine();
            continue;
        }
        if (code != CRegexExpr::kNoMatch) {
            reportError(kParseGlobal, code);
            break;
        }
        code = scanner.Match(kParseSubStart);
        if (code == CRegexExpr::kNoMatch) {
            line = scanner.NextLine();
            continue;
        }
        if (code != 0) {
            reportError(kParseSubStart, code);
            break;
        }
        if (scanner.CaptureCount(kParseSubStart) < 3)
            break;
        ParsedProcedure parsed;
        parsed.keyword = scanner.Capture(kParseSubStart, 1);
        parsed.name = scanner.Capture(kParseSubStart, 2);
        parsed.sub.Add(scanner);
        parsed.nameLine = parsed.sub;
        int failedCode = 0;
        int failedExpression = 0;
        const ParseStep step = ParseProcedureBody(scanner, parsed, failedCode, failedExpression);
        if (step == ParseStep::Error)
            reportError(failedExpression, failedCode);
        if (step != ParseStep::Parsed)
            break;
        const bool function = parsed.keyword.compare(QStringLiteral("sub"), Qt::CaseInsensitive) != 0;
        const bool discovered = discoveredNames.contains(parsed.name, Qt::CaseInsensitive);
        if (discovered && !function)
            AddParsedProcedure(document, parsed, text.mid(parsed.code.offset, parsed.code.length));
        line = scanner.NextLine();
    }
    // The document's bookkeeping of its text.
    const qsizetype lastBreak = std::max(text.lastIndexOf(QLatin1Char('\n')), text.lastIndexOf(QLatin1Char('\r')));
    document->Data().lastLine = LineBreakCount(text);
    document->Data().textLength = static_cast<int32_t>(size);
    document->Data().trailing = static_cast<int32_t>(size - (lastBreak + 1));
    return result;
}

int32_t CMacroLibrary::LoadMacroElements(CScriptEditorDoc* document, const Progress& progress)
{
    if (!document)
        return kMacroBadArgument;
    document->Data().globals = false;
    if (!document->EditView())
        return kMacroBadArgument;
    const QString text = document->Text();
    const QString loadingText = QStringLiteral("Loading Macros");
    if (progress)
        progress(&loadingText, -1);
    CMacroHost* host = Service<CMacroHost>();
    CScriptSite* site = host ? host->ScriptSite() : nullptr;
    if (!site)
        return kMacroNoEngine;
    if (!host->AreMacrosEnabled())
        return kMacroDisabled;
    const int32_t result = site->AddCode(text);
    if (result < 0)
        return result;
    // The document's earlier parse is replaced.
    ForgetDocumentProcedures(document);
    QStringList discoveredNames;
    for (const vbscript::ScriptProcedure& procedure : site->Engine().Procedures()) {
        if (procedure.argumentCount == 0 && !procedure.hasReturnValue) {
            discoveredNames.append(procedure.name);
            if (progress) {
                const QString discovered = QStringLiteral("Discovered: %1").arg(procedure.name);
                progress(&discovered, -1);
            }
        } else if (!FindReserved(document, procedure.name)) {
            m_reserved.push_back(CReserved{document, procedure.name});
        }
    }
    QElapsedTimer clock;
    clock.start();
    const int32_t parsed = ParseText(document, text, discoveredNames, progress, result);
    if (progress) {
        const QString loaded = QStringLiteral("Loaded: %1 milliseconds").arg(clock.elapsed());
        progress(&loaded, 100);
    }
    return parsed;
}

} // namespace orvia::macros
