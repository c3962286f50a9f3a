#include "automation/textproxies/FreeformTextProxy.h"

#include "automation/AutomationMember.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/CharacterProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "core/strings/StringConversions.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/window/Window2D.h"

#include <cmath>
#include <vector>

namespace orvia::automation {

const CDispatchMap& CFreeformTextProxy::Map()
{
    static const CDispatchMap map(&CTextProxy::Map());
    return map;
}

CFreeformTextProxy::CFreeformTextProxy(CWindow2D* window, uint16_t rowKey, int32_t rowNumber)
    : m_target(window, nullptr), m_rowKey(rowKey), m_rowNumber(rowNumber)
{
}

CWindow2D* CFreeformTextProxy::Window() const
{
    return dynamic_cast<CWindow2D*>(m_target.Primitive());
}

CMyElementRow* CFreeformTextProxy::Row() const
{
    CWindow2D* window = Window();
    CMyElementRow* row = window ? window->LegacyWindow().DisplayData().GetRow(m_rowKey) : nullptr;
    if (!row)
        CElementTarget::ThrowGone();
    return row;
}

bool CFreeformTextProxy::GetClockText(QString* text) const
{
    CNode* node = m_target.Node();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene)
        return false;
    auto* clock = dynamic_cast<CClockTimer*>(Window());
    if (!clock)
        return false;
    // A scene drawn in fields shows a running timer's text while the scene stands.
    const bool shown = scene->IsRunning() || (scene->UsesFieldRendering() && clock->IsRunning());
    if (!shown)
        return false;
    clock->Lock();
    *text = clock->GetLastText();
    clock->Unlock();
    return true;
}

QString CFreeformTextProxy::RowText() const
{
    CMyElementRow* row = Row();
    QString text;
    if (!GetClockText(&text))
        text = AnsiToWide(row->get_text(Window()->LegacyWindow().DisplayData().ElementList()));
    return text;
}

QString CFreeformTextProxy::FetchText(bool trim)
{
    QString text;
    m_target.Reach([&] {
        text = ThroughAnsiPage(RowText());
        if (trim)
            text = text.trimmed();
    });
    return text;
}

void CFreeformTextProxy::ReplaceRowText(const QString& text, bool update)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (!canvas || !canvas->HasActiveView())
        return;
    m_target.Reach([&] {
        CMyElementRow* row = Row();
        CWindow2D* window = Window();
        const int32_t kind = window->GetKind();
        CPelmar2dCGDLObject& editing = window->LegacyWindow().DLObject();
        // Clocks and timers write their own rows; a template field being
        // edited would take the typing instead of the row.
        if (kind == CWindow2D::kClock || kind == CWindow2D::kTimerUp || kind == CWindow2D::kTimerDown ||
            editing.ActiveTemplate())
            return;
        const bool current = canvas->MakeCurrent();
        {
            CPelmar2dCGDLObject::UnrecordedScope unrecorded(editing);
            editing.AddText("", row); // the caret goes to the row
            editing.HomeCursor();
            editing.DeleteToEndOfRow();
            editing.AddWideText(text);
        }
        CNode* node = m_target.Node();
        CSceneGraph* scene = node->GetScene();
        ISceneDocument* document = scene ? scene->GetDocument() : nullptr;
        if (update && document && UiThread::IsUiThread())
            document->UpdateAllViews(0, nullptr);
        if (current)
            canvas->ReleaseContext();
        if (update)
            RedrawSceneOnAir(scene);
    });
}

void CFreeformTextProxy::StoreText(const QString& text, bool update)
{
    // The text has crossed the ANSI page already.
    ReplaceRowText(text, update);
}

void CFreeformTextProxy::SetUnicodeTextWithUpdate(const Variant& value)
{
    QString logged;
    value.ChangeTypeToString(&logged);
    RunMember(this, "CTextProxy::SetUnicodeTextWithUpdate",
              EntryLine("CTextProxy::SetUnicodeTextWithUpdate", this, QStringLiteral(",\"%1\"").arg(logged)), [&] {
                  QString text;
                  const HRESULT converted = value.ChangeTypeToString(&text);
                  if (Failed(converted))
                      throw CDispatchException(converted, QString());
                  ReplaceRowText(text, false);
              });
}

Variant CFreeformTextProxy::GetUnicodeText()
{
    return RunMember(this, "CFreeformTextProxy::GetUnicodeText", EntryLine("CFreeformTextProxy::GetUnicodeText", this),
                     [this] {
                         Variant result;
                         m_target.Reach([&] {
                             CMyElementRow* row = Row();
                             QString text;
                             if (!GetClockText(&text))
                                 text = row->get_wide_text(Window()->LegacyWindow().DisplayData().ElementList());
                             result = Variant::FromString(text.trimmed());
                         });
                         return result;
                     });
}

CMyElementObj* CFreeformTextProxy::RowElement(int32_t index) const
{
    CMyElementRow* row = Row();
    std::vector<CMyElementObj*> elements;
    row->ElementsOnRow(elements, Window()->LegacyWindow().DisplayData().ElementList());
    if (index < 0 || index >= static_cast<int32_t>(elements.size()))
        return nullptr;
    return elements[static_cast<std::size_t>(index)];
}

