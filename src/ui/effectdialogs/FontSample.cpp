#include "ui/effectdialogs/FontSample.h"

#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/engine2d/glyphs/GlyphStyle.h"
#include "text/engine2d/glyphs/GlyphTextureSource.h"
#include "text/engine2d/glyphs/TextMeasurer.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphBitmap.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/KeyboardLayout.h"
#include "ui/ports/BitmapFontViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSampleFixedPoint = 64; // 26.6 pixel sizes
constexpr int kSampleWidth = 160;
constexpr int kSampleHeight = 48;
// Double-byte mode: the input's primary language, the code page of its
// double-byte fonts and the two characters drawn (double-byte codes).
struct SampleScript
{
    uint16_t language;
    const char* codePage;
    std::array<uint16_t, 2> letters;
};
constexpr uint16_t kSampleLanguageMask = 0x3FF;
constexpr std::array<SampleScript, 3> kSampleScripts = {{
    {0x04, "GBK", {0xA672, 0xC5E9}},       // Chinese
    {0x11, "SHIFT_JIS", {0x8E9A, 0x91CC}}, // Japanese
    {0x12, "CP949", {0xC7D1, 0xB1DB}},     // Korean
}};
// A face name of a double-byte font begins with "@" (its vertical form) or
// with a lead byte.
constexpr unsigned char kSampleVerticalFaceMark = '@';
constexpr unsigned char kSampleFirstLeadByte = 0x81;

const SampleScript* SampleScriptOf(uint32_t layout)
{
    const uint16_t language = static_cast<uint16_t>(layout & kSampleLanguageMask);
    for (const SampleScript& script : kSampleScripts)
        if (script.language == language)
            return &script;
    return nullptr;
}

// The character a double-byte code stands for in the code page; 0 when it
// stands for none.
char32_t SampleDoubleByteLetter(const char* codePage, uint16_t code)
{
    iconv_t convert = iconv_open("UTF-32LE", codePage);
    if (convert == reinterpret_cast<iconv_t>(-1))
        return 0;
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char wide[4] = {};
    char* in = bytes;
    size_t inLeft = sizeof bytes;
    char* out = reinterpret_cast<char*>(wide);
    size_t outLeft = sizeof wide;
    const size_t done = iconv(convert, &in, &inLeft, &out, &outLeft);
    iconv_close(convert);
    if (done == static_cast<size_t>(-1) || inLeft != 0 || outLeft != 0)
        return 0;
    return static_cast<char32_t>(wide[0]) | static_cast<char32_t>(wide[1]) << 8 |
           static_cast<char32_t>(wide[2]) << 16 | static_cast<char32_t>(wide[3]) << 24;
}

// The sample's letters: a capital and a small one.
constexpr char32_t kSampleCapital = U'A';
constexpr char32_t kSampleSmall = U'a';
constexpr char32_t kSampleUnderscore = U'_';
// The letter whose picture a bitmap font shows.
constexpr int32_t kSampleBitmapLetter = 'A';
// The marks: inset from the sides, the baseline mark this far above it.
constexpr int kSampleMarkInset = 5;
constexpr int kSampleBaselineMark = 2;
// The not-found slash: its width, its start and how far short of the
// corner it ends when the control is nearly square.
constexpr int kSampleSlashWidth = 3;
constexpr int kSampleSlashStart = 3;
constexpr int kSampleNearlySquare = 4;
constexpr int kSampleStatusTimeoutMs = 5000;
const QColor kSampleMarkColour(255, 0, 0);

// A glyph drawn in the sample's style, placed with its pen at `pen` on the baseline.
struct SampleLetter
{
    CGlyphStyle::Picture picture;
    float advance = 0.0f;
    bool IsEmpty() const { return picture.width <= 0 || picture.height <= 0; }
};

SampleLetter DrawSampleLetter(const orvia::FontFace& face, double emPixels, const CGlyphStyle& style, char32_t code)
{
    SampleLetter letter;
    const uint32_t glyph = face.GlyphForCodepoint(code);
    if (glyph == 0)
        return letter;
    auto bitmap = orvia::ServiceOrDefault<CGlyphFontCache>().GetBitmap(face, glyph,
                                                         static_cast<int32_t>(std::lround(emPixels * kSampleFixedPoint)));
    if (!bitmap)
        return letter;
    letter.picture = style.Render(*bitmap);
    letter.advance = static_cast<float>(bitmap->advance * style.XScale());
    return letter;
}

QImage SampleLetterImage(const CGlyphStyle::Picture& picture)
{
    // The picture's bytes are straight RGBA, rows top down.
    return QImage(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888)
        .copy();
}

bool IsMovieTextureName(const std::string& name)
{
    const QString lower = QString::fromStdString(name).toLower();
    return lower.endsWith(QStringLiteral(".mov")) || lower.endsWith(QStringLiteral(".avi"));
}

} // namespace

CFontSample::CFontSample(QWidget* parent)
    : QWidget(parent), m_measurer(std::make_unique<orvia::engine2d::TextMeasurer>())
{
    setObjectName(QString::number(kControlId));
    setMinimumHeight(kSampleHeight);
    orvia::engine2d::InitDefaultTextStyle(&m_font, &m_effects, 0);
    Rebuild();
}

