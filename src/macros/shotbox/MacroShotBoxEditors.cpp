// The shot box's editors (Description, Script, Globals and the hidden
// name), the selection they follow, and the blinking of edited macros.

#include "macros/shotbox/MacroShotBox.h"

#include "core/errors/ErrorBoxes.h"
#include "macros/editor/MacroEditText.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroClock.h"
#include "macros/library/MacroLibrary.h"
#include "macros/controls/MacroHotKeyCtrl.h"
#include "macros/shotbox/MacroShortCuts.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "platform/prompt/PromptService.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace orvia::macros {

namespace {

constexpr qsizetype kGlobalsLineLimit = 200;

} // namespace

void CMacroShotBox::ConnectEditors()
{
    connect(m_script, &QPlainTextEdit::textChanged, this, [this] { OnScriptTextChanged(); });
    for (QPlainTextEdit* edit : {m_description, m_script})
        connect(edit, &QPlainTextEdit::textChanged, this, [this] { MarkChanged(); });
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnCurrentItemChanged(current, previous); });
    connect(m_list, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { OnItemRenamed(item, column); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && item && item->isSelected())
            OnItemActivated(m_list->indexOfTopLevelItem(item));
    });
    connect(m_list, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(at); });
}

void CMacroShotBox::OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_destroying || m_filling)
        return;
    if (previous && !m_committed)
        CommitEdits();
    if (!current)
        return;
    ShowEntry(m_list->indexOfTopLevelItem(current));
    m_committed = false;
    SetRecording(false);
}

void CMacroShotBox::OnScriptTextChanged()
{
    if (m_filling || m_initialising || m_script->document()->characterCount() - 1 <= m_scriptLimit)
        return;
    // The edit refuses what goes past its limit; the limit is lifted and the
    // operator asked to do it again.
    m_filling = true;
    m_script->undo();
    m_filling = false;
    m_scriptLimit = kScriptLimitMaximum;
    PromptRequest request;
    request.text = QStringLiteral("Increasing character limit in Script tab\n\n Please redo the paste if one is in progress");
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void CMacroShotBox::ShowEntry(int index)
{
    const CShotBoxEntry* entry = EntryAt(index);
    if (!entry) {
        ClearEditors();
        return;
    }
    const bool filling = m_filling;
    m_filling = true;
    m_description->setPlainText(entry->description);
    m_script->setPlainText(entry->code);
    m_nameEdit->setText(entry->name);
    if (m_shortCuts) {
        uint16_t virtualKey = 0;
        uint16_t modifiers = 0;
        SplitMacroHotKey(entry->hotKey, &virtualKey, &modifiers);
        m_shortCuts->SetHotKey(virtualKey, modifiers);
        m_shortCuts->SelectIcon(m_iconIndex, false);
        m_shortCuts->SelectIcon(entry->icon, true);
    }
    m_iconIndex = entry->icon;
    m_list->setCurrentItem(m_list->topLevelItem(index));
    m_filling = filling;
    m_selected = index;
    SetButtonStates();
}

void CMacroShotBox::ClearEditors()
{
    const bool filling = m_filling;
    m_filling = true;
    m_selected = -1;
    m_description->clear();
    m_script->clear();
    m_nameEdit->clear();
    m_tabs->setCurrentWidget(m_description);
    if (m_shortCuts) {
        m_shortCuts->SetHotKey(0, 0);
        m_shortCuts->SelectIcon(m_iconIndex, false);
    }
    m_iconIndex = -1;
    m_filling = filling;
    SetButtonStates();
}

void CMacroShotBox::CommitEdits()
{
    if (m_committed)
        return;
    CShotBoxEntry* entry = EntryAt(m_selected);
    if (entry) {
        entry->description = WithCrLfBreaks(m_description->toPlainText());
        entry->code = WithCrLfBreaks(m_script->toPlainText());
        entry->name = m_nameEdit->text();
        if (entry->savedName.isEmpty()) {
            const bool filling = m_filling;
            m_filling = true;
            m_list->topLevelItem(m_selected)->setText(0, entry->name);
            m_filling = filling;
        }
    }
    m_committed = true;
}

void CMacroShotBox::SetButtonStates()
{
    const bool selected = EntryAt(m_selected) != nullptr;
    m_save->setEnabled(selected || !m_entries.empty());
    if (IsBusy()) {
        SetRunningButtons();
        return;
    }
    m_new->setEnabled(true);
    m_stop->setEnabled(false);
    m_play->setEnabled(selected);
    // Record with nothing selected makes a new macro to record into.
    m_record->setEnabled(true);
}

void CMacroShotBox::MarkChanged()
{
    if (m_initialising || m_filling)
        return;
    if (!m_blinking)
        m_changeTimer.start();
    m_save->setEnabled(true);
    const uint64_t now = MacroClockNow();
    if (CShotBoxEntry* entry = EntryAt(m_selected)) {
        entry->altered = now;
        if (entry->document)
            entry->document->Data().syncStamp = now;
    }
    m_committed = false;
}

void CMacroShotBox::ChangeSettled()
{
    m_changeTimer.stop();
    const bool altered = std::any_of(m_entries.begin(), m_entries.end(),
                                     [](const auto& entry) { return entry->IsAltered(); });
    m_blinking = altered;
    if (altered) {
        m_blinkTimer.start();
        return;
    }
    m_blinkTimer.stop();
    // Every icon shown again.
    for (int index = 0; index < EntryCount(); ++index)
        ShowItemIcon(m_list->topLevelItem(index), *EntryAt(index), true);
}

void CMacroShotBox::BlinkTick()
{
    const bool shown = m_blinkPhase;
    m_blinkPhase = !m_blinkPhase;
    const bool filling = m_filling;
    m_filling = true;
    for (int index = 0; index < EntryCount(); ++index) {
        const CShotBoxEntry* entry = EntryAt(index);
        if (entry && entry->IsAltered())
            ShowItemIcon(m_list->topLevelItem(index), *entry, shown);
    }
    m_filling = filling;
}

void CMacroShotBox::LoadGlobals()
{
    m_library->ClearGlobalDeclarations();
    const QTextDocument* text = m_globals->document();
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text().left(kGlobalsLineLimit);
        if (line.trimmed().isEmpty() || m_library->ParseGlobalDeclaration(line))
            continue;
        ErrorBox("Badly formed global variable: %s", line.toUtf8().constData());
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_globals->setTextCursor(cursor);
        m_globals->ensureCursorVisible();
        m_globals->setFocus();
    }
}

void CMacroShotBox::ShowGlobals()
{
    QString all;
    QString declaration;
    for (int index = 0; m_library->GetGlobalDeclaration(index, &declaration); ++index)
        all += declaration;
    const bool filling = m_filling;
    m_filling = true;
    m_globals->setPlainText(all.trimmed());
    m_filling = filling;
}

void CMacroShotBox::focusOutEvent(QFocusEvent* event)
{
    CommitEdits();
    QWidget::focusOutEvent(event);
}

bool CMacroShotBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_script)
            CommitEdits();
        else if (watched == m_globals)
            LoadGlobals();
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            DeleteEntry(m_selected, true);
            return true;
        }
        // Both Enter keys run the selected macro.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ExecuteIndex(m_selected);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvia::macros
