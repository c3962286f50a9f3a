// CMacroLibrary's edits of a document's text: procedures created, renamed,
// rewritten and deleted through the editor, each element's span kept.

#include "macros/library/MacroLibrary.h"

#include "macros/editor/MacroEditText.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/editor/ScriptEditorView.h"
#include "macros/state/MacroCodes.h"
#include "macros/grammar/MacroHotKeys.h"
#include "macros/grammar/MacroLineScanner.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace orvia::macros {

namespace {

const QString kWriteLineBreak = QStringLiteral("\r\n");
const QString kWriteSubPrefix = QStringLiteral("Sub ");
// The lines of a new procedure: "Sub " and "End Sub".
const QString kWriteSkeleton = QStringLiteral("Sub \r\nEnd Sub\r\n");
constexpr int32_t kWriteSkeletonLines = 2;
constexpr int32_t kWriteSubLineLength = 6;

// Breaks in an inserted text (each ends a line).
int32_t InsertedLineBreaks(const QString& text)
{
    int32_t breaks = 0;
    for (qsizetype at = 0; at < text.size(); at += MacroLineLength(text, at)) {
        const qsizetype length = MacroLineLength(text, at);
        const QChar last = text.at(at + length - 1);
        if (last == QLatin1Char('\n') || last == QLatin1Char('\r'))
            ++breaks;
    }
    return breaks;
}

} // namespace

int32_t FormatPrefixedLines(const QString& prefix, const QString& text, QString* output)
{
    QString out;
    int32_t lines = 0;
    if (text.isEmpty()) {
        out = prefix;
        lines = 1;
    }
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = MacroLineLength(text, at);
        out += prefix;
        out += QStringView(text).mid(at, length);
        at += length;
        ++lines;
    }
    if (!out.endsWith(kWriteLineBreak))
        out += kWriteLineBreak;
    if (output)
        *output = out;
    return lines;
}

void CMacroLibrary::ShiftElements(CScriptEditorDoc* document, const CProcedureElement* edited, int32_t characters,
                                  int32_t lines)
{
    if (!edited || (characters == 0 && lines == 0))
        return;
    const int32_t from = edited->offset;
    for (const auto& procedure : m_procedures) {
        if (procedure->Document() != document)
            continue;
        // The procedure that holds the edited element keeps its SUB0 start.
        bool holdsEdited = false;
        for (size_t index = 0; index < procedure->ElementCount(); ++index)
            holdsEdited = holdsEdited || procedure->ElementAt(index) == edited;
        for (size_t index = 0; index < procedure->ElementCount(); ++index) {
            CProcedureElement* element = procedure->ElementAt(index);
            if (element == edited || element->offset < from)
                continue;
            if (holdsEdited && element->Name() == QLatin1String("SUB0"))
                continue;
            element->offset += characters;
            if (element->firstLine >= 0)
                element->firstLine += lines;
        }
    }
    if (edited->Name() == QLatin1String("SUB0") && document) {
        document->Data().lastLine += lines;
        document->Data().textLength += characters;
    }
}

int32_t CMacroLibrary::UpdateElement(CScriptEditorDoc* document, CProcedureData& procedure, QPlainTextEdit* edit,
                                     const QString& elementName, const QString& prefix, const QString& text,
                                     int32_t* characters, int32_t* lines, int32_t expectedLines, bool replace)
{
    CProcedureElement* element = procedure.FindElement(elementName);
    if (!element)
        return kMacroNotFound;
    if (expectedLines > 0 && element->lineCount != expectedLines)
        return kMacroBadArgument;
    QString formatted;
    // The editor keeps every line break as CR LF; so do the spans.
    const int32_t newLines = FormatPrefixedLines(prefix, edit ? WithCrLfBreaks(text) : text, &formatted);
    if (expectedLines > 0 && newLines != expectedLines)
        return kMacroBadArgument;
    if (edit) {
        // A text limit that the new text would pass is lifted first.
        const int64_t limit = CScriptEditorView::SharedTextLimit();
        if (limit >= 0 && EditorMacroLength(*edit) + formatted.size() > limit)
            CScriptEditorView::LiftSharedTextLimit();
        ReplaceEditorSpan(*edit, element->offset, replace ? element->length : 0, formatted);
    }
    const int32_t characterDelta = static_cast<int32_t>(formatted.size()) - (replace ? element->length : 0);
    const int32_t lineDelta = newLines - (replace ? element->lineCount : 0);
    element->length = static_cast<int32_t>(formatted.size());
    element->lineCount = newLines;
    element->SetText(text);
    ShiftElements(document, element, characterDelta, lineDelta);
    if (characters)
        *characters += characterDelta;
    if (lines)
        *lines += lineDelta;
    return kMacroOk;
}

