#include "plugins/objects3d/dialogs/PluginObjectDlg.h"

#include "plugins/abi/OrviaObjectPluginAbi.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObjManager.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace orvia::plugins {

namespace {

constexpr int kPickerIconSide = ORVIA_THUMBNAIL_SIDE;
// The thumbnail colour that shows the list through the icon.
constexpr QRgb kPickerMaskColour = 0xFFFF00FFu;

// The library's thumbnail (BGRA rows) with its magenta made transparent;
// a null icon when the library gives none.
QIcon PickerThumbnailIcon(const CPluginExInfoItem& library)
{
    auto thumbnail = std::make_unique<OrviaThumbnail>();
    if (!library.GetThumbnail(thumbnail.get()))
        return QIcon();
    const int width = std::clamp(thumbnail->width, 0, kPickerIconSide);
    const int height = std::clamp(thumbnail->height, 0, kPickerIconSide);
    QImage image(kPickerIconSide, kPickerIconSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = thumbnail->pixels + (y * ORVIA_THUMBNAIL_SIDE + x) * 4;
            const QRgb colour = qRgb(p[2], p[1], p[0]);
            image.setPixel(x, y, colour == kPickerMaskColour ? qRgba(0, 0, 0, 0) : colour);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

CPluginObjectDlg::CPluginObjectDlg(QWidget* parent, const CPluginExObjManager& manager) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("3D Primitives"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Icon List"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kPickerIconSide, kPickerIconSide));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPluginObjectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPluginObjectDlg::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    m_manager = &manager;
    FillObjectList(manager);
}

// One item per library in id order; its id rides as the item's data.
void CPluginObjectDlg::FillObjectList(const CPluginExObjManager& manager)
{
    for (int32_t id = 0; id < static_cast<int32_t>(manager.GetCount()); ++id) {
        const CPluginExInfoItem* library = manager.FindById(id);
        if (!library)
            continue;
        auto* item = new QListWidgetItem(PickerThumbnailIcon(*library), library->GetObjectName(), m_list);
        item->setData(Qt::UserRole, id);
    }
}

void CPluginObjectDlg::accept()
{
    const QListWidgetItem* item = m_list->currentItem();
    m_chosen = item && item->isSelected() ? m_manager->FindById(item->data(Qt::UserRole).toInt()) : nullptr;
    QDialog::accept();
}

void CPluginObjectDlg::reject()
{
    m_chosen = nullptr;
    QDialog::reject();
}

} // namespace orvia::plugins
