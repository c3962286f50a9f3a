#include "macros/shotbox/MacroShotBox.h"

#include "macros/editor/ScriptEditorDoc.h"
#include "macros/library/MacroClock.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroIcons.h"
#include "macros/shotbox/MacroShortCuts.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "macros/grammar/MacroHotKeys.h"
#include "platform/services/ServiceSlot.h"

#include "macros/state/MacroHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "ui/controls/RecordButton.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace orvia::macros {

namespace {

enum ShotBoxColumn
{
    kShotBoxMacroColumn,
    kShotBoxHotKeyColumn,
    kShotBoxFileColumn,
};

constexpr int kShotBoxMacroWidth = 80;
constexpr int kShotBoxHotKeyWidth = 60;
constexpr int kShotBoxFileWidth = 400;
constexpr int kShotBoxEntryRole = Qt::UserRole + 1;
// The characters of a name that count when names are compared.
constexpr qsizetype kShotBoxNameLimit = 255;
// The face strips of the Play and Record buttons (normal, pressed, focused, disabled).
constexpr uint32_t kShotBoxPlayFaces = 369;
constexpr uint32_t kShotBoxRecordFaces = 371;

QToolButton* MakeShotBoxButton(QWidget* parent, const char* text, const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(tip));
    button->setObjectName(QString::fromLatin1(text));
    return button;
}

} // namespace

void MakeShotBoxPlayButtons(QWidget* parent, QAbstractButton** play, QAbstractButton** record)
{
    auto* playButton = new CImageButton(parent);
    playButton->LoadImages(kShotBoxPlayFaces, true);
    playButton->setToolTip(QStringLiteral("Run the selected macro"));
    playButton->setObjectName(QStringLiteral("Play"));
    auto* recordButton = new CRecordButton(parent);
    recordButton->LoadImages(kShotBoxRecordFaces, true);
    recordButton->setToolTip(QStringLiteral("Record into the selected macro"));
    recordButton->setObjectName(QStringLiteral("Record"));
    recordButton->SetPartner(playButton);
    *play = playButton;
    *record = recordButton;
}

CMacroShotBox::CMacroShotBox(QWidget* parent)
    : QWidget(parent), m_library(std::make_unique<CMacroLibrary>(this))
{
    setObjectName(QStringLiteral("CMacroShotBox"));
    BuildLayout();
    ConnectEditors();
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kChangeSettleMs);
    m_blinkTimer.setInterval(kBlinkIntervalMs);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] { ChangeSettled(); });
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] { BlinkTick(); });
    // The program reaches the shot box and its catalogue through these.
    if (!Service<IMacroShotBox>()) {
        InstallService<IMacroShotBox>(this);
        InstallService<CMacroShotBox>(this);
        InstallService<CMacroLibrary>(m_library.get());
    }
    m_filling = false;
    m_initialising = false;
    ClearEditors();
}

CMacroShotBox::~CMacroShotBox()
{
    m_destroying = true;
    if (Service<IMacroShotBox>() == this) {
        InstallService<CMacroLibrary>(nullptr);
        InstallService<CMacroShotBox>(nullptr);
        InstallService<IMacroShotBox>(nullptr);
    }
    for (const RecordListener& listener : m_listeners)
        listener.object->Release();
    m_listeners.clear();
    for (const auto& entry : m_entries)
        UnregisterEntryHotKey(*entry);
    if (m_shortCuts)
        m_shortCuts->SetShotBox(nullptr);
    m_library.reset();
}

