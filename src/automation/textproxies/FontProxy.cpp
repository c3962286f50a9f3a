#include "automation/textproxies/FontProxy.h"

#include "automation/ports/ElementCanvas.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/InstalledFonts.h"
#include "automation/textproxies/FontEdgeProxy.h"
#include "core/strings/StringConversions.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvia::automation {

namespace {

// The face of the default text style.
constexpr const char* kDefaultFace = "Arial";
constexpr int32_t kDefaultHeight = 50;
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint32_t kDefaultFaceColor = 0xFFFFFF;
// The colour part of a face colour (its top byte is the alpha).
constexpr uint32_t kRgbMask = 0xFFFFFF;

// A variant's style (UTF-8) against the object's style name (ANSI page).
bool SameStyleName(const std::string& variantStyle, const std::string& style)
{
    return QString::fromStdString(variantStyle).compare(AnsiToWide(style), Qt::CaseInsensitive) == 0;
}

// The width in pixels of the space character of the font, as the screen
// draws it: a negative height is the em size, a positive one the cell
// height (ascender and descender); false without a size or a font.
bool MeasureFontSpaceWidth(const std::string& faceName, const LogFontA& font, int32_t* width)
{
    FontRequest request;
    request.family = AnsiToWide(faceName).toStdString();
    request.weight = font.lfWeight;
    request.italic = font.lfItalic != 0;
    // A face that is not installed is drawn in the default family, as a new
    // screen font would be.
    std::shared_ptr<FontFace> face = orvia::ServiceOrDefault<CGlyphFontCache>().GetFont(request);
    if (!face || font.lfHeight == 0 || face->UnitsPerEm() <= 0)
        return false;
    const double units = face->UnitsPerEm();
    const double cell = face->Ascender() + face->Descender();
    double em = font.lfHeight < 0 ? -static_cast<double>(font.lfHeight) : 0.0;
    if (font.lfHeight > 0) {
        if (cell <= 0.0)
            return false;
        em = font.lfHeight * units / cell;
    }
    const double advance = face->GlyphAdvance(face->GlyphForCodepoint(U' '));
    *width = static_cast<int32_t>(std::lround(advance * em / units));
    return true;
}

} // namespace

CFontProxy::CFontProxy(std::shared_ptr<CFontRecords> records) : m_records(std::move(records))
{
    // The style name of the installed variant the font is.
    m_records->TryReach([&](LogFontA& font, EFFPAR&, auto*) { LookUpFace(FaceName(font), font); });
}

CFontProxy::~CFontProxy() = default;

std::shared_ptr<CFontRecords> CFontProxy::RecordsOf(CDispatchObject* object)
{
    auto* font = dynamic_cast<CFontProxy*>(object);
    return font ? font->m_records : nullptr;
}

std::string CFontProxy::FaceName(const LogFontA& font)
{
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof(font.lfFaceName)));
}

void CFontProxy::StoreFaceName(LogFontA& font, const std::string& name)
{
    const size_t length = std::min(name.size(), sizeof(font.lfFaceName) - 1);
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::memcpy(font.lfFaceName, name.data(), length);
}

bool CFontProxy::LookUpFace(const std::string& face, LogFontA& font)
{
    bool found = false;
    // Font families are named in UTF-8; the face field holds the ANSI page.
    const std::string family = AnsiToWide(face).toUtf8().toStdString();
    for (const InstalledFaceStyle& candidate : CInstalledFonts::FaceStyles(family)) {
        if ((m_lookupFlags & kLookUpSameCharSet) && candidate.charSet != font.lfCharSet)
            continue; // the face in another character set
        found = true;
        const bool takeCharSet = (m_lookupFlags & kLookUpTakeCharSet) != 0;
        if (m_styleMatch) {
            if (SameStyleName(candidate.style, m_style)) {
                font.lfWeight = candidate.weight;
                font.lfItalic = candidate.italic ? 1 : 0;
                if (takeCharSet)
                    font.lfCharSet = candidate.charSet;
                break;
            }
        } else if (candidate.weight == font.lfWeight && candidate.italic == (font.lfItalic != 0)) {
            m_style = WideToAnsi(QString::fromStdString(candidate.style));
            if (takeCharSet)
                font.lfCharSet = candidate.charSet;
        }
    }
    return found;
}

#define ORVIA_FONT_MEMBER(name) "CFontProxy::" name, EntryLine("CFontProxy::" name, this)

QString CFontProxy::GetName()
{
    return WithRecords("CFontProxy::GetName",
                       [](LogFontA& font, EFFPAR&) { return AnsiToWide(FaceName(font)); });
}

void CFontProxy::SetName(const QString& name)
{
    RunMember(this, "CFontProxy::SetName", EntryLine("CFontProxy::SetName", this, QStringLiteral(",\"%1\"").arg(name)),
              [&] {
                  const std::string face = WideToAnsi(name);
                  m_records->Reach([&](LogFontA& font, EFFPAR&, auto*) {
                      if (face == FaceName(font) || !LookUpFace(face, font))
                          return; // the same face, or one not installed
                      StoreFaceName(font, face);
                  });
              });
}

void CFontProxy::SetHeight(int32_t height)
{
    WithRecords("CFontProxy::SetHeight", [&](LogFontA& font, EFFPAR&) { font.lfHeight = height; });
}

int32_t CFontProxy::EdgeCount()
{
    return WithRecords("CFontProxy::EdgeCount", [](LogFontA&, EFFPAR& effects) { return effects.edgeCount; });
}

