#include "automation/elements/RowElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/elements/CharacterProxy.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/nodeproxy/2DWindowNodeProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/textproxies/FreeformTextProxy.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orvia::automation {

namespace {

// The arrow keys a relative move presses: up, down, left, right.
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyDown = 40;
// The distance GetCaretPos starts from: farther than any character.
constexpr int32_t kFarDistance = 10000;

CPelmar2dCGDLObject& DisplayList(CWindow2D& window)
{
    return window.LegacyWindow().DLObject();
}

// Window units times the window's scale, rounded up to the next pixel.
int32_t RowPixels(int32_t units, float scale)
{
    return static_cast<int32_t>(std::ceil(static_cast<double>(units) * static_cast<double>(scale)));
}

void WriteLong(Variant* out, int32_t value)
{
    if (!out)
        return;
    Variant* target = out->IsByRef() && out->ByRef() ? out->ByRef() : out;
    *target = Variant::FromI4(value);
}

// Presses an arrow key `count` times on the active row: a negative count
// presses the opposite key.
void Shift(CPelmar2dCGDLObject& list, int32_t count, int32_t forward, int32_t backward)
{
    if (count != 0)
        list.RowShift(count > 0 ? forward : backward, std::abs(count));
}

} // namespace

#define ORVIA_ROW_MEMBER(name) "CRowElementProxy::" name, EntryLine("CRowElementProxy::" name, this)
#define ORVIA_ROW_AS_ELEMENT(name) "CElementProxy::" name, EntryLine("CElementProxy::" name, this)

CRowElementProxy::CRowElementProxy(CWindow2D* window, uint16_t rowKey, int32_t rowNumber, CNode* node)
    : CElementProxy(window, node), m_rowKey(rowKey), m_rowNumber(rowNumber)
{
    m_kind = elementkind::kRow;
}

bool CRowElementProxy::ReachRow(const std::function<void(CWindow2D&, CMyElementRow&)>& body) const
{
    bool found = false;
    bool gone = false;
    ReachElement([&](CPrimitive* primitive, CNode*) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window)
            return;
        CMyElementRow* row = DisplayList(*window).DisplayData().GetRow(m_rowKey);
        if (!row) {
            gone = true;
            return;
        }
        found = true;
        body(*window, *row);
    });
    if (gone)
        CElementTarget::ThrowGone();
    return found;
}

void CRowElementProxy::Activate(CWindow2D& window, CMyElementRow& row, bool home)
{
    CPelmar2dCGDLObject& list = DisplayList(window);
    if (list.CurrentRow() == row.Key())
        return;
    engine2d::CaretState& caret = list.Caret();
    caret.row = row.Key();
    caret.column = 0;
    caret.hasAnchor = false;
    caret.activeRegion = 0;
    if (home)
        list.HomeCursor();
}

CDispatchObject* CRowElementProxy::Properties(const QString& name)
{
    return RunMember(this, "CElementProxy::Properties",
                     EntryLine("CElementProxy::Properties", this, QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* set = nullptr;
                         ReachRow([&](CWindow2D& window, CMyElementRow&) {
                             set = PropertyOf(window, QualifyPropertyName(name), ptype::PluginExObject);
                         });
                         return set;
                     });
}

// ---- members of its own ---------------------------------------------------------

int32_t CRowElementProxy::GetJustify()
{
    return RunMember(this, ORVIA_ROW_MEMBER("GetJustify"), [this] {
        int32_t justify = 0;
        ReachRow([&](CWindow2D&, CMyElementRow& row) { justify = row.Justification(); });
        return justify;
    });
}

void CRowElementProxy::SetJustify(int32_t justify)
{
    RunMember(this, "CRowElementProxy::SetJustify",
              EntryLine("CRowElementProxy::SetJustify", this, QString::asprintf(",justify=%d", justify)), [&] {
                  ReachRow([&](CWindow2D& window, CMyElementRow& row) {
                      row.SetJustification(justify);
                      DisplayList(window).RowJustify(&row);
                  });
              });
}

bool CRowElementProxy::WriteCompositeGlyph(const Variant& data)
{
    return RunMember(this, "CRowElementProxy::WriteCompositeGlyph",
                     EntryLine("CRowElementProxy::WriteCompositeGlyph", this,
                               QStringLiteral(",compositeData=%1").arg(data.String())),
                     [] { return true; });
}

void CRowElementProxy::DeleteAll()
{
    RunMember(this, ORVIA_ROW_MEMBER("DeleteAll"), [this] {
        ReachRow([&](CWindow2D& window, CMyElementRow&) {
            // The active row's contents, as the editor's own delete of a row.
            CPelmar2dCGDLObject& list = DisplayList(window);
            if (list.SelectRow())
                list.DeleteAction(list.SelectedElements(), false);
        });
    });
}

