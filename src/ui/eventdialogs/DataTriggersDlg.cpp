#include "ui/eventdialogs/DataTriggersDlg.h"

#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "scene/node/Node.h"
#include "ui/controls/BalloonMessages.h"
#include "ui/controls/BalloonMsgWnd.h"
#include "ui/eventdialogs/ChildEventsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Where the dialog opens: right of and below its owner's top-left corner.
constexpr int kOffsetFromOwnerX = 5;
constexpr int kOffsetFromOwnerY = 10;

CEventPrimitive* TriggerEventsOf(CNode* node)
{
    return node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
}

// "<trigger>\t<first event>, <next event> ..." for the events the trigger fires.
QString TriggerLine(CEventPrimitive& events, int32_t trigger)
{
    QString line = orvia::events::GetTriggerName(trigger);
    const char* separator = "\t";
    for (CPlaybackEvent* event = events.GetEvents(trigger, 0); event; event = event->GetNext()) {
        // Without events of its own a trigger is answered with the key
        // frame's chain, which it does not fire.
        if (event->GetTrigger() != trigger)
            continue;
        QString description;
        event->GetDescription(description);
        line += QString::fromLatin1(separator) + description;
        separator = ", ";
    }
    return line;
}

} // namespace

DataTriggersDlg::DataTriggersDlg(CTimelineDoc* document, QWidget* owner)
    : QDialog(owner)
    , m_triggers(new QListWidget(this))
    , m_help(new QToolButton(this))
    , m_loop(new QCheckBox(QStringLiteral("Loop Data Set"), this))
    , m_events(new ChildEventsDlg(document, this))
{
    setWindowTitle(QStringLiteral("Data Triggers"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Data Trigger"), this), 0, 0);
    layout->addWidget(m_help, 0, 1, Qt::AlignRight);
    layout->addWidget(m_triggers, 1, 0, 1, 2);
    layout->addWidget(m_loop, 2, 0, 1, 2);
    layout->addWidget(m_events, 3, 0, 1, 2);
    m_triggers->setSelectionMode(QAbstractItemView::SingleSelection);
    QIcon information;
    orvia::ui::LoadScaledIcon(m_help->rect().adjusted(1, 1, -1, -1), &information);
    m_help->setIcon(information);
    m_help->setToolTip(QString::fromLatin1(kHelpTitle));
    if (owner)
        move(owner->mapToGlobal(QPoint(kOffsetFromOwnerX, kOffsetFromOwnerY)));

    m_events->SetChangeHandler([this] { Refresh(); });
    connect(m_triggers, &QListWidget::itemSelectionChanged, this, &DataTriggersDlg::OnTriggerSelected);
    connect(m_loop, &QCheckBox::clicked, this, &DataTriggersDlg::OnLoopDataSet);
    connect(m_help, &QToolButton::clicked, this, &DataTriggersDlg::OnHelp);
}

void DataTriggersDlg::SetNode(CNode* node)
{
    m_pNode = node;
    m_events->SetNode(node);
    if (auto* data = node ? dynamic_cast<DataObjectPrimitive*>(node->GetPrimitive()) : nullptr)
        m_bLoopDataSet = data->IsLoopDataSet();
    m_loop->setChecked(m_bLoopDataSet);
    FillTriggers();
    SelectTrigger(kFirstShownTrigger, true);
}

int32_t DataTriggersDlg::GetSelectedTrigger() const
{
    const QListWidgetItem* item = m_triggers->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void DataTriggersDlg::SelectTrigger(int32_t trigger, bool select)
{
    if (select) {
        const QSignalBlocker quiet(m_triggers);
        for (int row = 0; row < m_triggers->count(); ++row) {
            if (m_triggers->item(row)->data(Qt::UserRole).toInt() == trigger) {
                m_triggers->setCurrentRow(row);
                break;
            }
        }
    }
    m_events->SetTrigger(trigger);
}

void DataTriggersDlg::Refresh()
{
    const int32_t selected = GetSelectedTrigger();
    m_events->RefreshLists();
    FillTriggers();
    SelectTrigger(selected, true);
}

void DataTriggersDlg::FillTriggers()
{
    const QSignalBlocker quiet(m_triggers);
    m_triggers->clear();
    CEventPrimitive* events = TriggerEventsOf(m_pNode);
    if (!events)
        return;
    for (int32_t trigger = kFirstTrigger; trigger <= kLastTrigger; ++trigger) {
        if (!events->SupportsTrigger(trigger))
            continue;
        auto* item = new QListWidgetItem(TriggerLine(*events, trigger), m_triggers);
        item->setData(Qt::UserRole, trigger);
    }
    if (m_triggers->count() > 0)
        m_triggers->setCurrentRow(0);
}

void DataTriggersDlg::OnTriggerSelected()
{
    m_events->SetTrigger(GetSelectedTrigger());
}

void DataTriggersDlg::OnLoopDataSet(bool on)
{
    m_bLoopDataSet = on;
    if (auto* data = m_pNode ? dynamic_cast<DataObjectPrimitive*>(m_pNode->GetPrimitive()) : nullptr)
        data->SetLoopDataSet(on);
    Refresh();
}

void DataTriggersDlg::OnHelp()
{
    orvia::ui::ShowBalloonMessage(QString::fromLatin1(kHelpTitle), QString::fromLatin1(kHelpText), m_help,
                                  orvia::ui::CBalloonMsgWnd::kIconInformation);
}
