#pragma once

// CMacroShotBox: the operator's panel of macros in the "Macros" window: the
// list of every macro of the open macro files (and of macros typed in but
// not saved yet) with columns "Macro", "Hotkey" and "File", sorted by name;
// the tabs "Description", "Script" and "Globals"; and the buttons New,
// Stop, Play, Record, Save, Clear and Reset.
//
// It owns the catalogue of macros (CMacroLibrary), which publishes the
// documents' macros to it as entries (AddEntry); the edits made here are
// written back into the documents' text (WriteBackEdits) when a document's
// editor gets the focus, when it is saved and with Save. An edited macro
// blinks its icon once a second until it is written.
//
// At most one exists: while it does it is the program's IMacroShotBox, its
// catalogue the program's CMacroLibrary. User-interface thread only.
//
// Play, Enter on the list, a double click and a macro's hot key run the
// selected macro (ExecuteEntry); its failure is shown in the source dialog
// with the line in the Script tab and in the document. Record appends every
// recorded script line to the end of the Script tab until Stop or another
// selection. Hot keys are registered with the program's macro hot keys
// (IMacroHotKeyKeys) for as long as their entry lives.

#include "macros/library/MacroCatalogueOwner.h"
#include "macros/ports/ShotBoxRecording.h"

#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QLineEdit;
class QSplitter;
class QPlainTextEdit;
class QTabWidget;
class QAbstractButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvia::macros {

class CMacroLibrary;
class CMacroShortCuts;
class CShotBoxEntry;

class CMacroShotBox : public QWidget, public IMacroShotBox, public IMacroCatalogueOwner
{
public:
    static constexpr int kChangeSettleMs = 2500;
    static constexpr int kBlinkIntervalMs = 1000;
    // The Script tab's first character limit; past it the limit is lifted
    // (after telling) to the largest.
    static constexpr int kScriptLimit = 65536;
    static constexpr int kScriptLimitMaximum = 0x7FFFFFFE;
    static constexpr const char* kNewFileText = "[new]";

    explicit CMacroShotBox(QWidget* parent = nullptr);
    ~CMacroShotBox() override;
    CMacroShotBox(const CMacroShotBox&) = delete;
    CMacroShotBox& operator=(const CMacroShotBox&) = delete;

    CMacroLibrary& Library() { return *m_library; }

    // ---- entries ----
    int32_t AddEntry(CScriptEditorDoc* document, const QString& name, const QString& description,
                     const QString& icon, int32_t hotKeyId, uint32_t hotKey, const QString& code) override;
    // The first entry shown under the name (any case), or null.
    CShotBoxEntry* FindEntry(const QString& name, int* index = nullptr) const;
    CShotBoxEntry* EntryAt(int index) const;
    int EntryCount() const;
    // Removes an entry (after the question when `ask`); always false.
    bool DeleteEntry(int index, bool ask);
    void RemoveDocumentEntries(CScriptEditorDoc* document) override;
    // Removes the entries without a document.
    void RemoveNewEntries();
    // A new macro "Macro<n>" with the time as its description, selected.
    void NewMacro();
    // Renames the selected entry; false (after telling) for a name another
    // entry has or a macro may not have.
    bool RenameSelected(const QString& name);