CFontSample::~CFontSample() = default;

QSize CFontSample::sizeHint() const
{
    return {kSampleWidth, kSampleHeight};
}

void CFontSample::SetFontSample(const LOGFONTA& font, const EFFPAR& effects)
{
    m_font = font;
    m_effects = effects;
    Rebuild();
    update();
}

void CFontSample::SetEffects(const EFFPAR& effects)
{
    SetFontSample(m_font, effects);
}

QSize CFontSample::Area() const
{
    // Before a layout has placed it, the control has its hinted size.
    return testAttribute(Qt::WA_Resized) ? size() : sizeHint();
}

void CFontSample::resizeEvent(QResizeEvent*)
{
    Rebuild();
}

bool CFontSample::FontDiffers(const LOGFONTA& font, const EFFPAR& effects) const
{
    return FontStylesDifferent(font, effects, m_font, m_effects);
}

void CFontSample::SetLegacyFlag(bool on)
{
    if (m_legacy == on)
        return;
    m_legacy = on;
    Rebuild();
    update();
}

void CFontSample::mouseDoubleClickEvent(QMouseEvent* event)
{
    orvia::ui::IBitmapFontViewer* viewer = orvia::Service<orvia::ui::IBitmapFontViewer>();
    if (!m_effects.BitmapFont() || !viewer) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The viewer works on copies: a font set meanwhile does not change it.
    const LOGFONTA font = m_font;
    const EFFPAR effects = m_effects;
    viewer->ShowBitmapFont(font, effects, this);
}

void CFontSample::SetThumbnail(bool on)
{
    if (m_thumbnail == on)
        return;
    m_thumbnail = on;
    Rebuild();
    update();
}