int32_t CMacroLibrary::StartNewProcedure(CScriptEditorDoc* document, QPlainTextEdit* edit,
                                         std::unique_ptr<CProcedureData>& made)
{
    CScriptEditorDoc::State& state = document->Data();
    qsizetype at = state.textLength;
    if (edit)
        at = std::min<qsizetype>(at, EditorMacroLength(*edit));
    // A blank line before the new procedure; one more break when the text
    // does not end with one.
    const QString lead = state.trailing == 0 ? kWriteLineBreak : kWriteLineBreak + kWriteLineBreak;
    const QString inserted = lead + kWriteSkeleton;
    if (edit)
        ReplaceEditorSpan(*edit, at, 0, inserted);
    const int32_t subOffset = static_cast<int32_t>(at + lead.size());
    const int32_t subLine = state.lastLine + InsertedLineBreaks(lead);
    state.lastLine += InsertedLineBreaks(inserted);
    state.textLength = static_cast<int32_t>(at + inserted.size());
    state.trailing = 0;
    CProcedureData& procedure = *made;
    auto add = [&procedure](const char* name, int32_t first, int32_t count, int32_t offset, int32_t length) {
        procedure.AddElement(
            std::make_unique<CProcedureElement>(QString::fromLatin1(name), first, count, offset, length, QString()));
    };
    add("SUB0", subLine, kWriteSkeletonLines, subOffset, static_cast<int32_t>(kWriteSkeleton.size()));
    add("NAME", subLine, 1, subOffset, kWriteSubLineLength);
    const int32_t parts = subOffset + kWriteSubLineLength;
    add("DESC", -1, 0, parts, 0);
    add("ICON", -1, 0, parts, 0);
    procedure.AddElement(std::make_unique<CHotKeyElement>(-1, 0, parts, 0, QString()));
    add("CODE", -1, 0, parts, 0);
    m_procedures.push_back(std::move(made));
    return kMacroOk;
}

int32_t CMacroLibrary::WriteMacroElements(CScriptEditorDoc* document, const QString& oldName, const QString& newName,
                                          const QString& description, const QString& icon, uint32_t hotKey,
                                          const QString& code)
{
    if (!document)
        return kMacroBadArgument;
    std::unique_ptr<CProcedureData> made;
    CProcedureData* procedure = nullptr;
    if (!oldName.isEmpty()) {
        procedure = FindProcedure(document, oldName);
    } else {
        if (newName.isEmpty())
            return kMacroBadArgument;
        made = std::make_unique<CProcedureData>(document, static_cast<int32_t>(m_procedures.size()) + 1);
        procedure = made.get();
    }
    if (!procedure)
        return kMacroNotFound;
    const bool renamed = made != nullptr || newName != oldName;
    if (renamed) {
        if ((FindProcedure(document, newName) && FindProcedure(document, newName) != procedure)
            || FindReserved(document, newName))
            DeleteProcedure(document, newName);
        if (IsValidMacroName(newName) != kMacroOk)
            return kMacroInvalidName;
    }
    QPlainTextEdit* edit = document->EditControl();
    // The whole write is one step of the editor's undo.
    QTextCursor undoStep = edit ? QTextCursor(edit->document()) : QTextCursor();
    if (edit)
        undoStep.beginEditBlock();
    const int32_t result = WriteProcedureParts(document, edit, procedure, made, newName, renamed, description, icon,
                                               hotKey, code);
    if (edit)
        undoStep.endEditBlock();
    return result;
}

int32_t CMacroLibrary::WriteProcedureParts(CScriptEditorDoc* document, QPlainTextEdit* edit, CProcedureData* procedure,
                                           std::unique_ptr<CProcedureData>& made, const QString& newName, bool renamed,
                                           const QString& description, const QString& icon, uint32_t hotKey,
                                           const QString& code)
{
    const bool isNew = made != nullptr;
    if (isNew)
        StartNewProcedure(document, edit, made);
    // Undoes a half-made new procedure.
    auto discard = [this, isNew, procedure](int32_t error) {
        if (isNew)
            m_procedures.erase(std::remove_if(m_procedures.begin(), m_procedures.end(),
                                              [procedure](const auto& held) { return held.get() == procedure; }),
                               m_procedures.end());
        return error;
    };
    int32_t characters = 0;
    int32_t lines = 0;
    if (renamed) {
        if (FormatPrefixedLines(kWriteSubPrefix, newName, nullptr) != 1)
            return discard(kMacroBadArgument);
        const int32_t named = UpdateElement(document, *procedure, edit, QStringLiteral("NAME"), kWriteSubPrefix,
                                            newName, &characters, &lines, 1, true);
        if (named != kMacroOk)
            return discard(named);
        procedure->FindElement(QStringLiteral("SUB0"))->SetText(newName);
    }
    struct PartRow
    {
        const char* element;
        const char* prefix;
        QString text;
    };
    const PartRow parts[] = {
        {"DESC", "'DESC:", description},
        {"ICON", "'ICON:", icon},
        {"HKEY", "'HKEY:", FormatMacroHotKey(hotKey, false)},
        {"CODE", "", code},
    };
    for (const PartRow& part : parts) {
        const int32_t written = UpdateElement(document, *procedure, edit, QString::fromLatin1(part.element),
                                              QString::fromLatin1(part.prefix), part.text, &characters, &lines, 0, true);
        if (written != kMacroOk)
            return discard(written);
    }
    CProcedureElement* sub = procedure->FindElement(QStringLiteral("SUB0"));
    sub->length += characters;
    sub->lineCount += lines;
    document->Data().lastLine += lines;
    document->Data().textLength += characters;
    procedure->TakeHotKeyFromElement();
    return kMacroOk;
}

int32_t CMacroLibrary::DeleteProcedure(CScriptEditorDoc* document, const QString& name)
{
    CProcedureData* procedure = FindProcedure(document, name);
    if (!procedure)
        return kMacroDoesNotExist;
    CProcedureElement* sub = procedure->FindElement(QStringLiteral("SUB0"));
    if (!sub)
        return kMacroBadArgument;
    if (QPlainTextEdit* edit = document ? document->EditControl() : nullptr)
        ReplaceEditorSpan(*edit, sub->offset, sub->length, QString());
    ShiftElements(document, sub, -sub->length, -sub->lineCount);
    procedure->RemoveElement(sub);
    return kMacroOk;
}

} // namespace orvia::macros
