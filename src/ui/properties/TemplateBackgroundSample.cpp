#include "ui/properties/TemplateBackgroundSample.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "ui/colour/RampCells.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <array>

namespace {

constexpr int kBackgroundSampleWidth = 48;
constexpr int kBackgroundSampleHeight = 32;

// A COLORREF word (red in the low byte).
QColor BackgroundSampleColour(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>(colour >> 8 & 0xFFu),
                  static_cast<int>(colour >> 16 & 0xFFu));
}

// A cell's colour: the mean of its corners.
QColor BackgroundSampleCellColour(const orvia::ui::RampCell& cell)
{
    std::array<int32_t, 4> sum{};
    for (const orvia::ui::RampVertex& corner : cell)
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += corner.rgba[i];
    const auto mean = [&sum](size_t i) { return static_cast<int>(sum[i] / static_cast<int32_t>(std::tuple_size_v<orvia::ui::RampCell>)); };
    return QColor(mean(0), mean(1), mean(2));
}

} // namespace

namespace orvia::ui {

CTemplateBackgroundSample::CTemplateBackgroundSample(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(kControlId));
    setAcceptDrops(true);
    Draw();
}

QSize CTemplateBackgroundSample::sizeHint() const
{
    return {kBackgroundSampleWidth, kBackgroundSampleHeight};
}

void CTemplateBackgroundSample::SetBackground(const CPrimitive* background)
{
    m_kind = Kind::kNone;
    m_cells.clear();
    m_pictureFile.clear();
    if (const auto* solid = dynamic_cast<const CBackground*>(background)) {
        if (solid->GetBackgroundKind() == CBackground::kKindRamp) {
            m_kind = Kind::kRamp;
            for (const RampCell& cell : RampPreviewCells(solid->GetAnchors())) {
                QPolygonF polygon;
                for (const RampVertex& corner : cell)
                    polygon << QPointF(corner.x, corner.y);
                m_cells.emplace_back(polygon, BackgroundSampleCellColour(cell));
            }
        } else {
            m_kind = Kind::kSolid;
            m_colour = BackgroundSampleColour(solid->GetColour());
        }
    } else if (const auto* image = dynamic_cast<const C2DObjectPrimitive*>(background)) {
        m_pictureFile = image->GetPathAndFile();
        if (!m_pictureFile.isEmpty())
            m_kind = Kind::kPicture;
    }
    Draw();
    update();
}

void CTemplateBackgroundSample::Draw()
{
    const QSize area = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    m_picture = QImage(area.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_picture.fill(QColor::fromRgba(kNoBackground));
    QPainter painter(&m_picture);
    switch (m_kind) {
    case Kind::kSolid:
        painter.fillRect(m_picture.rect(), m_colour);
        break;
    case Kind::kRamp: {
        // The cells span -1..1 with y upwards.
        QTransform toSample;
        toSample.translate(area.width() / 2.0, area.height() / 2.0);
        toSample.scale(area.width() / 2.0, -area.height() / 2.0);
        painter.setTransform(toSample);
        painter.setPen(Qt::NoPen);
        for (const auto& [polygon, colour] : m_cells) {
            painter.setBrush(colour);
            painter.drawPolygon(polygon);
        }
        break;
    }
    case Kind::kPicture: {
        QImageReader reader(m_pictureFile);
        const QImage picture = reader.read();
        if (!picture.isNull())
            painter.drawImage(m_picture.rect(), picture);
        break;
    }
    case Kind::kNone:
        break;
    }
}

void CTemplateBackgroundSample::resizeEvent(QResizeEvent*)
{
    Draw();
}

void CTemplateBackgroundSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

QString CTemplateBackgroundSample::DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile())
        return {};
    const QString file = url.toLocalFile();
    return QFileInfo(file).isFile() ? file : QString();
}

void CTemplateBackgroundSample::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CTemplateBackgroundSample::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    if (m_dropped)
        m_dropped(file);
}

} // namespace orvia::ui