void CFontProxy::SetEdgeCount(int32_t count)
{
    WithRecords("CFontProxy::SetEdgeCount", [&](LogFontA&, EFFPAR& effects) {
        // Compared without sign: negative counts are out of range too.
        if (static_cast<uint32_t>(count) <= static_cast<uint32_t>(kMaxEdgeCount))
            effects.edgeCount = count;
    });
}

CDispatchObject* CFontProxy::Edge(int32_t index)
{
    return WithRecords("CFontProxy::Edge", [&](LogFontA&, EFFPAR& effects) -> CDispatchObject* {
        if (index < 0 || index >= effects.edgeCount || index >= kEdgeSlots)
            return nullptr;
        return new CFontEdgeProxy(m_records, index);
    });
}

void CFontProxy::SetStyle(const QString& style)
{
    RunMember(this, "CFontProxy::SetStyle",
              EntryLine("CFontProxy::SetStyle", this, QStringLiteral(",\"%1\"").arg(style)), [&] {
                  m_records->Reach([&](LogFontA& font, EFFPAR&, auto*) {
                      m_style = WideToAnsi(style);
                      m_styleMatch = true;
                      LookUpFace(FaceName(font), font);
                      m_styleMatch = false;
                  });
              });
}

QString CFontProxy::GetStyle()
{
    return WithRecords("CFontProxy::GetStyle", [this](LogFontA&, EFFPAR&) { return AnsiToWide(m_style); });
}

void CFontProxy::SetBold(bool bold)
{
    WithRecords("CFontProxy::SetBold",
                [&](LogFontA& font, EFFPAR&) { font.lfWeight = bold ? kBoldWeight : kNormalWeight; });
}

void CFontProxy::SetColor(int32_t color)
{
    WithRecords("CFontProxy::SetColor", [&](LogFontA&, EFFPAR& effects) {
        effects.faceColor = static_cast<uint32_t>(color);
        effects.faceHasRamp = 0;
        effects.faceHasTexture = 0;
    });
}

int32_t CFontProxy::GetColorIndex()
{
    // The face colour's place in the main frame's font bar (its colour
    // list), the position SetColorIndex takes.
    return WithRecords("CFontProxy::GetColorIndex", [](LogFontA&, EFFPAR& effects) {
        const IRootObjectHost* host = Service<IRootObjectHost>();
        return host ? host->FindFaceSwatchColor(effects.faceColor & kRgbMask) : -1;
    });
}

void CFontProxy::SetColorIndex(int32_t index)
{
    WithRecords("CFontProxy::SetColorIndex",
                [&](LogFontA&, EFFPAR& effects) { EFFPAR::SetToPaletteEntry(&effects, index - 1); });
}

void CFontProxy::SetTexturePath(const QString& path)
{
    WithRecords("CFontProxy::SetTexturePath", [&](LogFontA&, EFFPAR& effects) {
        const std::string text = WideToAnsi(path);
        const size_t length = std::min(text.size(), sizeof(effects.faceTexture) - 1);
        std::memset(effects.faceTexture, 0, sizeof(effects.faceTexture));
        std::memcpy(effects.faceTexture, text.data(), length);
        effects.faceHasTexture = text.empty() ? 0 : 1;
        effects.faceHasRamp = 0;
    });
}

int32_t CFontProxy::DefaultSpaceWidth()
{
    WithRecords("CFontProxy::DefaultSpaceWidth", [](LogFontA& font, EFFPAR& effects) {
        int32_t width = 0;
        if (MeasureFontSpaceWidth(FaceName(font), font, &width))
            effects.spaceWidth = width;
    });
    // The width as SpaceWidth reports it, with its own entry line.
    return WithRecords("CFontProxy::GetSpaceWidth", [](LogFontA&, EFFPAR& effects) { return effects.spaceWidth; });
}

void CFontProxy::Update()
{
    WithRecords("CFontProxy::Update", [](LogFontA& font, EFFPAR& effects) {
        effects.updateFlag = 1;
        if (IElementCanvas* canvas = Service<IElementCanvas>())
            canvas->ApplyCurrentFont(font, effects);
        effects.updateFlag = 0;
    });
}

bool CFontProxy::IsSame(CDispatchObject* other)
{
    return RunMember(this, ORVIA_FONT_MEMBER("IsSame"), [&] {
        std::shared_ptr<CFontRecords> theirs = RecordsOf(other);
        if (!theirs)
            return false;
        LogFontA otherFont;
        EFFPAR otherEffects;
        theirs->Reach([&](LogFontA& font, EFFPAR& effects, auto*) {
            otherFont = font;
            otherEffects = effects;
        });
        bool same = false;
        m_records->Reach([&](LogFontA& font, EFFPAR& effects, auto*) {
            same = effects == otherEffects && std::memcmp(&font, &otherFont, sizeof(LogFontA)) == 0;
        });
        return same;
    });
}

void CFontProxy::ResetToDefault()
{
    WithRecords("CFontProxy::ResetToDefault", [](LogFontA& font, EFFPAR& effects) {
        font = LogFontA{};
        StoreFaceName(font, kDefaultFace);
        font.lfHeight = kDefaultHeight;
        font.lfWeight = kNormalWeight;
        font.lfCharSet = kDefaultCharSet;
        effects = EFFPAR();
        effects.faceColor = kDefaultFaceColor;
    });
}

#undef ORVIA_FONT_MEMBER

} // namespace orvia::automation