void CFontSample::Rebuild()
{
    m_picture = QImage();
    m_pictureOrigin = QPoint();
    m_notFound = false;
    m_plan = FontSamplePlan{};
    setToolTip(QString());
    const QString faceName = orvia::engine2d::FaceNameOf(m_font);
    if (m_effects.BitmapFont()) {
        setToolTip(faceName);
        ShowBitmapFont();
        return;
    }
    m_bitmapImage = QImage();
    m_bitmapName.clear();
    if (m_legacy && orvia::IsVaranoxFont(m_font)) {
        setToolTip(faceName);
        return;
    }
    const QSize area = Area();
    if (area.isEmpty())
        return;

    LOGFONTA asked = m_font;
    asked.lfWidth = 0;
    asked.lfHeight = m_font.lfHeight > 0 ? FontSamplePlan::HeightOf(m_font) : -FontSamplePlan::HeightOf(m_font);
    const orvia::engine2d::TextMeasurer::FontMetrics& atH = m_measurer->Metrics(asked, m_effects);
    const double emAtH = atH.emPixels;
    const int32_t internalLeading = std::max(0, static_cast<int32_t>(std::lround(atH.ascent + atH.descent - emAtH)));
    ChooseLetters();
    m_plan = FontSamplePlan::Make(m_font, m_effects, area.height(), {internalLeading, atH.descent}, m_doubleByte,
                                  m_thumbnail);
    if (!m_plan.drawable)
        return;
    if (!faceName.isEmpty()) {
        const orvia::FontRequest request{faceName.toStdString(), m_font.lfWeight, m_font.lfItalic != 0};
        m_notFound = orvia::ServiceOrDefault<CGlyphFontCache>().FindFont(request) == nullptr;
    }
    setToolTip(m_notFound ? QString::fromLatin1(kNotFoundTip)
                          : QStringLiteral("%1 %2").arg(faceName).arg(m_font.lfHeight));

    const LOGFONTA drawn = m_plan.DrawnFont(m_font);
    const EFFPAR effects = ReadableTextures(m_plan.effects);
    const orvia::engine2d::TextMeasurer::FontMetrics& metrics = m_measurer->Metrics(drawn, effects);
    if (!metrics.face)
        return;
    const CGlyphStyle style = CGlyphStyle::From(effects, metrics.xScale);
    const SampleLetter capital = DrawSampleLetter(*metrics.face, metrics.emPixels, style, m_letters.first);
    const SampleLetter small = DrawSampleLetter(*metrics.face, metrics.emPixels, style, m_letters.second);
    if (capital.IsEmpty() || small.IsEmpty())
        return;

    // The pair centred across the area, on the baseline; lifted when a
    // letter would reach below the area.
    const int32_t smallPen = static_cast<int32_t>(std::lround(capital.advance));
    const int32_t left = std::min(capital.picture.left, smallPen + small.picture.left);
    const int32_t right =
        std::max(capital.picture.left + capital.picture.width, smallPen + small.picture.left + small.picture.width);
    const int32_t pen = (area.width() - (right - left)) / 2 - left;
    int32_t baseline = m_plan.baseline;
    const int32_t lowest = std::max(capital.picture.height - capital.picture.top, small.picture.height - small.picture.top);
    if (baseline + lowest > area.height())
        baseline = area.height() - lowest;

    QImage whole(area, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QRect inked;
    {
        QPainter painter(&whole);
        if (m_font.lfUnderline) {
            // The underscore stretched under both letters.
            const SampleLetter bar = DrawSampleLetter(*metrics.face, metrics.emPixels, style, kSampleUnderscore);
            if (!bar.IsEmpty()) {
                const QRect under(pen + left, baseline - bar.picture.top, right - left, bar.picture.height);
                painter.drawImage(under, SampleLetterImage(bar.picture));
                inked |= under;
            }
        }
        for (const auto& [letter, at] : {std::pair{&capital, pen}, std::pair{&small, pen + smallPen}}) {
            const QPoint corner(at + letter->picture.left, baseline - letter->picture.top);
            painter.drawImage(corner, SampleLetterImage(letter->picture));
            inked |= QRect(corner, QSize(letter->picture.width, letter->picture.height));
        }
    }
    inked &= QRect(QPoint(0, 0), area);
    if (inked.isEmpty())
        return;
    m_picture = whole.copy(inked);
    m_pictureOrigin = inked.topLeft();
}

void CFontSample::ChooseLetters()
{
    m_letters = {kSampleCapital, kSampleSmall};
    const SampleScript* script = SampleScriptOf(orvia::CurrentKeyboardLayout());
    const auto first = static_cast<unsigned char>(m_font.lfFaceName[0]);
    m_doubleByte = script && (first == kSampleVerticalFaceMark || first >= kSampleFirstLeadByte);
    if (m_doubleByte) {
        const char32_t capital = SampleDoubleByteLetter(script->codePage, script->letters[0]);
        const char32_t small = SampleDoubleByteLetter(script->codePage, script->letters[1]);
        if (capital != 0 && small != 0)
            m_letters = {capital, small};
        return;
    }
    // The keys of "A" and "a" on the layout the operator types with.
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    QString capital;
    QString small;
    if (frame && frame->CharToVirtualKey(kSampleCapital, &capital) && frame->CharToVirtualKey(kSampleSmall, &small) &&
        !capital.isEmpty() && !small.isEmpty())
        m_letters = {capital.toUcs4().value(0), small.toUcs4().value(0)};
}

EFFPAR CFontSample::ReadableTextures(const EFFPAR& effects)
{
    EFFPAR readable = effects;
    auto check = [this](size_t slot, const std::string& name) {
        // Movies are never read; a name is reported once, until it changes.
        if (IsMovieTextureName(name))
            return false;
        const bool readableName = orvia::ServiceOrDefault<CGlyphTextureSource>().Get(name) != nullptr;
        if (!readableName && m_textureNames[slot] != name)
            ReportMissingTexture(name);
        m_textureNames[slot] = name;
        return readableName;
    };
    if (effects.FaceTextureInUse() && !check(0, effects.FaceTextureName()))
        readable.faceHasTexture = 0;
    const int32_t count = std::clamp(effects.edgeCount, 0, kEdgeSlots);
    for (int32_t e = 0; e < count; ++e)
        if (effects.EdgeTextureInUse(e) && !check(static_cast<size_t>(1 + e), effects.EdgeTextureName(e)))
            readable.edgeHasTexture[e] = 0;
    return readable;
}

void CFontSample::ReportMissingTexture(const std::string& name)
{
    char text[96];
    std::snprintf(text, sizeof text, kMissingTexture, name.c_str());
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            main->statusBar()->showMessage(QString::fromLocal8Bit(text), kSampleStatusTimeoutMs);
            return;
        }
    }
}

void CFontSample::ShowBitmapFont()
{
    const char* file = m_effects.BitmapFont()->PathAndFile(kSampleBitmapLetter);
    const QString name = file ? QString::fromLocal8Bit(file) : QString();
    if (!m_bitmapImage.isNull() && name.compare(m_bitmapName, Qt::CaseInsensitive) == 0)
        return;
    m_bitmapName = name;
    m_bitmapImage = name.isEmpty() ? QImage() : QImage(name);
    if (m_bitmapImage.isNull())
        m_bitmapImage = QImage(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kBitmapFontStandIn)));
}

void CFontSample::paintEvent(QPaintEvent*)
{
    if (rect().isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_effects.BitmapFont()) {
        if (!m_bitmapImage.isNull()) {
            QSize shown = m_bitmapImage.size();
            if (shown.width() > width() || shown.height() > height())
                shown.scale(size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(QPoint(0, 0), shown), m_bitmapImage);
        }
        return;
    }
    if (m_picture.isNull())
        return;
    painter.drawImage(m_pictureOrigin, m_picture);
    painter.setPen(QPen(kSampleMarkColour, 1));
    for (int y : {m_plan.upperMarker, m_plan.baseline - kSampleBaselineMark})
        painter.drawLine(kSampleMarkInset, y, width() - kSampleMarkInset, y);
    if (m_notFound) {
        int corner = std::min(width(), height());
        if (std::abs(width() - height()) < kSampleNearlySquare)
            corner -= kSampleSlashStart;
        painter.setPen(QPen(kSampleMarkColour, kSampleSlashWidth));
        painter.drawLine(kSampleSlashStart, kSampleSlashStart, corner, corner);
    }
}
