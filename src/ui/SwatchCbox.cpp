#include "ui/SwatchCbox.h"

#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/services/ServiceSlot.h"
#include "render/RampImage.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/SwatchEdit.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

namespace orvia::ui {

namespace {

// The more-colours item's colour spectrum.
constexpr int kSwatchSpectrumWidth = 38;
constexpr int kSwatchSpectrumHeight = 16;
constexpr int kSwatchItemHeight = 16;
// The remembered bitmap size: the item's width less 1, its height plus 3.
constexpr int kSwatchBitmapWidthLess = 1;
constexpr int kSwatchBitmapHeightMore = 3;

bool SwatchMacroIsExecuting()
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine && engine->IsMacroExecuting();
}

QColor SwatchColour(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// Hues from left to right, full colour at the top fading to grey below.
const QImage& SwatchSpectrum()
{
    static const QImage spectrum = [] {
        QImage made(kSwatchSpectrumWidth, kSwatchSpectrumHeight, QImage::Format_RGB32);
        for (int y = 0; y < kSwatchSpectrumHeight; ++y) {
            for (int x = 0; x < kSwatchSpectrumWidth; ++x) {
                const int hue = x * 359 / (kSwatchSpectrumWidth - 1);
                const int saturation = 255 - y * 200 / (kSwatchSpectrumHeight - 1);
                made.setPixelColor(x, y, QColor::fromHsv(hue, saturation, 255));
            }
        }
        return made;
    }();
    return spectrum;
}

// Every item of the list is drawn by the box.
class CSwatchItemDelegate final : public QStyledItemDelegate
{
public:
    explicit CSwatchItemDelegate(CSwatchCbox* box) : QStyledItemDelegate(box), m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        m_box->DrawItem(*painter, option.rect.adjusted(1, 1, -1, -1), index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(kSwatchSpectrumWidth, kSwatchItemHeight + 2));
    }

private:
    CSwatchCbox* m_box;
};

// The swatch list's automation object: "ColorType" (an item index) answers 0.
class CSwatchAutomation final : public CDispatchObject
{
public:
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map = [] {
            CDispatchMap made;
            made.Add({QStringLiteral("ColorType"), DispatchMemberKind::Method, {VT_I4}, VT_I4,
                      [](CDispatchObject& self, DispatchCall& call) {
                          return Variant::FromI4(static_cast<CSwatchAutomation&>(self).ColorType(call.Long(0)));
                      },
                      nullptr});
            return made;
        }();
        return map;
    }
    const char* ClassName() const override { return "CSwatchCbox"; }

    int32_t ColorType(int32_t index)
    {
        return RunInMethodFrame(MethodFrame{"CSwatchCbox::ColorType",
                                            QString::asprintf("CSwatchCbox::ColorType(this:%p,index=%d)",
                                                              static_cast<const void*>(this), index),
                                            &SwatchMacroIsExecuting},
                                [] { return 0; });
    }
};

} // namespace

CSwatchCbox::CSwatchCbox(const ROVUColorGradient* palettes, int32_t palette, QWidget* parent)
    : QComboBox(parent), m_palettes(palettes), m_palette(palette), m_edit(new CSwatchEdit(this)),
      m_automation(new CSwatchAutomation)
{
    m_plain.fill(true);
    setItemDelegate(new CSwatchItemDelegate(this));
    setMinimumWidth(kSwatchSpectrumWidth + 2 * kSwatchItemHeight);
    // The closed box shows the chosen item's swatch; the owner may show
    // another after it (its handlers run later).
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int item) { SetEditSwatch(static_cast<uint32_t>(ItemData(item)), item); });
    Rebuild();
}

CSwatchCbox::~CSwatchCbox()
{
    m_automation->Release();
}

void CSwatchCbox::Rebuild()
{
    const int32_t current = count() > 0 ? ItemData(0) : 0;
    const QSignalBlocker quiet(this);
    clear();
    for (int32_t item = 1; item < kItems; ++item)
        m_bitmaps[static_cast<size_t>(item)] = QPixmap();
    addItem(QString(), current);
    for (int32_t item = 1; item <= kStoredItems; ++item) {
        addItem(QString());
        ShowEntry(item);
    }
    addItem(QString(), kNoColour);
    setCurrentIndex(0);
    SetEditSwatch(static_cast<uint32_t>(current), 0);
}

void CSwatchCbox::RebuildFrom(uint32_t current, const uint32_t* colours)
{
    const QSignalBlocker quiet(this);
    clear();
    for (int32_t item = 1; item < kItems; ++item)
        m_bitmaps[static_cast<size_t>(item)] = QPixmap();
    addItem(QString(), static_cast<int32_t>(current));
    for (int32_t item = 1; item <= kStoredItems; ++item) {
        addItem(QString(), static_cast<int32_t>(colours[item - 1]));
        m_plain[static_cast<size_t>(item)] = true;
    }
    addItem(QString(), kNoColour);
    setCurrentIndex(0);
    SetEditSwatch(current, 0);
}

