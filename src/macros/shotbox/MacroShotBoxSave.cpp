// Saving the shot box's macros into macro documents: the file chosen (with
// a backup of the file saved over), the macros written into one document
// with every touched document restored when a write fails, Save, "Save
// Macro...", and the questions about unsaved macros when documents close
// or the program ends.

#include "macros/shotbox/MacroShotBox.h"

#include "core/errors/ErrorBoxes.h"
#include "core/errors/ErrorNames.h"
#include "macros/controls/MacroFileDialog.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroClock.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroBackup.h"
#include "macros/shotbox/MacroIcons.h"
#include "macros/shotbox/MacroSaveStatusDlg.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/grammar/MacroHotKeys.h"
#include "macros/state/MacroCodes.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace orvia::macros {

namespace {

constexpr int kSaveFileColumn = 2;
constexpr int kSaveHotKeyColumn = 1;
constexpr int kPlainFilterIndex = 2;
constexpr int kHeaderFilterIndex = 1;
const QString kSaveFilter = QStringLiteral("Orvia Macro Files (*.orv)|*.orv|Orvia Macro Files (*.omx)|*.omx|");
const QString kNewDocumentTitle = QStringLiteral("[new document]");
const QString kNewMacroText = QStringLiteral("[new macro]");

// A document as it was before an update, so that a failed one is undone.
struct DocumentSnapshot
{
    CScriptEditorDoc* document;
    QString text;
    CScriptEditorDoc::State state;
    bool modified;
};

DocumentSnapshot TakeSnapshot(CScriptEditorDoc* document)
{
    return {document, document->Text(), document->Data(), document->IsModified()};
}

void RestoreSnapshot(const DocumentSnapshot& snapshot)
{
    snapshot.document->SetText(snapshot.text);
    snapshot.document->SetModifiedFlag(snapshot.modified);
    snapshot.document->Data() = snapshot.state;
}

QString SaveCodeText(int32_t code)
{
    const char* name = GetErrorName(static_cast<uint32_t>(code));
    return QString::fromLatin1(name);
}

void TellSaveFailure(int32_t code)
{
    const QString name = SaveCodeText(code);
    if (!name.isEmpty())
        ErrorBox("Error saving macro changes: %s", name.toUtf8().constData());
    else
        ErrorBox("Error saving macro changes: 0x%x", static_cast<unsigned>(code));
}

bool AskContinueWithoutBackup()
{
    PromptRequest request;
    request.text = QStringLiteral("Continue with Save?");
    request.caption = QStringLiteral("Could Not Create Backup!");
    request.buttons = PromptButtons::OKCancel;
    request.icon = PromptIcon::Question;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request) == IDOK;
}

void LogSave(const char* format, const QString& name, int64_t length)
{
    CLogger::Instance().Log(1, "Macros", format, name.toUtf8().constData(), static_cast<int>(length));
}

} // namespace

