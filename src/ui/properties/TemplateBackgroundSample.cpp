#include "ui/properties/TemplateBackgroundSample.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "ui/colour/RampCells.h"
#include "ui/properties/GlPreviewWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kBackgroundSampleWidth = 48;
constexpr int kBackgroundSampleHeight = 32;

// A COLORREF word (red in the low byte).
QColor BackgroundSampleColour(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>(colour >> 8 & 0xFFu),
                  static_cast<int>(colour >> 16 & 0xFFu));
}

// The colour at (u, v) of a cell (u across from its left edge, v down from
// its top, each 0..1), mixed from its four corners.
QColor BackgroundSampleShade(const orvia::ui::RampCell& cell, double u, double v)
{
    const orvia::ui::RampVertex& topLeft = cell[0];
    const orvia::ui::RampVertex& bottomLeft = cell[1];
    const orvia::ui::RampVertex& bottomRight = cell[2];
    const orvia::ui::RampVertex& topRight = cell[3];
    std::array<int, 3> rgb{};
    for (size_t i = 0; i < rgb.size(); ++i) {
        const double top = topLeft.rgba[i] + (topRight.rgba[i] - topLeft.rgba[i]) * u;
        const double bottom = bottomLeft.rgba[i] + (bottomRight.rgba[i] - bottomLeft.rgba[i]) * u;
        rgb[i] = std::clamp(static_cast<int>(std::lround(top + (bottom - top) * v)), 0, 255);
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace

namespace orvia::ui {

CTemplateBackgroundSample::CTemplateBackgroundSample(QWidget* parent)
    : QWidget(parent), m_preview(std::make_unique<CGlPreviewWindow>("Template background sample"))
{
    setObjectName(QString::number(kControlId));
    setAcceptDrops(true);
    Draw();
}

CTemplateBackgroundSample::~CTemplateBackgroundSample() = default;

QSize CTemplateBackgroundSample::sizeHint() const
{
    return {kBackgroundSampleWidth, kBackgroundSampleHeight};
}

void CTemplateBackgroundSample::SetBackground(const CPrimitive* background)
{
    m_kind = Kind::kNone;
    m_cells.clear();
    m_pictureFile.clear();
    m_background.reset();
    if (const auto* solid = dynamic_cast<const CBackground*>(background)) {
        if (solid->GetType() == CBackground::kSolid || solid->GetType() == CBackground::kRamp) {
            m_background = std::make_unique<CBackground>();
            m_background->CopyFrom(*solid);
        }
        if (solid->GetBackgroundKind() == CBackground::kKindRamp) {
            m_kind = Kind::kRamp;
            m_cells = RampPreviewCells(solid->GetAnchors());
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
    if (m_background && DrawBackgroundPreview(area))
        return;
    if (m_kind == Kind::kRamp) {
        DrawRamp(area);
        return;
    }
    QPainter painter(&m_picture);
    switch (m_kind) {
    case Kind::kSolid:
        painter.fillRect(m_picture.rect(), m_colour);
        break;
    case Kind::kRamp:
        break;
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

bool CTemplateBackgroundSample::DrawBackgroundPreview(const QSize& area)
{
    QImage drawn = m_preview->Paint(area.expandedTo(QSize(1, 1)),
                                    [this](IPreviewWindow& window) { m_background->DrawPreview(&window); });
    if (drawn.isNull())
        return false;
    m_picture = std::move(drawn);
    return true;
}

// The cells span -1..1 with y upwards; each pixel of a cell mixes its
// corners' colours by where it lies.
void CTemplateBackgroundSample::DrawRamp(const QSize& area)
{
    const auto column = [&area](double x) { return (x + 1.0) * area.width() / 2.0; };
    const auto row = [&area](double y) { return (1.0 - y) * area.height() / 2.0; };
    for (const RampCell& cell : m_cells) {
        const double left = column(cell[0].x);
        const double right = column(cell[3].x);
        const double top = row(cell[0].y);
        const double bottom = row(cell[1].y);
        if (right <= left || bottom <= top)
            continue;
        const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
        const int endRow = std::min(area.height(), static_cast<int>(std::ceil(bottom)));
        const int firstColumn = std::max(0, static_cast<int>(std::floor(left)));
        const int endColumn = std::min(area.width(), static_cast<int>(std::ceil(right)));
        for (int y = firstRow; y < endRow; ++y) {
            const double v = std::clamp((y + 0.5 - top) / (bottom - top), 0.0, 1.0);
            for (int x = firstColumn; x < endColumn; ++x) {
                const double u = std::clamp((x + 0.5 - left) / (right - left), 0.0, 1.0);
                m_picture.setPixelColor(x, y, BackgroundSampleShade(cell, u, v));
            }
        }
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