CDispatchObject* CFreeformTextProxy::GetCharsRect(int32_t index)
{
    return RunMember(this, "CTextProxy::GetCharsRect",
                     EntryLine("CTextProxy::GetCharsRect", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* rect = nullptr;
                         m_target.Reach([&] {
                             const CMyElementObj* element = RowElement(index);
                             if (!element)
                                 return;
                             CWindow2D& window = *Window();
                             // Display units scaled to the box the window was drawn in, from its origin.
                             const auto scales = CCharacterProxy::DisplayScales(window);
                             const auto& origin = window.GetCanvasRect();
                             const auto cell = element->GetRect(&window.LegacyWindow().DisplayData(), true);
                             const auto pixels = [&](int32_t units, int axis) {
                                 return static_cast<int32_t>(std::ceil(static_cast<double>(units) * scales[axis]));
                             };
                             rect = new CRectProxy(origin.left + pixels(cell.left, 0), origin.top + pixels(cell.top, 1),
                                                   origin.left + pixels(cell.right, 0),
                                                   origin.top + pixels(cell.bottom, 1));
                         });
                         return rect;
                     });
}

CDispatchObject* CFreeformTextProxy::GetFont()
{
    return RunMember(this, "CTextProxy::GetFont", EntryLine("CTextProxy::GetFont", this), [this]() -> CDispatchObject* {
        CDispatchObject* font = nullptr;
        m_target.Reach([&] {
            Row();
            CWindow2D* window = Window();
            CPelmar2dCGDLObject& editing = window->LegacyWindow().DLObject();
            editing.PickupColorFontProperties();
            CNode* node = m_target.Node();
            // The editing object's own pair, while the node still holds the window.
            auto records = CFontRecords::Refer(&editing.Caret().font, &editing.Caret().effects,
                                               node->GetLivenessToken(),
                                               [node, window] { return node->GetPrimitive() == window; });
            font = new CFontProxy(std::move(records));
        });
        return font;
    });
}

void CFreeformTextProxy::SetFont(CDispatchObject* object)
{
    RunMember(this, "CTextProxy::SetFont", EntryLine("CTextProxy::SetFont", this), [&] {
        std::shared_ptr<CFontRecords> records = CFontProxy::RecordsOf(object);
        if (!records || records->Is3D())
            return;
        LogFontA font{};
        EFFPAR effects;
        records->Reach([&](LogFontA& f, EFFPAR& e, auto*) {
            font = f;
            effects = e;
        });
        m_target.Reach([&] {
            CMyElementRow* row = Row();
            CMyDisplayData& data = Window()->LegacyWindow().DisplayData();
            row->ChangeFont(data, data.FontIdFor(font, effects));
        });
    });
}

CDispatchObject* CFreeformTextProxy::GetCharsFont(int32_t index)
{
    return RunMember(this, "CTextProxy::GetCharsFont",
                     EntryLine("CTextProxy::GetCharsFont", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* copy = nullptr;
                         m_target.Reach([&] {
                             const CMyElementObj* element = RowElement(index);
                             const CMyDisplayData& data = Window()->LegacyWindow().DisplayData();
                             LogFontA font{};
                             EFFPAR effects;
                             if (!element || element->Kind() != engine2d::kElementCharacter ||
                                 !data.GetFontEffect(element, &font, &effects))
                                 return;
                             copy = new CFontProxy(CFontRecords::Copy(font, effects));
                         });
                         return copy;
                     });
}

} // namespace orvia::automation

namespace orvia::automation {

namespace {

// The row whose base line a free-form character's descent is measured from.
constexpr uint16_t kFreeformBaseRowKey = 1;

} // namespace

CDispatchObject* CFreeformTextProxy::CharacterData(int32_t index)
{
    return RunMember(this, "CTextProxy::CharacterData",
                     EntryLine("CTextProxy::CharacterData", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* data = nullptr;
                         m_target.Reach([&] {
                             CMyElementRow* row = Row();
                             CWindow2D* window = Window();
                             std::vector<CMyElementObj*> elements;
                             row->ElementsOnRow(elements, window->LegacyWindow().DisplayData().ElementList());
                             if (index < 0 || index >= static_cast<int32_t>(elements.size()))
                                 return;
                             CMyElementObj* element = elements[static_cast<std::size_t>(index)];
                             if (!element || element->Kind() != engine2d::kElementCharacter)
                                 return;
                             auto* character = static_cast<CMyCharObj*>(element);
                             const auto rect = CCharacterProxy::PixelRect(*character, *window);
                             const int32_t descent =
                                 CCharacterProxy::DescentBelowRow(rect[3], kFreeformBaseRowKey, *window);
                             CDispatchObject* glyph = CCharacterProxy::DrawGlyph(*character, *window);
                             if (!glyph)
                                 return;
                             data = new CCharacterProxy(character, window, glyph, static_cast<int32_t>(character->Code()),
                                                        rect, descent);
                         });
                         return data;
                     });
}

} // namespace orvia::automation