bool CRowElementProxy::GetCaretPos(Variant* x, Variant* y, Variant* cursorIndex)
{
    return RunMember(this, ORVIA_ROW_MEMBER("GetCaretPos"), [&] {
        if (!x || !y)
            return false;
        bool read = false;
        ReachRow([&](CWindow2D& window, CMyElementRow& row) {
            CPelmar2dCGDLObject& list = DisplayList(window);
            const engine2d::Point32 caret = list._GetCaret();
            WriteLong(x, caret.x);
            WriteLong(y, caret.y);
            WriteLong(cursorIndex, -1);
            std::vector<CMyElementObj*> elements;
            const CMyDisplayData& data = list.DisplayData();
            data.ElementList().WithinRow(static_cast<int16_t>(row.Key()), elements);
            int32_t best = kFarDistance;
            int32_t index = 0;
            for (const CMyElementObj* element : elements) {
                if (element->Kind() != engine2d::kElementCharacter)
                    continue;
                const int32_t distance = std::abs(element->GetX(&data) - caret.x);
                if (distance < best) {
                    best = distance;
                    WriteLong(cursorIndex, index);
                }
                ++index;
            }
            read = true;
        });
        return read;
    });
}

void CRowElementProxy::HandleChar(int32_t charId, const Variant& unicodes)
{
    RunMember(this, "CRowElementProxy::HandleChar",
              EntryLine("CRowElementProxy::HandleChar", this,
                        QStringLiteral(",charID=%1,unicodes=%2").arg(charId).arg(unicodes.String())),
              [] {});
}

int32_t CRowElementProxy::GetSelectedRowColor()
{
    return RunMember(this, ORVIA_ROW_MEMBER("GetSelectedRowColor"), [this] {
        int32_t colour = 0;
        ReachRow([&](CWindow2D&, CMyElementRow& row) { colour = static_cast<int32_t>(row.SelectedRowColor()); });
        return colour;
    });
}

void CRowElementProxy::SetSelectedRowColor(int32_t colour)
{
    RunMember(this, ORVIA_ROW_MEMBER("SetSelectedRowColor"), [&] {
        ReachRow([&](CWindow2D&, CMyElementRow& row) { row.SetColors(row.RowColor(), static_cast<uint32_t>(colour)); });
    });
}

int32_t CRowElementProxy::GetRowColor()
{
    return RunMember(this, ORVIA_ROW_MEMBER("GetRowColor"), [this] {
        int32_t colour = 0;
        ReachRow([&](CWindow2D&, CMyElementRow& row) { colour = static_cast<int32_t>(row.RowColor()); });
        return colour;
    });
}

void CRowElementProxy::SetRowColor(int32_t colour)
{
    RunMember(this, ORVIA_ROW_MEMBER("SetRowColor"), [&] {
        ReachRow([&](CWindow2D&, CMyElementRow& row) {
            row.SetColors(static_cast<uint32_t>(colour), row.SelectedRowColor());
        });
    });
}

void CRowElementProxy::SetCaretPos(int32_t position)
{
    RunMember(this, "CRowElementProxy::SetCaretPos",
              EntryLine("CRowElementProxy::SetCaretPos", this, QString::asprintf(",caretPos=%d", position)), [&] {
                  ReachRow([&](CWindow2D& window, CMyElementRow& row) {
                      CPelmar2dCGDLObject& list = DisplayList(window);
                      if (position == -1) {
                          list.CursorLeftRight(0, true);
                          return;
                      }
                      // The row becomes active without the caret going home;
                      // the caret goes before that element of the row.
                      Activate(window, row, false);
                      const int32_t count = list.RowCount(static_cast<int16_t>(row.Key()));
                      list.Caret().column = std::clamp(position, 0, count);
                  });
              });
}

void CRowElementProxy::SetActive()
{
    RunMember(this, ORVIA_ROW_MEMBER("SetActive"),
              [this] { ReachRow([&](CWindow2D& window, CMyElementRow& row) { Activate(window, row, true); }); });
}