void CMacroShotBox::BuildLayout()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("MacroList"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Macro"), QStringLiteral("Hotkey"), QStringLiteral("File")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->resizeSection(kShotBoxMacroColumn, kShotBoxMacroWidth);
    m_list->header()->resizeSection(kShotBoxHotKeyColumn, kShotBoxHotKeyWidth);
    m_list->header()->resizeSection(kShotBoxFileColumn, kShotBoxFileWidth);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(kShotBoxMacroColumn, Qt::AscendingOrder);
    m_list->installEventFilter(this);

    m_tabs = new QTabWidget(this);
    m_description = new QPlainTextEdit(m_tabs);
    m_script = new QPlainTextEdit(m_tabs);
    m_globals = new QPlainTextEdit(m_tabs);
    m_description->setObjectName(QStringLiteral("Description"));
    m_script->setObjectName(QStringLiteral("Script"));
    m_globals->setObjectName(QStringLiteral("Globals"));
    m_tabs->addTab(m_description, QStringLiteral("Description"));
    m_tabs->addTab(m_script, QStringLiteral("Script"));
    m_tabs->addTab(m_globals, QStringLiteral("Globals"));
    // The edited name travels in a hidden edit, as the list shows it.
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->hide();
    for (QPlainTextEdit* edit : {m_script, m_globals})
        edit->installEventFilter(this);

    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("ShotBoxSplitter"));
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(m_tabs);
    m_splitter->setChildrenCollapsible(false);
    m_list->setMinimumWidth(kDesignListWidth);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { OnSplitterMoved(); });
    setMinimumSize(kDesignWidth, kDesignHeight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    BuildButtons();
}

void CMacroShotBox::BuildButtons()
{
    auto* row = new QHBoxLayout;
    m_new = MakeShotBoxButton(this, "New", "New macro");
    m_stop = MakeShotBoxButton(this, "Stop", "Stop the running macro");
    MakeShotBoxPlayButtons(this, &m_play, &m_record);
    m_save = MakeShotBoxButton(this, "Save", "Save the macros");
    m_clear = MakeShotBoxButton(this, "Clear", "Clear all macros");
    m_reset = MakeShotBoxButton(this, "Reset", "Reset the macro engine and globals");
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_new, m_stop, m_play, m_record, m_save, m_clear, m_reset})
        row->addWidget(button);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_new, &QToolButton::clicked, this, [this] { NewMacro(); });
    connect(m_save, &QToolButton::clicked, this, [this] { OnSave(); });
    connect(m_clear, &QToolButton::clicked, this, [this] { OnClear(); });
    connect(m_reset, &QToolButton::clicked, this, [this] { OnReset(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { OnStop(); });
    connect(m_play, &QAbstractButton::clicked, this, [this] { OnPlay(); });
    connect(m_record, &QAbstractButton::clicked, this, [this] { OnRecord(); });
}

CShotBoxEntry* CMacroShotBox::EntryOf(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<CShotBoxEntry*>(item->data(kShotBoxMacroColumn, kShotBoxEntryRole).value<quintptr>())
                : nullptr;
}

int CMacroShotBox::EntryCount() const
{
    return m_list->topLevelItemCount();
}

CShotBoxEntry* CMacroShotBox::EntryAt(int index) const
{
    return EntryOf(m_list->topLevelItem(index));
}

int CMacroShotBox::IndexOfEntry(const CShotBoxEntry* entry) const
{
    for (int index = 0; index < EntryCount(); ++index) {
        if (EntryAt(index) == entry)
            return index;
    }
    return -1;
}

void CMacroShotBox::HoldEntryOrder(bool hold)
{
    if (hold) {
        m_list->setSortingEnabled(false);
        return;
    }
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(kShotBoxMacroColumn, Qt::AscendingOrder);
    // The selection follows its item to its place.
    if (m_selected >= 0)
        m_selected = m_list->indexOfTopLevelItem(m_list->currentItem());
}

CShotBoxEntry* CMacroShotBox::FindEntry(const QString& name, int* index) const
{
    const QStringView wanted = QStringView(name).left(kShotBoxNameLimit);
    for (int at = 0; at < EntryCount(); ++at) {
        const QTreeWidgetItem* item = m_list->topLevelItem(at);
        const QString shown = item->text(kShotBoxMacroColumn);
        if (QStringView(shown).left(kShotBoxNameLimit).compare(wanted, Qt::CaseInsensitive) == 0) {
            if (index)
                *index = at;
            return EntryOf(item);
        }
    }
    return nullptr;
}

void CMacroShotBox::ShowItemIcon(QTreeWidgetItem* item, const CShotBoxEntry& entry, bool shown)
{
    item->setIcon(kShotBoxMacroColumn, shown ? MacroIconImage(entry.icon) : QIcon());
}

int32_t CMacroShotBox::AddEntry(CScriptEditorDoc* document, const QString& name, const QString& description,
                                const QString& icon, int32_t hotKeyId, uint32_t hotKey, const QString& code)
{
    int existingIndex = -1;
    if (const CShotBoxEntry* existing = FindEntry(name, &existingIndex)) {
        if (existing->document == document)
            return kMacroDuplicate;
        RemoveItem(existingIndex);
    }
    auto entry = std::make_unique<CShotBoxEntry>(document, name, hotKeyId);
    entry->icon = MacroIconIndex(icon);
    entry->description = description;
    entry->code = code;
    entry->hotKey = hotKey;
    if (document) {
        // The identifier of its hot key: the first free one from the given.
        int32_t id = std::max(hotKeyId, 1);
        while (m_hotKeyIds.count(id))
            ++id;
        m_hotKeyIds.insert(id);
        SetEntryHotKeyId(*entry, id);
        RegisterEntryHotKey(*entry, hotKey);
        // A document with unsaved changes counts its macros as altered.
        entry->altered = document->Data().textStamp;
    }
    const bool filling = m_filling;
    m_filling = true;
    auto* item = new QTreeWidgetItem;
    item->setText(kShotBoxMacroColumn, name);
    item->setData(kShotBoxMacroColumn, kShotBoxEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry.get())));
    item->setText(kShotBoxHotKeyColumn, FormatMacroHotKey(entry->hotKey, false));
    item->setText(kShotBoxFileColumn, document ? document->PathName() : QString::fromLatin1(kNewFileText));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    ShowItemIcon(item, *entry, entry->icon > 0);
    m_list->addTopLevelItem(item);
    m_entries.push_back(std::move(entry));
    m_list->setCurrentItem(item);
    m_selected = m_list->indexOfTopLevelItem(item);
    // The editors do not show the new selection: nothing of theirs is its.
    m_committed = true;
    m_filling = filling;
    return kMacroOk;
}

