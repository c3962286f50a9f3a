// CMacroLibrary's global declarations ("Public a"): the list the engine
// keeps between resets, and each document's global procedure.

#include "macros/library/MacroLibrary.h"

#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroClassBlocks.h"
#include "macros/state/MacroCodes.h"
#include "macros/grammar/MacroLineScanner.h"

#include <QRegularExpression>

#include <regex.h>

namespace orvia::macros {

namespace {

constexpr const char* kGlobalsPattern = " *(public|private) +([a-zA-Z_]+[a-zA-Z0-9_, ]*)";
const QRegularExpression kGlobalsLine(QStringLiteral("^\\s*(public|private)\\s+(?!(sub|function|property)\\b)[a-z_]"),
                                      QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kGlobalsBlockStart(
    QStringLiteral("^\\s*((public|private)\\s+)?(sub|function|property)\\b"), QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kGlobalsBlockEnd(QStringLiteral("^\\s*end\\s+(sub|function|property)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);

} // namespace

bool CMacroLibrary::AddGlobalDeclaration(const QString& line)
{
    if (m_globals.contains(line))
        return false;
    m_globals.append(line);
    return true;
}

bool CMacroLibrary::ParseGlobalDeclaration(const QString& line)
{
    CMacroLineScanner scanner(line);
    const int expression = scanner.AddExpression(kGlobalsPattern, REG_EXTENDED | REG_ICASE, 0);
    if (scanner.Compile(expression) != 0 || scanner.Match(expression) != 0 || scanner.CaptureCount(expression) != 3)
        return false;
    QString names = scanner.Capture(expression, 2);
    names.remove(QLatin1Char(' '));
    const QString scope = scanner.Capture(expression, 1);
    for (const QString& name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        AddGlobalDeclaration(scope + QLatin1Char(' ') + name + QStringLiteral("\r\n"));
    return true;
}

bool CMacroLibrary::GetGlobalDeclaration(int index, QString* text) const
{
    if (text)
        text->clear();
    if (index < 0 || index >= m_globals.size())
        return false;
    if (text)
        *text = m_globals.at(index);
    return true;
}

CProcedureData* CMacroLibrary::GlobalProcedure(const CScriptEditorDoc* document) const
{
    for (const auto& procedure : m_procedures) {
        if (procedure->Document() == document && procedure->IsGlobalProcedure())
            return procedure.get();
    }
    return nullptr;
}

bool CMacroLibrary::AddGlobal(CScriptEditorDoc* document, const QString& declaration)
{
    CProcedureData* procedure = GlobalProcedure(document);
    if (procedure) {
        for (size_t index = 0; index < procedure->ElementCount(); ++index) {
            const CProcedureElement* element = procedure->ElementAt(index);
            if (element->Name().startsWith(QStringLiteral("GLOBAL")) && element->Text() == declaration)
                return true;
        }
    } else {
        m_procedures.push_back(std::make_unique<CProcedureData>(document, static_cast<int32_t>(m_procedures.size()) + 1));
        procedure = m_procedures.back().get();
    }
    const int32_t line = procedure->TotalLines();
    procedure->AddElement(std::make_unique<CProcedureElement>(
        QStringLiteral("GLOBAL%1").arg(line, 2, 10, QLatin1Char('0')), line, 1, procedure->TotalLength(),
        static_cast<int32_t>(declaration.size()), declaration));
    return true;
}

QString ReplaceGlobalDeclarationLines(const QString& text, const QStringList& declarations)
{
    QString kept;
    bool inBlock = false;
    bool inClass = false; // a class's fields are no globals: its lines stay
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        const bool last = index + 1 == lines.size();
        if (!inBlock && (inClass || OpensClassBlock(line))) {
            inClass = !ClosesClassBlock(line);
        } else {
            if (!inBlock && kGlobalsLine.match(line).hasMatch())
                continue;
            if (!inBlock && kGlobalsBlockStart.match(line).hasMatch())
                inBlock = true;
            else if (inBlock && kGlobalsBlockEnd.match(line).hasMatch())
                inBlock = false;
        }
        kept += line;
        if (!last)
            kept += QStringLiteral("\r\n");
    }
    return declarations.join(QString()) + kept;
}

void CMacroLibrary::ReplaceGlobals(CScriptEditorDoc* document, bool write)
{
    if (!document)
        return;
    const QString before = document->Text();
    const QString after = ReplaceGlobalDeclarationLines(before, write ? m_globals : QStringList());
    if (after == before)
        return;
    document->SetText(after);
    document->SetModifiedFlag(true);
}

int32_t CMacroLibrary::ResetEngineUnlessGlobals(bool force)
{
    if (!force && !m_globals.isEmpty())
        return kMacroOk;
    return ResetEngine();
}

} // namespace orvia::macros