bool CSwatchCbox::RefreshItem(int32_t item)
{
    if (item < 1 || item > kStoredItems || item >= count())
        return false;
    ShowEntry(item);
    update();
    return true;
}

int32_t CSwatchCbox::FindColor(uint32_t color, bool select, int32_t first)
{
    for (int32_t item = std::max(first, 0); item < count(); ++item) {
        if (static_cast<uint32_t>(ItemData(item)) != color)
            continue;
        if (select)
            setCurrentIndex(item);
        return item;
    }
    return -1;
}

void CSwatchCbox::SetEditSwatch(uint32_t color, int32_t index)
{
    if (index >= kItems)
        return;
    const size_t item = static_cast<size_t>(std::max(index, 0));
    const QPixmap* bitmap = !m_plain[item] && !m_bitmaps[item].isNull() ? &m_bitmaps[item] : nullptr;
    m_edit->SetSwatch(bitmap, color);
}

void CSwatchCbox::ClearItemBitmap(int32_t index)
{
    if (index >= 1 && index < kItems)
        m_bitmaps[static_cast<size_t>(index)] = QPixmap();
}

int32_t CSwatchCbox::ItemData(int32_t item) const
{
    bool known = false;
    const int32_t data = itemData(item).toInt(&known);
    return known ? data : kNoColour;
}

bool CSwatchCbox::IsPlainColour(int32_t item) const
{
    return InRange(item) && m_plain[static_cast<size_t>(item)];
}

void CSwatchCbox::SetPlainColour(int32_t item, bool plain)
{
    if (InRange(item))
        m_plain[static_cast<size_t>(item)] = plain;
}

const QPixmap& CSwatchCbox::ItemBitmap(int32_t item) const
{
    static const QPixmap none;
    return InRange(item) ? m_bitmaps[static_cast<size_t>(item)] : none;
}

void CSwatchCbox::SetItemBitmap(int32_t item, const QPixmap& bitmap)
{
    if (InRange(item))
        m_bitmaps[static_cast<size_t>(item)] = bitmap;
}

QPixmap CSwatchCbox::RenderEntry(int32_t entry, const QSize& size) const
{
    const ROVUColorGradient::Entry* stored = m_palettes ? m_palettes->GetEntry(m_palette, entry) : nullptr;
    if (!stored || stored->solid || size.width() < 1 || size.height() < 1)
        return QPixmap();
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    if (!DrawRamp(picture.bits(), picture.width(), picture.height(), static_cast<int32_t>(picture.bytesPerLine()),
                  false, stored->anchors.data(), stored->drawingCase))
        return QPixmap();
    return QPixmap::fromImage(picture);
}

void CSwatchCbox::DrawItem(QPainter& painter, const QRect& rect, int32_t item)
{
    m_bitmapSize = QSize(rect.width() - kSwatchBitmapWidthLess, rect.height() + kSwatchBitmapHeightMore);
    m_drawing = item;
    const int32_t data = ItemData(item);
    if (item >= count() - 1) {
        // The more-colours item shows the spectrum, whatever its data.
        SetPlainColour(item, false);
        painter.drawImage(rect.topLeft(), SwatchSpectrum());
        return;
    }
    const size_t at = static_cast<size_t>(std::clamp(item, 0, kItems - 1));
    if (item == 0) {
        if (!m_plain[at] && !m_bitmaps[at].isNull()) {
            painter.drawPixmap(rect.topLeft(), m_bitmaps[at]);
        } else {
            m_plain[at] = true;
            painter.fillRect(rect, SwatchColour(static_cast<uint32_t>(data)));
        }
        return;
    }
    if (data == kGradientMarker) {
        SetPlainColour(item, false);
        if (item < 1 || item >= kItems)
            return;
        if (m_bitmaps[at].isNull())
            m_bitmaps[at] = RenderEntry(item - 1, m_bitmapSize);
        if (!m_bitmaps[at].isNull())
            painter.drawPixmap(rect.topLeft(), m_bitmaps[at]);
        return;
    }
    if (data == kNoColour)
        return;
    SetPlainColour(item, true);
    painter.fillRect(rect, SwatchColour(static_cast<uint32_t>(data)));
}

CDispatchObject* CSwatchCbox::Automation()
{
    m_automation->AddRef();
    return m_automation;
}

void CSwatchCbox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    PlaceEdit();
}

void CSwatchCbox::PlaceEdit()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    m_edit->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
    m_edit->raise();
}

void CSwatchCbox::ShowEntry(int32_t item)
{
    const ROVUColorGradient::Entry* entry = m_palettes ? m_palettes->GetEntry(m_palette, item - 1) : nullptr;
    ClearItemBitmap(item);
    if (!entry) {
        setItemData(item, kNoColour);
        return;
    }
    if (entry->solid) {
        setItemData(item, static_cast<int32_t>(entry->color));
        SetPlainColour(item, true);
    } else {
        setItemData(item, kGradientMarker);
        SetPlainColour(item, false);
    }
}

} // namespace orvia::ui
