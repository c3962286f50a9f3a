#include "ui/MsgStatusDlgBar.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/playout/MessageLabel.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

const QString kCleared = QStringLiteral("<Cleared>");

orvia::CFrameBuffer* BufferOf(orvia::IFrameBufferManager& manager, int32_t number)
{
    return dynamic_cast<orvia::CFrameBuffer*>(manager.GetFrameBuffer(number));
}

// What a row shows of a scene manager's active message; "<Cleared>" for none.
QString ActiveMessageOf(orvia::CSceneManager* manager)
{
    orvia::CPlayItem* item = manager ? manager->GetActiveItem() : nullptr;
    if (!item)
        return kCleared;
    const QString label = orvia::MessageLabelOf(item->GetFilePath(), false);
    return label.isEmpty() ? item->GetTitle() : label;
}

} // namespace

CMsgStatusDlgBar::CMsgStatusDlgBar(QWidget* parent, orvia::IFrameBufferManager* manager)
    : QDockWidget(QStringLiteral("Message Status"), parent)
{
    setObjectName(QStringLiteral("MessageStatusBar"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("FB"), QStringLiteral("Preview"), QStringLiteral("Output")});
    const QFontMetrics metrics(m_list->font());
    m_list->setColumnWidth(kColumnBuffer, metrics.horizontalAdvance(QStringLiteral("FB1 (SD)")) + 8);
    m_list->setColumnWidth(kColumnPreview, metrics.horizontalAdvance(QStringLiteral("00000000")) + 8);
    m_list->header()->setStretchLastSection(true);
    setWidget(m_list);
    Fill(manager);
}

int32_t CMsgStatusDlgBar::Fill(orvia::IFrameBufferManager* manager)
{
    m_list->clear();
    m_manager = manager;
    if (manager && manager->GetCount() - 1 != 0) {
        for (int32_t number = 1; orvia::CFrameBuffer* buffer = BufferOf(*manager, number); ++number) {
            auto* row = new QTreeWidgetItem(m_list);
            row->setText(kColumnBuffer, buffer->GetName());
            row->setText(kColumnPreview, buffer->GetMessageLabel());
            row->setText(kColumnOutput, kCleared);
        }
    } else if (orvia::CFrameBuffer* only = manager ? BufferOf(*manager, 0) : nullptr) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(kColumnBuffer, QStringLiteral("FB0"));
        row->setText(kColumnPreview, only->GetMessageLabel());
        row->setText(kColumnOutput, QStringLiteral("<None>"));
    }
    FitHeight();
    return GetRowCount();
}

bool CMsgStatusDlgBar::SetStatus(orvia::CFrameBuffer& buffer, int32_t kind)
{
    const int column = kind == 0 ? kColumnPreview : kColumnOutput;
    const QString name = buffer.GetName();
    for (int32_t index = 0; index < m_list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = m_list->topLevelItem(index);
        if (row->text(kColumnBuffer) != name)
            continue;
        QString text = kCleared;
        if (kind == 0)
            text = ActiveMessageOf(buffer.GetCanvasSceneManager());
        else if (kind != 2)
            text = ActiveMessageOf(buffer.GetOutputSceneManager());
        row->setText(column, text);
        return true;
    }
    return false;
}

int32_t CMsgStatusDlgBar::GetRowCount() const
{
    return m_list->topLevelItemCount();
}

QString CMsgStatusDlgBar::GetCellText(int32_t row, int column) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CMsgStatusDlgBar::FitHeight()
{
    // The list is as high as its rows need; the bar keeps its width.
    int32_t rows = 0;
    for (int32_t index = 0; index < m_list->topLevelItemCount(); ++index)
        rows += m_list->sizeHintForRow(index) > 0 ? m_list->sizeHintForRow(index) : m_list->fontMetrics().height();
    const int32_t height = m_list->header()->sizeHint().height() + rows + 2 * m_list->frameWidth();
    m_list->setFixedHeight(height);
}
