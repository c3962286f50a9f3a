// Running a shot box macro, its errors with their lines in the Script tab
// and in the document, and recording into the Script tab with the record
// listeners told.

#include "macros/shotbox/MacroShotBox.h"

#include "core/errors/ErrorNames.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FrameWindow.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroSourceDlg.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace orvia::macros {

namespace {

// The engine's type mismatch: a statement naming no procedure it holds.
constexpr int32_t kRunTypeMismatch = 13;
constexpr uint32_t kRunLowWord = 0xFFFF;
const QString kRunLineCutWithBreak = QStringLiteral("\nat line");
const QString kRunLineCut = QStringLiteral("at line");

CMacroHost* RunHost()
{
    return Service<CMacroHost>();
}

// The first line (0-based) of a procedure's code in its document; -1 when
// the catalogue has no such procedure.
int32_t CodeFirstLine(const CMacroLibrary& library, const CShotBoxEntry& entry)
{
    if (!entry.document)
        return -1;
    const CProcedureData* procedure = library.FindProcedure(entry.document, entry.savedName);
    const CProcedureElement* code = procedure ? procedure->FindElement(QStringLiteral("CODE")) : nullptr;
    return code ? code->firstLine : -1;
}

// The name after the last "Sub" before the line (1-based) of the text.
QString ProcedureNameBefore(const QString& text, int32_t line)
{
    qsizetype end = 0;
    for (int32_t at = 1; at < line && end >= 0; ++at) {
        end = text.indexOf(QLatin1Char('\n'), end);
        if (end >= 0)
            ++end;
    }
    if (end < 0)
        end = text.size();
    const qsizetype sub = text.lastIndexOf(QStringLiteral("Sub"), end - 1);
    if (sub < 0)
        return QString();
    const qsizetype start = sub + 3;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\r'), start);
    if (lineEnd < 0)
        lineEnd = text.indexOf(QLatin1Char('\n'), start);
    if (lineEnd < 0)
        lineEnd = text.size();
    return text.mid(start, lineEnd - start).trimmed();
}

} // namespace

bool CMacroShotBox::IsBusy() const
{
    const CMacroHost* host = RunHost();
    return m_recording || (host && host->IsMacroExecuting());
}

void CMacroShotBox::SetRunningButtons()
{
    m_new->setEnabled(false);
    m_play->setEnabled(false);
    m_record->setEnabled(false);
    m_stop->setEnabled(true);
}

int32_t CMacroShotBox::ExecuteIndex(int index)
{
    CShotBoxEntry* entry = EntryAt(index);
    if (!entry)
        return kMacroBadArgument;
    if (entry->IsAltered() || !m_committed)
        CommitEdits();
    return ExecuteEntry(entry);
}

int32_t CMacroShotBox::ExecuteEntry(CShotBoxEntry* entry)
{
    if (!entry)
        return kMacroBadArgument;
    CMacroHost* host = RunHost();
    if (!host)
        return kMacroNoEngine;
    if (host->IsMacroExecuting())
        return kMacroExecuting;
    if (m_recording)
        return kMacroRecording;
    QWidget* focused = QApplication::focusWidget();
    const bool editFocused = focused == m_globals || focused == m_script || focused == m_nameEdit
        || focused == m_description;
    // The main window's US layout for typing names ends with the run.
    if (CMainFrame* frame = Service<CMainFrame>())
        frame->SwitchToEnglishLayout(false);
    const bool altered = entry->IsAltered();
    const QString name = entry->name;
    const QString code = entry->code;
    SetRunningButtons();
    QPointer<CMacroShotBox> alive(this);
    int32_t result = host->ExecuteMacroStatement(altered ? code : name);
    if (alive && (static_cast<uint32_t>(result) & kRunLowWord) == kRunTypeMismatch && !altered) {
        // The engine does not hold the document's procedure: its code runs.
        if (FormatMacroError(result, nullptr, nullptr, nullptr).contains(name))
            result = host->ExecuteMacroStatement(code);
    }
    if (!alive)
        return kMacroAborted;
    // The macro may have removed its own entry.
    if (IndexOfEntry(entry) < 0)
        entry = nullptr;
    if (!IsBusy())
        SetButtonStates();
    if (result < 0) {
        if (result == kMacroAborted || (static_cast<uint32_t>(result) & kRunLowWord) == kMacrosExitingCode) {
            if (IFrameWindow* window = Service<IFrameWindow>())
                window->SetStatusText(host->GetMacroErrorText(), 0);
            if (CMainFrame* frame = Service<CMainFrame>())
                frame->OnStop();
            return result;
        }
        ShowMacroError(result, entry);
    }
    if (editFocused && alive && focused) {
        m_tabs->setFocus();
        focused->setFocus();
    }
    return result;
}