bool CMacroShotBox::ChooseMacroFile(CScriptEditorDoc** document, const QString& defaultName)
{
    m_backupPath.clear();
    CScriptEditorDoc* given = document ? *document : nullptr;
    bool saveGlobals = given ? given->Data().globals : !m_globals->toPlainText().trimmed().isEmpty();
    QString autoExecute = given ? given->Data().onLoad : QString();
    bool reset = given ? given->Data().reset : false;
    if (!defaultName.isEmpty())
        autoExecute = defaultName;
    QString path = m_forcedSavePath;
    const PromptService& service = orvia::ServiceOrDefault<PromptService>();
    if (path.isEmpty() && (service.IsHeadless() || service.IsSuppressed())) {
        CLogger::Instance().Log(3, "Macros", "No file can be chosen for the macros without an operator");
        return false;
    }
    if (path.isEmpty()) {
        QString proposal;
        if (given && !given->PathName().isEmpty())
            proposal = given->PathName();
        else if (!defaultName.isEmpty())
            proposal = defaultName;
        else if (m_library->DocumentCount() > 0 && m_library->GetDocument(0))
            proposal = m_library->GetDocument(0)->PathName();
        if (proposal.isEmpty())
            proposal = QStringLiteral("*.orv");
        const bool plain = given && (given->PathName().isEmpty() || given->IsMacroFileName());
        CMacroFileDialog dialog(false, QStringLiteral("orv"), proposal, true, kSaveFilter, nullptr);
        dialog.SetFilterIndex(plain ? kPlainFilterIndex : kHeaderFilterIndex);
        if (!QFileInfo(proposal).isAbsolute())
            dialog.setDirectory(QFileInfo(GetDefaultMacroFilePath()).absolutePath());
        for (int index = 0; index < EntryCount(); ++index)
            dialog.macroNames.append(EntryAt(index)->name);
        dialog.saveGlobals = saveGlobals;
        dialog.autoExecute = autoExecute;
        dialog.reset = reset;
        // No refresh of changed documents while the operator chooses.
        m_library->HoldUpdates();
        const int answer = dialog.exec();
        m_library->ReleaseUpdates();
        if (answer != QDialog::Accepted)
            return false;
        path = dialog.ChosenPath();
        saveGlobals = dialog.saveGlobals;
        autoExecute = dialog.autoExecute;
        reset = dialog.reset;
    }
    QString backup;
    switch (BackUpMacroFile(path, &backup)) {
    case MacroBackupResult::NoFile:
        break;
    case MacroBackupResult::Made:
        m_backupPath = backup;
        break;
    case MacroBackupResult::OldNotRemoved:
        ErrorBox("Unable to remove old backup file: %s", backup.toUtf8().constData());
        break;
    case MacroBackupResult::NotMoved:
        ErrorBox("Unable to backup file: %s to %s", path.toUtf8().constData(), backup.toUtf8().constData());
        if (!AskContinueWithoutBackup())
            return false;
        m_backupPath.clear();
        break;
    }
    CScriptEditorDoc* chosen = OpenMacroDocument(path, true, false);
    if (!chosen) {
        ErrorBox("Unable to open/create document: %s", path.toUtf8().constData());
        RestoreBackup();
        return false;
    }
    CScriptEditorDoc::State& state = chosen->Data();
    state.globals = saveGlobals;
    const QString onLoad = autoExecute.trimmed();
    if (onLoad.compare(state.onLoad, Qt::CaseInsensitive) != 0)
        chosen->SetModifiedFlag(true);
    state.onLoad = onLoad;
    if (reset != state.reset)
        chosen->SetModifiedFlag(true);
    state.reset = reset;
    if (document)
        *document = chosen;
    return true;
}

void CMacroShotBox::RestoreBackup()
{
    if (m_backupPath.isEmpty())
        return;
    QString restored;
    if (RestoreMacroBackup(m_backupPath, &restored)) {
        m_backupPath.clear();
        return;
    }
    ErrorBox("Unable to restore file: %s to %s", m_backupPath.toUtf8().constData(), restored.toUtf8().constData());
}

