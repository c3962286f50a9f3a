#include "ui/accel/AccelListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws a locked row like an unselected, greyed one.
class LockedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown(option);
        if (index.data(CAccelListBox::kLockedRole).toBool()) {
            shown.state &= ~QStyle::State_Selected;
            shown.palette.setColor(QPalette::Text, option.palette.color(QPalette::Disabled, QPalette::Text));
        }
        QStyledItemDelegate::paint(painter, shown, index);
    }
};

} // namespace

CAccelListBox::CAccelListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new LockedRowDelegate(this));
}

void CAccelListBox::AddAccel(const CAccelsOb& accel, int index)
{
    auto* item = new QListWidgetItem(accel.GetString(), this);
    item->setData(kIndexRole, index);
    item->setData(kLockedRole, accel.IsLocked());
}

int CAccelListBox::SelectedIndex() const
{
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->data(kIndexRole).toInt() : -1;
}

bool CAccelListBox::IsLockedRow(int row) const
{
    const QListWidgetItem* shown = item(row);
    return shown && shown->data(kLockedRole).toBool();
}
