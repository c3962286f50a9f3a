#include "ui/effectdialogs/FontSample.h"

#include "text/engine2d/glyphs/GlyphStyle.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphBitmap.h"
#include "text/fonts/GlyphFontCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSampleFixedPoint = 64; // 26.6 pixel sizes
constexpr int kSampleMargin = 2;
// The control's own size: the sample is scaled down to fit it, so that the
// page keeps its size whatever the style's edges reach.
constexpr int kSampleWidth = 160;
constexpr int kSampleHeight = 20;
constexpr double kSampleMinAspect = 1.0 / 16.0;
constexpr double kSampleMaxAspect = 16.0;
constexpr int kSampleMaxKerning = 64;
const QColor kSampleGround(128, 128, 128);

struct SampleGlyph
{
    std::shared_ptr<const orvia::GlyphBitmap> bitmap;
    int32_t penX = 0;
};

// The sample's glyphs with their pen positions along one row; the row's
// width in *width.
std::vector<SampleGlyph> LayOutSample(const orvia::FontFace& face, const EFFPAR& effects, int32_t* width)
{
    CGlyphFontCache& cache = CGlyphFontCache::Instance();
    const double aspect = std::isfinite(effects.aspect)
        ? std::clamp(effects.aspect, kSampleMinAspect, kSampleMaxAspect)
        : 1.0;
    const int32_t kerning = std::clamp(effects.kerning, -kSampleMaxKerning, kSampleMaxKerning);
    std::vector<SampleGlyph> glyphs;
    double pen = 0.0;
    for (const char* c = CFontSample::kSampleText; *c; ++c) {
        const uint32_t glyph = face.GlyphForCodepoint(static_cast<char32_t>(*c));
        auto bitmap = cache.GetBitmap(face, glyph, CFontSample::kPixelsPerEm * kSampleFixedPoint);
        if (!bitmap)
            continue;
        glyphs.push_back({bitmap, static_cast<int32_t>(std::lround(pen))});
        pen += bitmap->advance * aspect + kerning;
    }
    *width = std::max(1, static_cast<int32_t>(std::lround(pen)));
    return glyphs;
}

QImage PictureImage(const CGlyphStyle::Picture& picture)
{
    // The picture's bytes are straight RGBA, rows top down.
    return QImage(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888)
        .copy();
}

} // namespace

CFontSample::CFontSample(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(kControlId));
    setMinimumHeight(kSampleHeight);
    Rebuild();
}

QSize CFontSample::sizeHint() const
{
    return {kSampleWidth, kSampleHeight};
}

void CFontSample::SetEffects(const EFFPAR& effects)
{
    m_effects = effects;
    Rebuild();
    update();
}

void CFontSample::Rebuild()
{
    m_picture = QImage();
    const std::shared_ptr<orvia::FontFace> face =
        CGlyphFontCache::Instance().GetFont(orvia::FontRequest{orvia::kDefaultFontFamily});
    if (!face || face->UnitsPerEm() <= 0)
        return;
    int32_t rowWidth = 0;
    const std::vector<SampleGlyph> glyphs = LayOutSample(*face, m_effects, &rowWidth);
    const int32_t ascender = face->Ascender() * kPixelsPerEm / face->UnitsPerEm();
    const int32_t descender = std::abs(face->Descender()) * kPixelsPerEm / face->UnitsPerEm();
    // One ramp over the whole row, as a text window spreads it over a row.
    const orvia::engine2d::Rect32 row{0, 0, rowWidth, ascender + descender};
    const CGlyphStyle style = CGlyphStyle::From(m_effects);

    struct Placed
    {
        QImage image;
        QPoint at;
    };
    std::vector<Placed> placed;
    QRect bounds;
    for (const SampleGlyph& glyph : glyphs) {
        const CGlyphStyle::RampFrame frame = CGlyphStyle::RowRampFrame(row, glyph.penX, ascender);
        const CGlyphStyle::Picture picture = style.Render(*glyph.bitmap, &frame);
        if (picture.width <= 0 || picture.height <= 0)
            continue;
        const QPoint at(glyph.penX + picture.left, ascender - picture.top);
        placed.push_back({PictureImage(picture), at});
        bounds |= QRect(at, QSize(picture.width, picture.height));
    }
    if (bounds.isEmpty())
        return;
    m_picture = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    for (const Placed& p : placed)
        painter.drawImage(p.at - bounds.topLeft(), p.image);
}

void CFontSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kSampleGround);
    if (m_picture.isNull())
        return;
    // Centred; a sample wider than the control is scaled down to fit.
    const QRect room = rect().adjusted(kSampleMargin, kSampleMargin, -kSampleMargin, -kSampleMargin);
    QSize size = m_picture.size();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(room.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}
