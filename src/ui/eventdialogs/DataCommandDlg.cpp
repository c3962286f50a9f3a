#include "ui/eventdialogs/DataCommandDlg.h"

#include "events/kinds/DataCommand.h"
#include "events/kinds/DataCommandEvent.h"
#include "objects2d/data/OrviaDataObject.h"
#include "ui/controls/BalloonMessages.h"
#include "ui/controls/BalloonMsgWnd.h"
#include "ui/controls/TimeCode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The id a list line stands for.
int32_t CommandIdOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int32_t SelectedCommandId(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? CommandIdOf(item) : -1;
}

QListWidgetItem* AddCommandLine(QListWidget* list, int32_t id, const QString& name, int32_t selectedId)
{
    auto* item = new QListWidgetItem(name, list);
    item->setData(Qt::UserRole, id);
    if (id == selectedId)
        list->setCurrentItem(item);
    return item;
}

// A list with lines but nothing selected selects its first line.
void SelectFirstWhenNone(QListWidget* list)
{
    if (list->count() > 0 && SelectedCommandId(list) < 0 && !list->currentItem())
        list->setCurrentRow(0);
}

} // namespace

DataCommandDlg::DataCommandDlg(QWidget* parent)
    : QWidget(parent)
    , m_nCommands(DataCommand::kEmpty)
    , m_available(new QListWidget(this))
    , m_active(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("Add >>"), this))
    , m_remove(new QPushButton(QStringLiteral("<< Remove"), this))
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_help(new QToolButton(this))
    , m_autoRepeat(new QCheckBox(QStringLiteral("Auto Repeat"), this))
    , m_interval(new orvia::ui::CTimeCode(this))
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Active"), this), 0, 2);
    layout->addWidget(m_available, 1, 0, 3, 1);
    layout->addWidget(m_add, 1, 1);
    layout->addWidget(m_remove, 2, 1);
    layout->addWidget(m_active, 1, 2, 3, 1);
    auto* arrows = new QVBoxLayout;
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    layout->addLayout(arrows, 1, 3, 2, 1);
    layout->addWidget(m_help, 3, 3);
    layout->addWidget(m_autoRepeat, 4, 0);
    layout->addWidget(m_interval, 4, 2);
    QIcon information;
    orvia::ui::LoadScaledIcon(m_help->rect().adjusted(1, 1, -1, -1), &information);
    m_help->setIcon(information);
    m_help->setToolTip(QString::fromLatin1(kHelpTitle));
    m_available->setSelectionMode(QAbstractItemView::SingleSelection);
    m_active->setSelectionMode(QAbstractItemView::SingleSelection);
    m_interval->SetFrameRate(kFrameRateWithoutDocument);

    connect(m_add, &QPushButton::clicked, this, &DataCommandDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &DataCommandDlg::OnRemove);
    connect(m_up, &QToolButton::clicked, this, [this] { OnMove(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnMove(false); });
    connect(m_autoRepeat, &QCheckBox::clicked, this, &DataCommandDlg::OnAutoRepeat);
    connect(m_help, &QToolButton::clicked, this, &DataCommandDlg::OnHelp);
    connect(m_interval, &QSpinBox::valueChanged, this, [this] { SetRepeat(m_interval->GetFrames()); });
    RefreshLists();
}

bool DataCommandDlg::SetEvent(DataCommandEvent* event)
{
    m_pEvent = event;
    if (!event)
        return false;
    m_nCommands = event->GetCommands();
    m_nRepeat = event->GetRepeat();
    {
        const QSignalBlocker quiet(m_interval);
        m_interval->SetFrames(m_nRepeat);
    }
    m_autoRepeat->setChecked(m_nRepeat > 0);
    RefreshLists();
    return true;
}

void DataCommandDlg::SetRepeat(int32_t frames)
{
    m_nRepeat = frames;
    if (m_pEvent)
        m_pEvent->SetRepeat(frames);
    if (frames >= 1)
        m_autoRepeat->setChecked(true);
    m_interval->setEnabled(m_autoRepeat->isChecked());
}

void DataCommandDlg::SetFrameRate(float framesPerSecond)
{
    const QSignalBlocker quiet(m_interval);
    m_interval->SetFrameRate(framesPerSecond);
    m_interval->SetFrames(m_nRepeat);
}

void DataCommandDlg::RefreshLists()
{
    const int32_t selectedAvailable = SelectedCommandId(m_available);
    const int32_t selectedActive = SelectedCommandId(m_active);
    const QSignalBlocker quietAvailable(m_available), quietActive(m_active);
    m_available->clear();
    m_active->clear();

    const auto& table = IOrviaDataObject::GetCommands();
    const DataCommand commands(m_nCommands);
    QStringList activeNames;
    int32_t id = 0;
    for (int32_t position = 0; commands.GetAt(position, id); ++position) {
        const auto found = table.find(id);
        const QString name = found == table.end() ? QString() : found->second;
        AddCommandLine(m_active, id, name, selectedActive);
        activeNames << name;
    }
    for (const auto& [tableId, name] : table) {
        if (!activeNames.contains(name))
            AddCommandLine(m_available, tableId, name, selectedAvailable);
    }
    SelectFirstWhenNone(m_available);
    SelectFirstWhenNone(m_active);
    m_add->setEnabled(m_available->count() > 0);
    m_remove->setEnabled(m_active->count() > 0);
    m_interval->setEnabled(m_autoRepeat->isChecked());
}

void DataCommandDlg::StoreCommands(uint32_t packed)
{
    m_nCommands = packed;
    if (m_pEvent)
        m_pEvent->SetCommands(packed);
    if (m_onChange)
        m_onChange();
}

void DataCommandDlg::OnAdd()
{
    const int32_t id = SelectedCommandId(m_available);
    DataCommand commands(m_nCommands);
    const int32_t count = commands.GetCount();
    if (id >= 0 && count < DataCommand::kPositions && commands.SetAt(count, id))
        StoreCommands(commands.GetPacked());
    RefreshLists();
}

void DataCommandDlg::OnRemove()
{
    const int32_t row = m_active->currentRow();
    DataCommand commands(m_nCommands);
    if (row >= 0 && m_active->currentItem()->isSelected() && commands.RemoveAt(row))
        StoreCommands(commands.GetPacked());
    RefreshLists();
}

void DataCommandDlg::OnMove(bool up)
{
    const int32_t row = m_active->currentRow();
    const int32_t other = up ? row - 1 : row + 1;
    DataCommand commands(m_nCommands);
    int32_t moved = 0, displaced = 0;
    // The first line goes no higher, the last no lower: nothing changes.
    if (row < 0 || !commands.GetAt(row, moved) || other < 0 || !commands.GetAt(other, displaced))
        return;
    commands.SetAt(other, moved);
    commands.SetAt(row, displaced);
    StoreCommands(commands.GetPacked());
    RefreshLists();
}

void DataCommandDlg::OnAutoRepeat(bool on)
{
    if (!on) {
        m_nRepeat = 0;
        if (m_pEvent)
            m_pEvent->SetRepeat(0);
    }
    m_interval->setEnabled(on);
}

void DataCommandDlg::OnHelp()
{
    orvia::ui::ShowBalloonMessage(QString::fromLatin1(kHelpTitle), QString::fromLatin1(kHelpText), m_help,
                                  orvia::ui::CBalloonMsgWnd::kIconInformation);
}