int32_t CMacroShotBox::UpdateMacroDocument(const std::vector<int>& indices, bool useOwnDocument,
                                           CScriptEditorDoc** out, bool saveNow)
{
    if (indices.empty())
        return kMacroOk;
    std::vector<CShotBoxEntry*> entries;
    for (int index : indices) {
        CShotBoxEntry* entry = EntryAt(index);
        if (!entry)
            return kMacroBadArgument;
        entries.push_back(entry);
    }
    CScriptEditorDoc* target = entries.front()->document;
    if (!(useOwnDocument && target)) {
        if (!ChooseMacroFile(&target, QString()))
            return kMacroAborted;
        if (!target)
            return kMacroBadArgument;
    }
    if (out)
        *out = target;
    // The entries may have been dropped while the file was chosen.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [this](CShotBoxEntry* entry) { return IndexOfEntry(entry) < 0; }),
                  entries.end());
    m_library->HoldUpdates();
    std::vector<DocumentSnapshot> snapshots;
    const auto snapshotOnce = [&snapshots](CScriptEditorDoc* document) {
        if (document && std::none_of(snapshots.begin(), snapshots.end(),
                                     [document](const DocumentSnapshot& held) { return held.document == document; }))
            snapshots.push_back(TakeSnapshot(document));
    };
    snapshotOnce(target);
    CLogger::Instance().Log(1, "Macros", "UpdateMacroDocument processing %d items", static_cast<int>(entries.size()));
    std::vector<std::pair<CShotBoxEntry*, uint64_t>> savedStamps;
    int32_t result = kMacroOk;
    target->HoldRedraw();
    for (CShotBoxEntry* entry : entries) {
        QString oldName = entry->savedName;
        if (entry->document != target) {
            snapshotOnce(entry->document);
            oldName.clear();
        }
        LogSave("BEGIN UpdateProc \"%s\" codelen=%d", entry->name, entry->code.size());
        result = m_library->WriteMacroElements(target, oldName, entry->name, entry->description,
                                               MacroIconName(entry->icon), entry->hotKey, entry->code);
        LogSave("END UpdateProc \"%s\" codelen=%d", entry->name, entry->code.size());
        if (entry->IsAltered()) {
            savedStamps.emplace_back(entry, entry->altered);
            entry->altered = entry->document ? entry->document->Data().textStamp : 0;
        }
        if (result < 0)
            break;
    }
    // A file that keeps the globals gets the Globals tab's declarations in
    // place of its own (the reload after the save reads them again).
    if (result >= 0 && saveNow) {
        const bool writeGlobals = target->Data().globals;
        if (writeGlobals) {
            LoadGlobals();
            CLogger::Instance().Log(1, "Macros", "UpdateMacroDocument writing globals");
        }
        if (writeGlobals)
            m_library->ReplaceGlobals(target, true);
    }
    target->ReleaseRedraw();
    if (result < 0) {
        for (const DocumentSnapshot& snapshot : snapshots)
            RestoreSnapshot(snapshot);
        for (const auto& [entry, stamp] : savedStamps)
            entry->altered = stamp;
        m_library->ReleaseUpdates();
        const int32_t reload = m_library->ReloadAll();
        if (reload < 0 && m_savingAll) {
            ShowMacroError(reload, EntryAt(m_selected));
            result = reload;
        }
        RestoreBackup();
        return result;
    }
    // The other documents gave their macros to the target: they close.
    for (const DocumentSnapshot& snapshot : snapshots) {
        if (snapshot.document != target && snapshot.document->Owner())
            snapshot.document->Owner()->CloseDocument(snapshot.document, false);
    }
    if (!FinishDocumentUpdate(target, entries, saveNow)) {
        // The file was not written: the old one comes back from its backup,
        // and the caller hears of the failure.
        RestoreBackup();
        return kMacroFileError;
    }
    return result;
}

bool CMacroShotBox::FinishDocumentUpdate(CScriptEditorDoc* target, const std::vector<CShotBoxEntry*>& given,
                                         bool saveNow)
{
    const bool filling = m_filling;
    m_filling = true;
    std::vector<CShotBoxEntry*> written;
    for (CShotBoxEntry* entry : given) {
        // The entries of the closed documents went with them.
        const int index = IndexOfEntry(entry);
        if (index < 0)
            continue;
        entry->document = target;
        written.push_back(entry);
        QTreeWidgetItem* item = m_list->topLevelItem(index);
        ShowItemIcon(item, *entry, entry->icon > 0);
        item->setText(kSaveHotKeyColumn, FormatMacroHotKey(entry->hotKey, entry->registered));
        item->setText(kSaveFileColumn, target->PathName());
    }
    m_filling = filling;
    CScriptEditorDoc::State& state = target->Data();
    bool saved = true;
    if (saveNow) {
        state.textStamp = MacroClockNow();
        m_library->RefreshIfChanged();
        saved = target->OnSaveDocument();
        if (saved) {
            for (CShotBoxEntry* entry : written)
                entry->savedName = entry->name;
            state.textStamp = 0;
            state.syncStamp = 0;
        }
    } else {
        state.textStamp = state.syncStamp;
        state.saveWithoutAsking = true;
    }
    for (CShotBoxEntry* entry : written)
        entry->altered = state.textStamp;
    m_library->ReleaseUpdates();
    if (m_selected >= 0)
        ShowEntry(m_selected);
    return saved;
}

int32_t CMacroShotBox::SaveAll(bool useOwnDocument)
{
    m_list->setUpdatesEnabled(false);
    CommitEdits();
    const CShotBoxEntry* selected = EntryAt(m_selected);
    const QString selectedName = selected ? selected->name : QString();
    useOwnDocument = useOwnDocument && selected && selected->IsAltered();
    m_savingAll = true;
    std::vector<int> all;
    for (int index = 0; index < EntryCount(); ++index)
        all.push_back(index);
    const int32_t result = UpdateMacroDocument(all, useOwnDocument, nullptr, true);
    if (result >= 0) {
        SetRecording(false);
        ChangeSettled();
        int index = -1;
        if (!selectedName.isEmpty() && FindEntry(selectedName, &index))
            m_selected = index;
    }
    m_list->setUpdatesEnabled(true);
    if (EntryAt(m_selected))
        ShowEntry(m_selected);
    m_savingAll = false;
    return result;
}

