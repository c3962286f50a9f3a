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
// Running, recording and hot keys (Play, Record, the Script tab's recorded
// lines, registered hot keys) are not handled here yet; the Play and Record
// buttons stay disabled and a hot key is only shown.

#include "macros/library/MacroCatalogueOwner.h"
#include "macros/ports/ShotBoxRecording.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QAbstractButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvia::macros {

class CMacroLibrary;
class CShotBoxEntry;

class CMacroShotBox : public QWidget, public IMacroShotBox, public IMacroCatalogueOwner
{
public:
    static constexpr int kChangeSettleMs = 2500;
    static constexpr int kBlinkIntervalMs = 1000;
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
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QPlainTextEdit* ScriptEdit() const { return m_script; }
    QPlainTextEdit* GlobalsEdit() const { return m_globals; }
    QTreeWidget* List() const { return m_list; }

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
    // Every altered macro written into its document and the documents saved.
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

    // ---- IMacroShotBox ----
    bool IsRecording() const override { return m_recording; }
    void StopRecording() override { m_recording = false; }
    int32_t AppendRecordedLine(const QString& line) override;
    int32_t AddRecordListener(automation::IMacroDispatchLink& link, CDispatchObject& object) override;
    int32_t RemoveRecordListener(automation::IMacroDispatchLink& link) override;

    // ---- IMacroCatalogueOwner ----
    int32_t PromptSaveDocuments(const std::vector<CScriptEditorDoc*>& documents) override;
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
    int IndexOfEntry(const CShotBoxEntry* entry) const;
    void DestroyEntry(const CShotBoxEntry* entry);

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
};

// The shot box's Play and Record buttons along its bottom row: picture buttons,
// Record holding Play down with it while pressed.
void MakeShotBoxPlayButtons(QWidget* parent, QAbstractButton** play, QAbstractButton** record);

} // namespace orvia::macros