void CMacroShotBox::DestroyEntry(CShotBoxEntry* entry)
{
    UnregisterEntryHotKey(*entry);
    if (entry->document)
        m_hotKeyIds.erase(entry->hotKeyId);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [entry](const auto& held) { return held.get() == entry; }),
                    m_entries.end());
}

void CMacroShotBox::RemoveItem(int index)
{
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    if (!item)
        return;
    CShotBoxEntry* entry = EntryOf(item);
    const bool filling = m_filling;
    m_filling = true;
    delete m_list->takeTopLevelItem(index);
    m_filling = filling;
    if (entry)
        DestroyEntry(entry);
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
}

void CMacroShotBox::RemoveDocumentEntries(CScriptEditorDoc* document)
{
    if (m_destroying)
        return;
    if (document) {
        for (int index = EntryCount() - 1; index >= 0; --index) {
            const CShotBoxEntry* entry = EntryAt(index);
            if (entry && entry->document == document)
                RemoveItem(index);
        }
    }
    // The selection kept, or moved to an item still there.
    if (m_selected >= EntryCount())
        m_selected = EntryCount() - 1;
    if (m_selected >= 0)
        ShowEntry(m_selected);
    else
        ClearEditors();
}

void CMacroShotBox::RemoveNewEntries()
{
    for (int index = EntryCount() - 1; index >= 0; --index) {
        const CShotBoxEntry* entry = EntryAt(index);
        if (!entry || entry->IsNew())
            RemoveItem(index);
    }
    ClearEditors();
}

void CMacroShotBox::NewMacro()
{
    CommitEdits();
    m_list->clearSelection();
    m_filling = true;
    ClearEditors();
    m_filling = false;
    int number = 1;
    while (FindEntry(QStringLiteral("Macro%1").arg(number)))
        ++number;
    const QString name = QStringLiteral("Macro%1").arg(number);
    const QString description = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss  MMM dd, yyyy"));
    AddEntry(nullptr, name, description, QStringLiteral("White"), m_library->TakeNewMacroId(), 0, QString());
    int index = -1;
    FindEntry(name, &index);
    ShowEntry(index);
    m_committed = false;
    m_tabs->setCurrentWidget(m_script);
    m_script->setFocus();
}

} // namespace orvia::macros