int32_t CMacroShotBox::SaveAllTo(const QString& path)
{
    m_forcedSavePath = path;
    const int32_t result = SaveAll(false);
    m_forcedSavePath.clear();
    return result;
}

void CMacroShotBox::OnSave()
{
    const int32_t result = SaveAll(false);
    if (result < 0 && result != kMacroAborted)
        TellSaveFailure(result);
    if (Service<CMacroDocTemplate>())
        CloseUnusedDocuments();
}

void CMacroShotBox::SaveEntry()
{
    CommitEdits();
    CShotBoxEntry* entry = EntryAt(m_selected);
    if (!entry)
        return;
    CScriptEditorDoc* chosen = nullptr;
    if (!ChooseMacroFile(&chosen, entry->name) || !chosen)
        return;
    const bool own = chosen == entry->document;
    const int32_t written = m_library->WriteMacroElements(chosen, own ? entry->name : QString(), entry->name,
                                                          entry->description, MacroIconName(entry->icon),
                                                          entry->hotKey, entry->code);
    if (written >= 0 && chosen->OnSaveDocument()) {
        chosen->Data().textStamp = 0;
        chosen->Data().syncStamp = 0;
    } else if (written >= 0) {
        RestoreBackup(); // the file was not written: the old one comes back
    }
    if (entry->document && !own) {
        // The other file only received a copy.
        if (chosen->Owner())
            chosen->Owner()->CloseDocument(chosen, false);
        return;
    }
    entry->document = chosen;
    if (chosen->Data().reset && entry->savedName.isEmpty())
        entry->savedName = entry->name;
    m_library->HoldUpdates();
    m_library->AddDocument(chosen);
    m_library->ClearPendingUpdates();
    m_library->ReleaseUpdates();
    ShowEntry(IndexOfEntry(entry));
}

void CMacroShotBox::CloseUnusedDocuments()
{
    std::vector<CScriptEditorDoc*> unused;
    for (int index = 0; index < m_library->DocumentCount(); ++index) {
        CScriptEditorDoc* document = m_library->GetDocument(index);
        const bool used = std::any_of(m_entries.begin(), m_entries.end(),
                                      [document](const auto& entry) { return entry->document == document; });
        if (document && !used)
            unused.push_back(document);
    }
    for (CScriptEditorDoc* document : unused) {
        if (document->Owner())
            document->Owner()->CloseDocument(document, false);
    }
}

