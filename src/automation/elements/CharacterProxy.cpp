#include "automation/elements/CharacterProxy.h"

#include "automation/AutomationMember.h"
#include "automation/CanvasContextBorrow.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/image/ImageProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/ports/ElementCanvas.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/window/Window2D.h"

#include <cmath>
#include <vector>

namespace orvia::automation {

namespace {

using CharacterP = CCharacterProxy;

// The gap between a glyph's bottom and the base line the descent leaves out.
constexpr double kCharacterDescentGap = 2.0;
// The view's plain invalidation.
constexpr uint32_t kCharacterRedraw = 1;

CDispatchMap MakeCharacterMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddReadOnly<CharacterP>(map, "Image", VT_DISPATCH, [](CharacterP& p) { return DispatchValue(p.Image()); });
    AddReadOnly<CharacterP>(map, "AsciiValue", VT_I4, [](CharacterP& p) { return Variant::FromI4(p.AsciiValue()); });
    AddReadOnly<CharacterP>(map, "Rect", VT_DISPATCH, [](CharacterP& p) { return DispatchValue(p.CharacterRect()); });
    AddReadOnly<CharacterP>(map, "Descent", VT_I4, [](CharacterP& p) { return Variant::FromI4(p.Descent()); });
    AddMethod<CharacterP>(map, "Scale", {VT_I4, VT_I4}, VT_BOOL, [](CharacterP& p, DispatchCall& c) {
        return Variant::FromBool(p.Scale(c.Long(0), c.Long(1)));
    });
    return map;
}

int32_t CharacterPixels(int32_t units, double scale)
{
    return static_cast<int32_t>(std::ceil(static_cast<double>(units) * scale));
}

} // namespace

#define ORVIA_CHARACTER_MEMBER(name) "CCharacterProxy::" name, EntryLine("CCharacterProxy::" name, this)

CCharacterProxy::CCharacterProxy(CMyCharObj* character, CWindow2D* window, CDispatchObject* glyph, int32_t code,
                                 const std::array<int32_t, 4>& rect, int32_t descent)
    : CElementProxy(window, nullptr), m_glyph(glyph), m_rect(rect), m_code(code), m_descent(descent),
      m_character(character)
{
    m_kind = elementkind::kCharacter2D;
}

CCharacterProxy::~CCharacterProxy()
{
    if (m_glyph)
        m_glyph->Release();
}

std::array<double, 2> CCharacterProxy::DisplayScales(const CWindow2D& window)
{
    const auto& drawn = window.GetCanvasRect();
    const auto& units = window.GetWindowRect();
    if (drawn.Width() > 0 && drawn.Height() > 0 && units.Width() > 0 && units.Height() > 0)
        return {static_cast<double>(drawn.Width()) / units.Width(), static_cast<double>(drawn.Height()) / units.Height()};
    const auto scales = window.GetViewScales();
    return {static_cast<double>(scales[0]), static_cast<double>(scales[1])};
}

int32_t RoundAwayFromZero(double value)
{
    return static_cast<int32_t>(std::lround(value));
}


std::array<int32_t, 4> CCharacterProxy::PixelRect(CMyCharObj& character, CWindow2D& window)
{
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    const auto scales = DisplayScales(window);
    const auto& origin = window.GetCanvasRect();
    const auto cell = character.GetRect(&data, true);
    return {origin.left + CharacterPixels(cell.left, scales[0]), origin.top + CharacterPixels(cell.top, scales[1]),
            origin.left + CharacterPixels(cell.right, scales[0]), origin.top + CharacterPixels(cell.bottom, scales[1])};
}

int32_t CCharacterProxy::DescentBelow(int32_t bottom, double baseLine, const CWindow2D& window)
{
    const double line = baseLine * DisplayScales(window)[1] + window.GetCanvasRect().top;
    return static_cast<int32_t>(static_cast<double>(bottom) - line - kCharacterDescentGap);
}

int32_t CCharacterProxy::DescentBelowRow(int32_t bottom, uint16_t rowKey, CWindow2D& window)
{
    const CMyElementRow* row = window.LegacyWindow().DisplayData().GetRow(rowKey);
    return row ? DescentBelow(bottom, static_cast<double>(row->GetBaseLineY()), window) : 0;
}

CDispatchObject* CCharacterProxy::DrawGlyph(CMyCharObj& character, CWindow2D& window)
{
    CCanvasContextBorrow context;
    if (!context.HasView())
        return nullptr;
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    character.CacheChar(&data);
    if (!data.DrawCachedChar(character, pixels, width, height) || width <= 0 || height <= 0)
        return nullptr;
    return new CImageProxy(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, false);
}

CCharacterProxy* CCharacterProxy::Create(CMyCharObj* character, CWindow2D& window)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (!character || character->Kind() != engine2d::kElementCharacter || !canvas || !canvas->HasActiveView())
        return nullptr;
    const std::array<int32_t, 4> rect = PixelRect(*character, window);
    const int32_t descent = DescentBelowRow(rect[3], static_cast<uint16_t>(character->Line()), window);
    CDispatchObject* glyph = DrawGlyph(*character, window);
    if (!glyph)
        return nullptr;
    return new CCharacterProxy(character, &window, glyph, static_cast<int32_t>(character->Code()), rect, descent);
}