QString CMacroShotBox::FormatMacroError(int32_t code, const CShotBoxEntry* entry, int32_t* shotBoxLine,
                                        int32_t* sourceLine) const
{
    const CMacroHost* host = RunHost();
    const QString engineText = host ? host->GetMacroErrorText() : QString();
    const char* name = GetErrorName(static_cast<uint32_t>(code));
    QString text = *name ? QStringLiteral("Error executing macro: %1\n%2").arg(QString::fromLatin1(name), engineText)
                         : QStringLiteral("Error executing macro: 0x%1\n%2")
                               .arg(QString::number(static_cast<uint32_t>(code), 16), engineText);
    qsizetype cut = text.indexOf(kRunLineCutWithBreak);
    if (cut < 0)
        cut = text.indexOf(kRunLineCut);
    if (cut >= 0)
        text.truncate(cut);
    const int32_t errorLine = host ? host->ErrorLine() : 0;
    int32_t inShotBox = -1;
    int32_t inSource = errorLine;
    if (entry) {
        const int32_t codeFirst = CodeFirstLine(*m_library, *entry);
        if (entry->IsAltered()) {
            // The shot box's code ran: the error's line is the Script tab's.
            inShotBox = errorLine;
            inSource = codeFirst >= 0 ? codeFirst + errorLine : -1;
        } else {
            inShotBox = codeFirst >= 0 && errorLine > codeFirst ? errorLine - codeFirst : -1;
        }
    }
    text += QStringLiteral("\nat Shot Box line: %1\nat Source line: %2").arg(inShotBox).arg(inSource);
    if (shotBoxLine)
        *shotBoxLine = inShotBox;
    if (sourceLine)
        *sourceLine = inSource;
    return text;
}

void CMacroShotBox::MoveToShotBoxLine(int32_t line)
{
    const QTextBlock block = m_script->document()->findBlockByNumber(std::max(line, 1) - 1);
    QTextCursor cursor(block.isValid() ? block : m_script->document()->begin());
    m_script->setTextCursor(cursor);
    m_script->ensureCursorVisible();
}

void CMacroShotBox::ShowMacroError(int32_t code, CShotBoxEntry* entry)
{
    int32_t shotBoxLine = -1;
    int32_t sourceLine = -1;
    CMacroSourceDlg dialog(this);
    const int answer = dialog.DoModal(FormatMacroError(code, entry, &shotBoxLine, &sourceLine));
    if (entry && IndexOfEntry(entry) < 0)
        entry = nullptr;
    if (answer == CMacroSourceDlg::kShotBoxAnswer) {
        ActivateShotBoxFrame(true);
        if (m_savingAll && entry && entry->document && EntryCount() > 1) {
            // The macro that holds the source line, found in the document's text.
            int index = -1;
            if (FindEntry(ProcedureNameBefore(entry->document->Text(), sourceLine), &index))
                ShowEntry(index);
        }
        m_tabs->setCurrentWidget(m_script);
        MoveToShotBoxLine(shotBoxLine);
        m_script->setFocus();
        return;
    }
    if (answer == CMacroSourceDlg::kSourceAnswer && entry && entry->document)
        entry->document->GoToLine(sourceLine);
}

void CMacroShotBox::OnItemActivated(int index)
{
    const int32_t result = ExecuteIndex(index);
    if (result == kMacroBadArgument || result == kMacroExecuting || result == kMacroRecording)
        ShowMacroError(result, EntryAt(index));
}

void CMacroShotBox::OnRecord()
{
    if (!EntryAt(m_selected))
        NewMacro();
    SetRecording(true);
}

void CMacroShotBox::OnStop()
{
    SetRecording(false);
    if (CMacroHost* host = RunHost())
        host->AbortMacro();
}

void CMacroShotBox::NotifyListeners(const std::function<void(automation::IMacroDispatchLink&)>& call)
{
    if (m_notifying)
        return;
    m_notifying = true;
    // A listener may remove itself while it is told.
    const std::vector<RecordListener> listeners = m_listeners;
    for (const RecordListener& listener : listeners)
        call(*listener.link);
    m_notifying = false;
}

int32_t CMacroShotBox::SetRecording(bool on)
{
    if (on == m_recording)
        return kMacroOk;
    if (!on) {
        NotifyListeners([](automation::IMacroDispatchLink& link) { link.SetRecording(false); });
        m_recording = false;
        if (!IsBusy())
            SetButtonStates();
        return kMacroOk;
    }
    m_recording = true;
    m_tabs->setCurrentWidget(m_script);
    SetRunningButtons();
    NotifyListeners([](automation::IMacroDispatchLink& link) { link.SetRecording(true); });
    return kMacroOk;
}

int32_t CMacroShotBox::AppendRecordedLine(const QString& line)
{
    if (!m_recording)
        return kMacroNotRecording;
    const CMacroHost* host = RunHost();
    if (host && host->IsMacroExecuting())
        return kMacroExecuting;
    NotifyListeners([&line](automation::IMacroDispatchLink& link) { link.OnRecordLine(line); });
    QString lines = line;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // At the end of the Script tab wherever the caret was: one undo step.
    QTextCursor cursor(m_script->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
    m_script->setTextCursor(cursor);
    m_script->ensureCursorVisible();
    return kMacroOk;
}

int32_t CMacroShotBox::AddRecordListener(automation::IMacroDispatchLink& link, CDispatchObject& object)
{
    const bool listed = std::any_of(m_listeners.begin(), m_listeners.end(),
                                    [&link](const RecordListener& listener) { return listener.link == &link; });
    if (listed)
        return kMacroInvalidItem;
    object.AddRef();
    m_listeners.push_back({&link, &object});
    return kMacroOk;
}

int32_t CMacroShotBox::RemoveRecordListener(automation::IMacroDispatchLink& link)
{
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [&link](const RecordListener& listener) { return listener.link == &link; });
    if (found == m_listeners.end())
        return kMacroInvalidItem;
    CDispatchObject* object = found->object;
    m_listeners.erase(found);
    object->Release();
    return kMacroOk;
}

} // namespace orvia::macros
