// The shot box's commands: delete, rename, the context menu, Clear and
// Reset, Script Code, Save and the written-back edits.

#include "macros/shotbox/MacroShotBox.h"

#include "core/errors/ErrorBoxes.h"
#include "mainframe/MainFrame.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroClock.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroIcons.h"
#include "macros/shotbox/MacroShortCuts.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "macros/grammar/MacroHotKeys.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace orvia::macros {

namespace {

bool AskShotBoxQuestion(const QString& text, const QString& caption)
{
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = PromptButtons::OKCancel;
    request.icon = PromptIcon::Question;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request) == IDOK;
}

} // namespace

bool CMacroShotBox::DeleteEntry(int index, bool ask)
{
    CShotBoxEntry* entry = EntryAt(index);
    if (!entry)
        return false;
    SetRecording(false);
    if (ask && !AskShotBoxQuestion(QStringLiteral("Delete Macro \"%1\"?").arg(entry->name),
                                   QStringLiteral("Confirm Deletion")))
        return false;
    m_destroying = true;
    CScriptEditorDoc* document = entry->document;
    const QString savedName = entry->savedName;
    RemoveItem(index);
    if (document)
        m_library->DeleteProcedure(document, savedName);
    // A document no other macro refers to is closed with its last macro.
    const bool referred = std::any_of(m_entries.begin(), m_entries.end(),
                                      [document](const auto& other) { return other->document == document; });
    if (ask && document && !referred && document->Owner())
        document->Owner()->CloseDocument(document, true);
    m_destroying = false;
    const int count = EntryCount();
    const int next = count == 0 ? -1 : std::min(index, count - 1);
    if (next >= 0)
        ShowEntry(next);
    else
        ClearEditors();
    m_committed = false;
    return false;
}

bool CMacroShotBox::RenameSelected(const QString& name)
{
    CShotBoxEntry* entry = EntryAt(m_selected);
    if (!entry)
        return false;
    int other = -1;
    if (FindEntry(name, &other) && other != m_selected) {
        ErrorBox("%s", "Macro name must be unique!");
        return false;
    }
    if (IsValidMacroName(name) != kMacroOk) {
        ErrorBox("%s", "Invalid macro name!");
        return false;
    }
    entry->name = name;
    entry->altered = MacroClockNow();
    if (entry->document)
        entry->document->Data().syncStamp = entry->altered;
    const bool filling = m_filling;
    m_filling = true;
    m_list->topLevelItem(m_selected)->setText(0, name);
    m_filling = filling;
    ShowEntry(IndexOfEntry(entry));
    return true;
}

void CMacroShotBox::OnItemRenamed(QTreeWidgetItem* item, int column)
{
    if (m_filling || m_destroying || column != 0)
        return;
    CShotBoxEntry* entry = EntryOf(item);
    if (!entry || item->text(0) == entry->name)
        return;
    const QString typed = item->text(0);
    m_selected = m_list->indexOfTopLevelItem(item);
    if (CMainFrame* frame = Service<CMainFrame>())
        frame->SwitchToEnglishLayout(false);
    if (!RenameSelected(typed)) {
        // Refused: the old name again.
        m_filling = true;
        item->setText(0, entry->name);
        m_filling = false;
    }
}

void CMacroShotBox::ShowContextMenu(const QPoint& at)
{
    const CShotBoxEntry* entry = EntryAt(m_selected);
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Macro Item Menu"));
    QAction* scriptCode = menu.addAction(QStringLiteral("&Script Code..."), this, [this] { OnScriptCode(); });
    scriptCode->setEnabled(entry && entry->document);
    menu.addAction(QStringLiteral("&Delete..."), this, [this] { DeleteEntry(m_selected, true); })->setEnabled(entry);
    menu.addAction(QStringLiteral("Save Macro..."), this, [this] { SaveEntry(); })->setEnabled(entry);
    menu.addAction(QStringLiteral("&Hot Key..."), this, [this] { OnShortCuts(); })->setEnabled(entry);
    menu.addAction(QStringLiteral("&Rename"), this, [this] {
            if (QTreeWidgetItem* item = m_list->topLevelItem(m_selected)) {
                // Names are typed on the US layout.
                if (CMainFrame* frame = Service<CMainFrame>())
                    frame->SwitchToEnglishLayout(true);
                m_list->editItem(item, 0);
            }
        })->setEnabled(entry);
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

void CMacroShotBox::ClearOrReset(const QString& question, const QString& caption)
{
    if (!AskShotBoxQuestion(question, caption))
        return;
    CMacroHost* host = Service<CMacroHost>();
    if (m_recording || (host && host->IsMacroExecuting())) {
        SetRecording(false);
        if (host)
            host->AbortMacro();
    }
    if (CMacroDocTemplate* documents = Service<CMacroDocTemplate>())
        documents->CloseAllDocuments(false);
    RemoveNewEntries();
    if (m_library->ResetEngineUnlessGlobals(false) < 0) {
        PromptRequest request;
        request.text = QStringLiteral("Cannot reset macro engine!");
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
    }
    LoadGlobals();
}

void CMacroShotBox::OnClear()
{
    ClearOrReset(QStringLiteral("Clear All Macros?"), QStringLiteral("Confirm Clear"));
}

void CMacroShotBox::OnReset()
{
    ClearOrReset(QStringLiteral("Reset Macro Engine and Globals?"), QStringLiteral("Confirm Reset"));
}

void CMacroShotBox::OnScriptCode()
{
    CommitEdits();
    const CShotBoxEntry* entry = EntryAt(m_selected);
    if (!entry || !entry->document)
        return;
    CScriptEditorDoc* document = entry->document;
    document->SyncIfStale();
    const int32_t offset = m_library->ProcedureOffset(document, entry->savedName);
    document->GoToOffset(std::max(offset, 0));
}

void CMacroShotBox::WriteBackEdits(CScriptEditorDoc* document)
{
    if (!document)
        return;
    CommitEdits();
    bool wrote = false;
    document->HoldRedraw();
    for (const auto& entry : m_entries) {
        if (entry->document != document || !entry->IsAltered())
            continue;
        const int32_t result = m_library->WriteMacroElements(document, entry->savedName, entry->name,
                                                             entry->description, MacroIconName(entry->icon),
                                                             entry->hotKey, entry->code);
        if (result != kMacroOk)
            continue;
        entry->savedName = entry->name;
        entry->altered = 0;
        wrote = true;
    }
    document->ReleaseRedraw();
    // The catalogue's spans follow the text again.
    document->Data().syncStamp = document->Data().textStamp;
    if (wrote)
        ChangeSettled();
}

void CMacroShotBox::ActivateShotBoxFrame(bool show)
{
    auto* frame = dynamic_cast<QMdiSubWindow*>(parentWidget());
    QWidget* window = frame ? static_cast<QWidget*>(frame) : this;
    if (!show) {
        CommitEdits();
        window->hide();
        return;
    }
    window->show();
    if (frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
}

} // namespace orvia::macros