const CDispatchMap& CCharacterProxy::Map()
{
    static const CDispatchMap map = MakeCharacterMap();
    return map;
}

CWindow2D* CCharacterProxy::LiveWindow() const
{
    return dynamic_cast<CWindow2D*>(Target().Primitive());
}

bool CCharacterProxy::HoldsCharacter(CWindow2D& window) const
{
    if (!m_character)
        return false;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element.get() == m_character)
            return !element->IsDeleted();
    }
    return false;
}

CDispatchObject* CCharacterProxy::Image()
{
    return RunMember(this, ORVIA_CHARACTER_MEMBER("Image"), [this]() -> CDispatchObject* {
        if (m_glyph)
            m_glyph->AddRef();
        return m_glyph;
    });
}

int32_t CCharacterProxy::AsciiValue()
{
    return RunMember(this, ORVIA_CHARACTER_MEMBER("AsciiValue"), [this] { return m_code; });
}

CDispatchObject* CCharacterProxy::CharacterRect()
{
    return RunMember(this, ORVIA_CHARACTER_MEMBER("Rect"),
                     [this]() -> CDispatchObject* { return new CRectProxy(m_rect[0], m_rect[1], m_rect[2], m_rect[3]); });
}

int32_t CCharacterProxy::Descent()
{
    return RunMember(this, ORVIA_CHARACTER_MEMBER("Descent"), [this] { return m_descent; });
}

bool CCharacterProxy::Scale(int32_t horizontal, int32_t vertical)
{
    return RunMember(this, "CCharacterProxy::Scale",
                     EntryLine("CCharacterProxy::Scale", this,
                               QString::asprintf(",iHoriz=%d,iVert=%d", horizontal, vertical)),
                     [&] {
                         return WithCharacter([&](CWindow2D& window, CMyCharObj& character) {
                             character.Resize(horizontal, vertical, &window.LegacyWindow().DisplayData());
                         });
                     });
}

Variant CCharacterProxy::GetName()
{
    return RunMember(this, "CElementProxy::GetName", EntryLine("CElementProxy::GetName", this), [this] {
        const char32_t code = static_cast<char32_t>(AsciiValue());
        return Variant::FromString(QString::fromUcs4(&code, 1));
    });
}

bool CCharacterProxy::Move(int32_t x, int32_t y, int32_t, bool relative)
{
    return RunMember(this, "CElementProxy::Move",
                     EntryLine("CElementProxy::Move", this,
                               QString::asprintf(",iXPos=%d,iYPos=%d,bRelative=%u", x, y, relative ? 1u : 0u)),
                     [&] {
                         bool moved = false;
                         WithCharacter([&](CWindow2D& window, CMyCharObj& character) {
                             const auto scales = window.GetViewScales();
                             if (!(scales[0] > 0.0f) || !(scales[1] > 0.0f))
                                 return;
                             const int32_t dx = RoundAwayFromZero(x / static_cast<double>(scales[0]));
                             const int32_t dy = RoundAwayFromZero(y / static_cast<double>(scales[1]));
                             // Where the character shows: its origin and the offset given it.
                             const engine2d::Point32 offset =
                                 relative ? engine2d::Point32{dx, dy}
                                          : engine2d::Point32{dx - character.GetX(), dy - character.GetY()};
                             if (offset.x == 0 && offset.y == 0)
                                 return;
                             character.Move(offset, &window.LegacyWindow().DisplayData());
                             moved = true;
                         });
                         return moved;
                     });
}

bool CCharacterProxy::IsMasked()
{
    bool masked = false;
    WithCharacter([&](CWindow2D& window, CMyCharObj& character) {
        masked = character.IsMask(&window.LegacyWindow().DisplayData());
    });
    return masked;
}

bool CCharacterProxy::SetMaskOptions(bool maskObject, bool softMask, bool maskInside, bool alphaTrim)
{
    return RunMember(this, "CElementProxy::SetMaskOptions",
                     EntryLine("CElementProxy::SetMaskOptions", this,
                               QString::asprintf(",bMaskObject=%u,bSoftMask=%u,bMaskInside=%u,bAlphaTrimObject=%u",
                                                 maskObject ? 1u : 0u, softMask ? 1u : 0u, maskInside ? 1u : 0u,
                                                 alphaTrim ? 1u : 0u)),
                     [&] {
                         // Only the mask switch of the character itself applies.
                         const bool masked = IsMasked();
                         return WithCharacter([&](CWindow2D& window, CMyCharObj& character) {
                             if (masked == maskObject)
                                 return;
                             character.Mask(maskObject, &window.LegacyWindow().DisplayData());
                             RedrawCanvasView(&window, kCharacterRedraw);
                         });
                     });
}

bool CCharacterProxy::GetMaskOptions(Variant* maskObject, Variant*, Variant*, Variant*)
{
    return RunMember(this, "CElementProxy::GetMaskOptions", EntryLine("CElementProxy::GetMaskOptions", this), [&] {
        return WithCharacter([&](CWindow2D& window, CMyCharObj& character) {
            if (!maskObject)
                return;
            Variant* target = maskObject->IsByRef() ? maskObject->ByRef() : maskObject;
            if (target)
                *target = Variant::FromBool(character.IsMask(&window.LegacyWindow().DisplayData()));
        });
    });
}

} // namespace orvia::automation

#undef ORVIA_CHARACTER_MEMBER