bool CMacroShotBox::PromptToSave(const std::vector<int>& indices)
{
    // The groups: the new macros first, then one per document.
    struct SaveGroup
    {
        CScriptEditorDoc* document = nullptr;
        std::vector<int> indices;
        bool done = false;
        bool failed = false;
    };
    std::vector<SaveGroup> groups(1);
    for (int index : indices) {
        const CShotBoxEntry* entry = EntryAt(index);
        if (!entry)
            continue;
        if (!entry->document) {
            groups.front().indices.push_back(index);
            continue;
        }
        auto found = std::find_if(groups.begin() + 1, groups.end(),
                                  [entry](const SaveGroup& group) { return group.document == entry->document; });
        if (found == groups.end())
            found = groups.insert(groups.end(), SaveGroup{entry->document, {}, false, false});
        found->indices.push_back(index);
    }
    m_library->HoldUpdates();
    QString report;
    bool cancelled = false;
    bool anyFailed = false;
    for (SaveGroup& group : groups) {
        if (group.indices.empty())
            continue;
        const QString title = group.document ? group.document->PathName() : kNewDocumentTitle;
        QStringList macros;
        QStringList renames;
        QStringList states;
        bool needed = false;
        for (int index : group.indices) {
            const CShotBoxEntry* entry = EntryAt(index);
            if (entry->savedName == entry->name) {
                macros.append(entry->name);
                renames.append(QStringLiteral("-"));
            } else {
                macros.append(entry->savedName.isEmpty() ? kNewMacroText : entry->savedName);
                renames.append(entry->name);
            }
            const QString status = entry->IsAltered()          ? QStringLiteral("altered")
                                   : entry->savedName.isEmpty() ? QStringLiteral("new")
                                                                : QStringLiteral("saved");
            states.append(status);
            needed = needed || status != QStringLiteral("saved");
        }
        if (!needed) {
            group.done = true;
            continue;
        }
        CMacroSaveStatusDlg dialog(this);
        const QString prompt =
            QStringLiteral("%1 contains new Macros or Macros which have been altered.\nDo you want to save the file?\n")
                .arg(title);
        int answer = dialog.DoModal(prompt, macros, renames, states);
        // Without an operator no file can be chosen for the new macros.
        const PromptService& service = orvia::ServiceOrDefault<PromptService>();
        if (answer == CMacroSaveStatusDlg::kYes && !group.document && m_forcedSavePath.isEmpty()
            && (service.IsHeadless() || service.IsSuppressed()))
            answer = CMacroSaveStatusDlg::kNo;
        if (answer == CMacroSaveStatusDlg::kCancel) {
            cancelled = true;
            break;
        }
        if (answer == CMacroSaveStatusDlg::kNo) {
            group.done = true;
            continue;
        }
        for (int index : group.indices) {
            const CShotBoxEntry* entry = EntryAt(index);
            const QString file = entry->document ? entry->document->PathName() : kNewMacroText;
            report += QStringLiteral("    %1 - %2\n").arg(entry->name, file);
        }
        const int32_t result = UpdateMacroDocument(group.indices, true, nullptr, true);
        if (result >= 0) {
            report += QStringLiteral("\nSuccess saving macro changes\n");
            group.done = true;
        } else if (result == kMacroAborted) {
            report += QStringLiteral("\nAborted saving macro changes: 0x%1\n").arg(static_cast<uint32_t>(result), 0, 16);
            cancelled = true;
            break;
        } else {
            const QString name = SaveCodeText(result);
            report += name.isEmpty() ? QStringLiteral("Error saving macro changes: 0x%1")
                                           .arg(static_cast<uint32_t>(result), 0, 16)
                                     : QStringLiteral("Error saving macro changes: %1").arg(name);
            group.failed = true;
            anyFailed = true;
        }
    }
    for (const SaveGroup& group : groups) {
        if (!group.done || group.failed)
            continue;
        if (group.document && group.document->Owner()) {
            // A file whose own text changed is still asked about.
            group.document->Owner()->CloseDocument(group.document, group.document->IsModified());
        } else if (!group.document && !group.indices.empty()) {
            RemoveNewEntries();
        }
    }
    if (anyFailed)
        m_library->ClearPendingUpdates();
    m_list->setUpdatesEnabled(false);
    m_library->ReleaseUpdates();
    if (anyFailed) {
        m_library->ReloadAll();
        for (const SaveGroup& group : groups) {
            if (!group.done || group.failed)
                continue;
            if (group.document)
                RemoveDocumentEntries(group.document);
            else
                RemoveNewEntries();
        }
        // The report holds file names: it is shown as it stands.
        ErrorBox("%s", report.toUtf8().constData());
    }
    m_list->setUpdatesEnabled(true);
    return !cancelled && !anyFailed;
}

bool CMacroShotBox::PromptToSaveAll()
{
    CommitEdits();
    m_library->HoldUpdates();
    std::vector<int> all;
    for (int index = 0; index < EntryCount(); ++index)
        all.push_back(index);
    const bool answer = PromptToSave(all);
    if (answer) {
        // The program closes: no reload follows.
        m_library->ClearPendingUpdates();
        return true;
    }
    m_library->ReleaseUpdates();
    return false;
}

int32_t CMacroShotBox::PromptToSaveDocuments(const std::vector<CScriptEditorDoc*>& documents)
{
    std::vector<int> indices;
    for (CScriptEditorDoc* document : documents) {
        for (int index = 0; index < EntryCount(); ++index) {
            if (EntryAt(index)->document == document)
                indices.push_back(index);
        }
    }
    return PromptToSave(indices) ? kMacroOk : kMacroAborted;
}

} // namespace orvia::macros
