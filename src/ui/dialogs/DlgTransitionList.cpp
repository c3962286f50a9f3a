#include "ui/dialogs/DlgTransitionList.h"

#include "scene/node/Node.h"
#include "ui/dialogs/MouseOverListBox.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia::ui {

namespace {

const QString kTransitionListDefault = QStringLiteral("Default");

} // namespace

CDlgTransitionList::CDlgTransitionList(QWidget* owner, CNode* node)
    : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint), m_result(kTransitionListDefault), m_node(node)
{
    m_list = new CMouseOverListBox(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    if (m_node) {
        for (QString name; m_node->GetNextTransformation(name);)
            m_list->addItem(name);
        m_list->SetPreviewNode(m_node);
    }
    Fit(owner);
    // A click chooses, also on the item the mouse has already selected.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { OnSelectionChanged(); });
}

void CDlgTransitionList::Fit(QWidget* owner)
{
    const QFontMetrics metrics(m_list->font());
    int widest = kLeastWidth;
    int itemHeight = metrics.height();
    for (int row = 0; row < m_list->count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(m_list->item(row)->text()));
        itemHeight = std::max(itemHeight, m_list->sizeHintForRow(row));
    }
    setFixedSize(widest + kFrame, m_list->count() * itemHeight + kFrame);
    if (owner) {
        const QPoint topLeft = owner->mapToGlobal(QPoint(0, 0));
        move(topLeft.x() - width(), topLeft.y());
    }
}

void CDlgTransitionList::OnSelectionChanged()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    m_result = item->text();
    accept();
}

QString CDlgTransitionList::Run()
{
    exec();
    return m_result;
}

} // namespace orvia::ui