    // ---- editors ----
    void ShowEntry(int index);
    void ClearEditors();
    void CommitEdits();
    int SelectedIndex() const { return m_selected; }
    int ScriptLimit() const { return m_scriptLimit; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QPlainTextEdit* ScriptEdit() const { return m_script; }
    QPlainTextEdit* GlobalsEdit() const { return m_globals; }
    QTreeWidget* List() const { return m_list; }
    QTabWidget* Tabs() const { return m_tabs; }

    // ---- globals ----
    // The Globals tab's lines into the catalogue; a bad line is told and
    // selected, the lines after it still read.
    void LoadGlobals();
    void ShowGlobals() override;
    void HoldEntryOrder(bool hold) override;

    // ---- commands ----
    // Clear and Reset: after their question, every macro document closed,
    // the new macros dropped and the engine reset unless globals are kept.
    void OnClear();
    void OnReset();
    // The selected macro's document in the editor at the procedure.
    void OnScriptCode();
    // Save: every macro into one file, saved; a failure told.
    void OnSave();
    // Shows or hides the "Macros" window.
    void ActivateShotBoxFrame(bool show);

    // ---- blinking ----
    // The end of the settle time after a change: blinking starts while
    // some entry is altered, stops otherwise.
    void ChangeSettled();
    // One blink: the altered entries' icons shown or hidden.
    void BlinkTick();
    bool IsBlinking() const { return m_blinking; }

    // ---- running and recording ----
    // Runs one entry: its name when unaltered (the document's procedure is
    // in the engine), else its code; a failure other than an abort is shown.
    int32_t ExecuteEntry(CShotBoxEntry* entry);
    // kMacroBadArgument for a bad index; an altered entry is committed first.
    int32_t ExecuteIndex(int index);
    // The error text ending "\nat Shot Box line: %d\nat Source line: %d".
    QString FormatMacroError(int32_t code, const CShotBoxEntry* entry, int32_t* shotBoxLine,
                             int32_t* sourceLine) const;
    void ShowMacroError(int32_t code, CShotBoxEntry* entry);
    int32_t SetRecording(bool on);
    // The double click on a list row: runs it, a refusal shown.
    void OnItemActivated(int index);
    void OnPlay() { ExecuteIndex(m_selected); }
    void OnRecord();
    void OnStop();

    // ---- hot keys ----
    // The entry's key registered under its identifier (false after telling
    // why when refused); zero removes it.
    bool RegisterEntryHotKey(CShotBoxEntry& entry, uint32_t hotKey);
    void UnregisterEntryHotKey(CShotBoxEntry& entry);
    // A new identifier for the entry: its old registration goes.
    void SetEntryHotKeyId(CShotBoxEntry& entry, int32_t id);
    // A registered key pressed: kMacroHotKeyMapping without its entry.
    int32_t OnHotKey(int32_t id);
    // "&Short Cuts..." and "&Hot Key...": the selected entry's key and icon.
    void OnShortCuts();
    // The short-cuts dialog's choices applied to the selected entry.
    void ApplyShortCut(uint32_t hotKey, int32_t icon);
    // The hot-key control's key released: the selected macro changed.
    void MarkSelectedChanged() { MarkChanged(); }
    // The icon chosen in the short-cuts dialog.
    void SetChosenIcon(int32_t icon);
    CMacroShortCuts* ShortCutsDialog() const { return m_shortCuts; }

    // ---- saving ----
    // Picks the file (the forced save path when set, else the file dialog)
    // and backs up the file it names: false when cancelled or refused.
    bool ChooseMacroFile(CScriptEditorDoc** document, const QString& defaultName);
    // The last backup moved back over its file.
    void RestoreBackup();
    const QString& BackupPath() const { return m_backupPath; }
    // Writes the entries into one document (the first entry's, or one
    // chosen), saving it with `saveNow`; every touched document is put back
    // when a write fails.
    int32_t UpdateMacroDocument(const std::vector<int>& indices, bool useOwnDocument, CScriptEditorDoc** out,
                                bool saveNow);
    int32_t SaveAll(bool useOwnDocument);
    int32_t SaveAllTo(const QString& path);
    // "Save Macro...": the selected entry into a chosen file.
    void SaveEntry();
    void CloseUnusedDocuments();
    // The questions about unsaved macros, grouped by document: false when
    // the operator cancelled or a save failed.
    bool PromptToSave(const std::vector<int>& indices);
    bool PromptToSaveAll();
    int32_t PromptToSaveDocuments(const std::vector<CScriptEditorDoc*>& documents);

    // ---- layout ----
    // "Visible" values.
    static constexpr uint32_t kHidden = 0;
    static constexpr uint32_t kShown = 1;
    static constexpr uint32_t kShownMinimised = 2;
    static constexpr uint32_t kShownMainMinimised = 9;
    // The list's design width: the splitter never makes it narrower.
    static constexpr int kDesignListWidth = 146;
    // The form's design size, the shot box's least size.
    static constexpr int kDesignWidth = 376;
    static constexpr int kDesignHeight = 218;
    // The layout into and from a settings key: 0, or the first failing
    // value's error (the caller then hides the shot box).
    int32_t SaveLayout(const QString& key);
    int32_t RestoreLayout(const QString& key);
    void SetListWidth(int width);
    int ListWidth() const;
    int DesignListWidth() const;
    // The frame moved to its saved rectangle: false without one.
    bool PlaceFrame(bool repaint);
    const QRect& SavedFrame() const { return m_savedFrame; }
    // The saved layout read again (the message's parameters); 1.
    int32_t OnReloadLayout(uintptr_t wParam, intptr_t lParam);

    // ---- IMacroShotBox ----
    bool IsRecording() const override { return m_recording; }
    void StopRecording() override { SetRecording(false); }
    int32_t AppendRecordedLine(const QString& line) override;
    int32_t AddRecordListener(automation::IMacroDispatchLink& link, CDispatchObject& object) override;
    int32_t RemoveRecordListener(automation::IMacroDispatchLink& link) override;

    // ---- IMacroCatalogueOwner ----
    int32_t PromptSaveDocuments(const std::vector<CScriptEditorDoc*>& documents) override
    {
        return PromptToSaveDocuments(documents);
    }
    bool IsSavingAll() const override { return m_savingAll; }
    bool IsRecordingMacro() const override { return m_recording; }
    void WriteBackEdits(CScriptEditorDoc* document) override;
    QWidget* ProgressParent() override { return this; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildButtons();
    void ConnectEditors();
    void OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnItemRenamed(QTreeWidgetItem* item, int column);
    void ShowContextMenu(const QPoint& at);
    void MarkChanged();
    void RemoveItem(int index);
    void ClearOrReset(const QString& question, const QString& caption);
    void SetButtonStates();
    void ShowItemIcon(QTreeWidgetItem* item, const CShotBoxEntry& entry, bool shown);
    CShotBoxEntry* EntryOf(const QTreeWidgetItem* item) const;
    void SetRunningButtons();
    void NotifyListeners(const std::function<void(automation::IMacroDispatchLink&)>& call);
    bool IsBusy() const;
    void MoveToShotBoxLine(int32_t line);
    // False when the save it was asked for failed.
    bool FinishDocumentUpdate(CScriptEditorDoc* target, const std::vector<CShotBoxEntry*>& given, bool saveNow);
    void OnSplitterMoved();
    void OnScriptTextChanged();
    int IndexOfEntry(const CShotBoxEntry* entry) const;
    void DestroyEntry(CShotBoxEntry* entry);

    std::unique_ptr<CMacroLibrary> m_library;
    std::vector<std::unique_ptr<CShotBoxEntry>> m_entries;
    std::set<int32_t> m_hotKeyIds;
    struct RecordListener
    {
        automation::IMacroDispatchLink* link;
        CDispatchObject* object;
    };
    std::vector<RecordListener> m_listeners;

    QTreeWidget* m_list = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPlainTextEdit* m_script = nullptr;
    QPlainTextEdit* m_globals = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_stop = nullptr;
    QAbstractButton* m_play = nullptr;
    QAbstractButton* m_record = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_reset = nullptr;
    CMacroShortCuts* m_shortCuts = nullptr;
    QSplitter* m_splitter = nullptr;
    QRect m_savedFrame;
    QString m_backupPath;
    QString m_forcedSavePath;
    int m_listWidth = -1;
    int m_scriptLimit = kScriptLimit;
    QTimer m_changeTimer;
    QTimer m_blinkTimer;

    int m_selected = -1;
    int32_t m_iconIndex = -1;
    bool m_recording = false;
    bool m_initialising = true;
    bool m_destroying = false;
    bool m_blinkPhase = false;
    bool m_filling = true;
    bool m_committed = false;
    bool m_blinking = false;
    bool m_savingAll = false;
    bool m_notifying = false;
};

// The shot box's Play and Record buttons along its bottom row: picture buttons,
// Record holding Play down with it while pressed.
void MakeShotBoxPlayButtons(QWidget* parent, QAbstractButton** play, QAbstractButton** record);

} // namespace orvia::macros