CDispatchObject* CRowElementProxy::Element(int32_t index)
{
    return RunMember(this, "CRowElementProxy::GetElement",
                     EntryLine("CRowElementProxy::GetElement", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* made = nullptr;
                         ReachRow([&](CWindow2D& window, CMyElementRow& row) {
                             std::vector<CMyElementObj*> elements;
                             const CMyDisplayData& data = DisplayList(window).DisplayData();
                             row.ElementsOnRow(elements, data.ElementList());
                             if (index < 0 || index >= static_cast<int32_t>(elements.size()))
                                 return;
                             CMyElementObj* element = elements[static_cast<std::size_t>(index)];
                             if (element->Kind() == engine2d::kElementCharacter) {
                                 made = CCharacterProxy::Create(static_cast<CMyCharObj*>(element), window);
                             } else if (element->Kind() == engine2d::kElementRowBased) {
                                 if (CLegacyRowBased* field = static_cast<CLegacy2DElement*>(element)->RowBased())
                                     made = new CRowBasedElementProxy(&window, field, window.GetOwnerNode());
                             } else if (CPrimitive* embedded = window.GetEmbeddedPrimitive(element)) {
                                 made = CreateElementProxy(-1, embedded, window.GetOwnerNode());
                             }
                         });
                         // What the row hands out came through the same node proxy.
                         if (auto* element = dynamic_cast<CElementProxy*>(made))
                             element->KeepNodeProxy(KeptNodeProxy());
                         return made;
                     });
}

int32_t CRowElementProxy::ElementCount()
{
    return RunMember(this, ORVIA_ROW_MEMBER("GetElementCount"), [this] {
        int32_t count = 0;
        ReachRow([&](CWindow2D& window, CMyElementRow& row) {
            std::vector<CMyElementObj*> elements;
            count = row.ElementsOnRow(elements, DisplayList(window).DisplayData().ElementList());
        });
        return count;
    });
}

CDispatchObject* CRowElementProxy::TextWindow()
{
    return RunMember(this, ORVIA_ROW_MEMBER("TextWindow"), [this] { return WindowNodeProxy(); });
}

// ---- the element's operations ---------------------------------------------------

CDispatchObject* CRowElementProxy::Rect()
{
    return RunMember(this, ORVIA_ROW_AS_ELEMENT("Rect"), [this]() -> CDispatchObject* {
        CDispatchObject* rect = nullptr;
        ReachRow([&](CWindow2D& window, CMyElementRow& row) {
            const auto scales = window.GetViewScales();
            const auto& origin = window.GetCanvasRect();
            const int32_t width = DisplayList(window).DisplayData().TextRect().Width();
            const int32_t pixels[4] = {origin.left, origin.top + RowPixels(row.Top(), scales[1]),
                                       origin.left + RowPixels(width, scales[0]),
                                       origin.top + RowPixels(row.GetBaseLineY(), scales[1])};
            rect = ClipToRect(pixels);
        });
        return rect;
    });
}

CDispatchObject* CRowElementProxy::Text()
{
    return RunMember(this, ORVIA_ROW_AS_ELEMENT("Text"), [this]() -> CDispatchObject* {
        CDispatchObject* text = nullptr;
        ReachRow([&](CWindow2D& window, CMyElementRow&) { text = new CFreeformTextProxy(&window, m_rowKey, m_rowNumber); });
        return text;
    });
}

CDispatchObject* CRowElementProxy::GetNode()
{
    return RunMember(this, "CElementProxy::GetNode", EntryLine("CElementProxy::GetNode", this),
                     [this] { return WindowNodeProxy(); });
}

CDispatchObject* CRowElementProxy::WindowNodeProxy() const
{
    // The text-window node object of the element's window; null without one.
    CDispatchObject* proxy = nullptr;
    Target().Reach([&] { proxy = MakeTextWindowNodeProxy(Target().Primitive()); });
    return proxy;
}

bool CRowElementProxy::Move(int32_t x, int32_t y, int32_t, bool relative)
{
    return RunMember(this, "CElementProxy::Move",
                     EntryLine("CElementProxy::Move", this,
                               QString::asprintf(",iXPos=%d,iYPos=%d,bRelative=%u", x, y, relative ? 1u : 0u)),
                     [&] {
                         bool moved = false;
                         ReachRow([&](CWindow2D& window, CMyElementRow& row) {
                             CPelmar2dCGDLObject& list = DisplayList(window);
                             if (relative) {
                                 // The row's own shifts: it becomes the active row first.
                                 Activate(window, row, false);
                                 Shift(list, y, kKeyDown, kKeyUp);
                                 Shift(list, x, kKeyRight, kKeyLeft);
                                 moved = true;
                                 return;
                             }
                             // Only the row's top moves, in the window's units.
                             const int32_t top = y - window.GetCanvasRect().top;
                             row.SetLayout(top, row.Height(), row.Ascent(), row.GetRowStartPos().x, row.TextWidth());
                             if (list.CurrentRow() == row.Key())
                                 list._SetCaret(list.CurrentElement(), {0, 0});
                         });
                         return moved;
                     });
}

#undef ORVIA_ROW_AS_ELEMENT
#undef ORVIA_ROW_MEMBER

} // namespace orvia::automation
