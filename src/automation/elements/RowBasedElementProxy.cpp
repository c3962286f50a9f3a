#include "automation/elements/RowBasedElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/CharacterProxy.h"
#include "automation/elements/BackgroundProxy.h"
#include "automation/elements/DBLinkProxy.h"
#include "automation/elements/ElementContents.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/NextTemplate.h"
#include "automation/elements/RowBasedOrviaProperties.h"
#include "automation/nodeproxy/2DWindowNodeProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/TemplateTextProxy.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <cmath>

namespace orvia::automation {

namespace {

// Window units times the window's scale, rounded up to the next pixel.
int32_t FieldPixels(int32_t units, double scale)
{
    return static_cast<int32_t>(std::ceil(static_cast<double>(units) * scale));
}

// A rectangle of window units in the pixels of the box the window was last
// drawn in (the canvas view's or, on air, the output's), moved by that
// box's place: the scales and the offset of one and the same draw, as the
// characters' cells take them.
void UnitsToPixels(const CWindow2D& window, const engine2d::Rect32& units, int32_t out[4])
{
    const auto scales = CCharacterProxy::DisplayScales(window);
    const auto& origin = window.GetCanvasRect();
    out[0] = origin.left + FieldPixels(units.left, scales[0]);
    out[1] = origin.top + FieldPixels(units.top, scales[1]);
    out[2] = origin.left + FieldPixels(units.right, scales[0]);
    out[3] = origin.top + FieldPixels(units.bottom, scales[1]);
}

bool IsEmptyFieldRect(const int32_t r[4])
{
    return r[0] >= r[2] || r[1] >= r[3];
}

// The smallest rectangle holding both; `b` alone when that is empty.
void JoinFieldRects(const int32_t a[4], const int32_t b[4], int32_t out[4])
{
    if (IsEmptyFieldRect(a)) {
        std::copy(b, b + 4, out);
        return;
    }
    if (IsEmptyFieldRect(b)) {
        std::copy(a, a + 4, out);
        return;
    }
    out[0] = std::min(a[0], b[0]);
    out[1] = std::min(a[1], b[1]);
    out[2] = std::max(a[2], b[2]);
    out[3] = std::max(a[3], b[3]);
}

} // namespace

#define ORVIA_ROWBASED_MEMBER(name) "CRowBasedElementProxy::" name, EntryLine("CRowBasedElementProxy::" name, this)
// Members that stand in for the element's own log as the element's.
#define ORVIA_ROWBASED_AS_ELEMENT(name) "CElementProxy::" name, EntryLine("CElementProxy::" name, this)

CRowBasedElementProxy::CRowBasedElementProxy(CWindow2D* window, CLegacyRowBased* region, CNode* node)
    : CEmbeddableElementProxy(window, node), m_region(region)
{
    m_kind = elementkind::kTemplate;
}

bool CRowBasedElementProxy::ReachField(const std::function<void(CWindow2D&, CLegacyRowBased&)>& body) const
{
    bool found = false;
    bool gone = false;
    ReachElement([&](CPrimitive* primitive, CNode*) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window || !m_region)
            return;
        // The field counts only while the window still lists it.
        if (window->LegacyWindow().DisplayData().ElementList().RegionOf(m_region) < 1) {
            gone = true;
            return;
        }
        found = true;
        body(*window, *m_region);
    });
    if (gone)
        CElementTarget::ThrowGone();
    return found;
}

CMyElementObj* CRowBasedElementProxy::GetEmbeddedElement(CWindow2D& window) const
{
    if (!m_region || window.LegacyWindow().DisplayData().ElementList().RegionOf(m_region) < 1)
        return nullptr;
    return m_region->Element();
}

void CRowBasedElementProxy::TemplatePixels(CWindow2D& window, CLegacyRowBased& field, int32_t out[4])
{
    const CLegacy2DElement* element = field.Element();
    const engine2d::Rect32 units = element ? element->GetRect() : engine2d::Rect32{0, 0, 0, 0};
    UnitsToPixels(window, units, out);
}

// ---- members of its own -------------------------------------------------------

CDispatchObject* CRowBasedElementProxy::OrviaProperties()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("OrviaProperties"), [this]() -> CDispatchObject* {
        CDispatchObject* properties = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            properties = new CRowBasedOrviaProperties(&window, &field);
        });
        return properties;
    });
}

CDispatchObject* CRowBasedElementProxy::TemplateRect()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("TemplateRect"), [this]() -> CDispatchObject* {
        CDispatchObject* rect = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            int32_t pixels[4];
            TemplatePixels(window, field, pixels);
            rect = ClipToRect(pixels);
        });
        return rect;
    });
}

bool CRowBasedElementProxy::GetUseTemplateRect()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("GetUseTemplateRect"), [this] {
        bool use = false;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) {
            use = field.HasOption(tagTemplate0::kOptionUseTemplateRect);
        });
        return use;
    });
}

void CRowBasedElementProxy::SetUseTemplateRect(bool use)
{
    RunMember(this, ORVIA_ROWBASED_MEMBER("SetUseTemplateRect"), [&] {
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { field.SetOption(tagTemplate0::kOptionUseTemplateRect, use); });
    });
}

CDispatchObject* CRowBasedElementProxy::Background()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("Background"),
                     [this]() -> CDispatchObject* { return new CBackgroundProxy(this); });
}

CDispatchObject* CRowBasedElementProxy::DBLink()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("DBLink"), [this]() -> CDispatchObject* {
        CDispatchObject* link = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) { link = new CDBLinkProxy(&window, &field); });
        return link;
    });
}

int32_t CRowBasedElementProxy::GetWidth()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("GetWidth"), [this] {
        int32_t width = 0;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            const CLegacy2DElement* element = field.Element();
            const int32_t units = element ? element->Width() : 0;
            width = static_cast<int32_t>(std::lround(static_cast<double>(units) * window.GetViewScales()[0]));
        });
        return width;
    });
}

void CRowBasedElementProxy::SetWidth(int32_t width)
{
    RunMember(this, "CRowBasedElementProxy::SetWidth",
              EntryLine("CRowBasedElementProxy::SetWidth", this, QString::asprintf(",%d", width)), [&] {
                  if (width < 0)
                      return;
                  ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
                      CLegacy2DElement* element = field.Element();
                      if (!element)
                          return;
                      const float scale = window.GetViewScales()[0];
                      const int32_t units =
                          scale > 0.0f ? static_cast<int32_t>(std::lround(static_cast<double>(width) / scale)) : width;
                      field.ResizeWindow(units, element->Height());
                  });
              });
}

int32_t CRowBasedElementProxy::TextWidth()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("TextWidth"), [this] {
        int32_t width = 0;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            CLegacyRow* row = field.GetRow(0);
            if (!row)
                return;
            float measured = row->TextWidth();
            if (measured < 1.0f)
                measured = row->RowAdjust(&window.LegacyWindow().DisplayData());
            width = static_cast<int32_t>(measured);
        });
        return width;
    });
}

void CRowBasedElementProxy::SetActive()
{
    RunMember(this, ORVIA_ROWBASED_MEMBER("SetActive"), [this] {
        IElementCanvas* canvas = Canvas();
        if (!canvas || !canvas->HasActiveView())
            return;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            // The field becomes the window's current field with the caret
            // in it, and the window the canvas's edited text window.
            window.LegacyWindow().DLObject().SetNextLegacyFld(&field);
            field.SetCaret(field.CaretRow(), field.CaretEntry());
            canvas->ActivateTextWindow(&window);
        });
    });
}

CDispatchObject* CRowBasedElementProxy::NextTemplate()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("NextTemplate"), [this]() -> CDispatchObject* {
        IElementCanvas* canvas = Canvas();
        if (!canvas || !canvas->HasActiveView())
            return nullptr;
        SetActive();
        CDispatchObject* next = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            // The scene's template after this field: the window's next
            // field, or another window's or a 3D template.
            CNode* node = window.GetOwnerNode();
            if (CSceneGraph* scene = node ? node->GetScene() : nullptr) {
                const int32_t region = window.LegacyWindow().DisplayData().ElementList().RegionOf(&field);
                next = NextTemplateProxy(*scene, &window, region);
                return;
            }
            // A window of no scene: its field after this one (the first after the last).
            if (CLegacyRowBased* following = window.LegacyWindow().NextLegacyFld())
                next = new CRowBasedElementProxy(&window, following);
        });
        return next;
    });
}

CDispatchObject* CRowBasedElementProxy::TextWindow()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("TextWindow"), [this] { return WindowNodeProxy(); });
}

void CRowBasedElementProxy::DisplayCaret()
{
    RunMember(this, ORVIA_ROWBASED_MEMBER("DisplayCaret"), [this] {
        ReachField([&](CWindow2D& window, CLegacyRowBased&) { window.LegacyWindow().DisplayCaret(); });
    });
}

int32_t CRowBasedElementProxy::GetHeight()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("GetHeight"), [this] {
        int32_t height = 0;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) {
            if (const CLegacy2DElement* element = field.Element())
                height = element->Height();
        });
        return height;
    });
}

void CRowBasedElementProxy::SetHeight(int32_t height)
{
    RunMember(this, "CRowBasedElementProxy::SetHeight",
              EntryLine("CRowBasedElementProxy::SetHeight", this, QString::asprintf(",%d", height)), [&] {
                  if (height < 0)
                      return;
                  ReachField([&](CWindow2D&, CLegacyRowBased& field) {
                      if (const CLegacy2DElement* element = field.Element())
                          field.ResizeWindow(element->Width(), height);
                  });
              });
}

int32_t CRowBasedElementProxy::GetRegion()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("GetRegion"), [this] {
        int32_t region = -1;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            region = window.LegacyWindow().DisplayData().ElementList().RegionOf(&field);
        });
        return region;
    });
}

bool CRowBasedElementProxy::IsEmpty()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("IsEmpty"), [this] {
        bool empty = false;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { empty = field.GetUnicodeText(true, 13).isEmpty(); });
        return empty;
    });
}

bool CRowBasedElementProxy::CopyContents(const Variant& source)
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("CopyContents"), [&] {
        // A field takes only another field's text.
        QString text;
        bool found = false;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            found = ContentsOf(source, window.GetSceneGraph(), &field, false, &text);
        });
        if (!found)
            return false;
        bool copied = false;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            field.SetText(text);
            window.MarkContentChanged();
            copied = true;
        });
        return copied;
    });
}

CDispatchObject* CRowBasedElementProxy::NDCTemplateRect()
{
    return RunMember(this, ORVIA_ROWBASED_MEMBER("NDCTemplateRect"), [this]() -> CDispatchObject* {
        IElementCanvas* canvas = Canvas();
        int32_t viewport[4] = {0, 0, 0, 0};
        if (!canvas || !canvas->ClientRect(viewport))
            return nullptr;
        const float width = static_cast<float>(viewport[2] - viewport[0]);
        const float height = static_cast<float>(viewport[3] - viewport[1]);
        if (!(width > 0.0f) || !(height > 0.0f))
            return nullptr;
        CDispatchObject* rect = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            int32_t pixels[4];
            TemplatePixels(window, field, pixels);
            rect = new CFloatRectProxy(static_cast<float>(pixels[0]) / width, static_cast<float>(pixels[1]) / height,
                                       static_cast<float>(pixels[2]) / width, static_cast<float>(pixels[3]) / height);
        });
        return rect;
    });
}

// ---- the element's operations --------------------------------------------------

CDispatchObject* CRowBasedElementProxy::Rect()
{
    return RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("Rect"), [this]() -> CDispatchObject* {
        CDispatchObject* rect = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) {
            // The characters' rectangle, read without touching a selection
            // the operator made in the field.
            int32_t text[4];
            UnitsToPixels(window, field.BoundingBox(), text);
            if (IsEmptyFieldRect(text))
                std::fill(text, text + 4, 0);
            int32_t pixels[4];
            std::copy(text, text + 4, pixels);
            if (field.HasOption(tagTemplate0::kOptionUseTemplateRect)) {
                int32_t frame[4];
                TemplatePixels(window, field, frame);
                JoinFieldRects(text, frame, pixels);
            }
            rect = ClipToRect(pixels);
        });
        return rect;
    });
}

CDispatchObject* CRowBasedElementProxy::Text()
{
    return RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("Text"), [this]() -> CDispatchObject* {
        CDispatchObject* text = nullptr;
        ReachField([&](CWindow2D& window, CLegacyRowBased& field) { text = new CTemplateTextProxy(&window, &field); });
        return text;
    });
}

Variant CRowBasedElementProxy::GetName()
{
    return RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("GetName"), [this] {
        QString name;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { name = field.Name(); });
        return Variant::FromString(name);
    });
}

void CRowBasedElementProxy::SetName(const Variant& name)
{
    RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("SetName"), [&] {
        const QString text = name.String();
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { field.SetName(text); });
    });
}

CDispatchObject* CRowBasedElementProxy::GetNode()
{
    return RunMember(this, "CElementProxy::GetNode", EntryLine("CElementProxy::GetNode", this),
                     [this] { return WindowNodeProxy(); });
}

CDispatchObject* CRowBasedElementProxy::WindowNodeProxy() const
{
    // The text-window node object of the element's window; null without one.
    CDispatchObject* proxy = nullptr;
    Target().Reach([&] { proxy = MakeTextWindowNodeProxy(Target().Primitive()); });
    return proxy;
}

QString CRowBasedElementProxy::GetUniqueID()
{
    return RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("GetUniqueID"), [this] {
        QString id;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { id = QString::fromStdString(field.PropertyGUID(true)); });
        return id;
    });
}

void CRowBasedElementProxy::Update()
{
    RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("Update"), [this] {
        ReachElement([&](CPrimitive*, CNode* node) {
            if (CSceneGraph* scene = node ? node->GetScene() : nullptr)
                scene->GenerateObjectTextures(CSceneGraph::kObjectTexturesAll | CSceneGraph::kObjectTexturesStale
                                                  | CSceneGraph::kObjectTexturesAnnounce,
                                              nullptr, 0);
        });
    });
    CElementProxy::Update();
}

bool CRowBasedElementProxy::GetVLUpdateEnable()
{
    return RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("GetVLUpdateEnable"), [this] {
        bool on = false;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { on = field.RemoteUpdate(); });
        return on;
    });
}

void CRowBasedElementProxy::SetVLUpdateEnable(bool enable)
{
    RunMember(this, "CElementProxy::SetVLUpdateEnable",
              EntryLine("CElementProxy::SetVLUpdateEnable", this, QString::asprintf(",enable=%u", enable ? 1u : 0u)),
              [&] { ReachField([&](CWindow2D&, CLegacyRowBased& field) { field.SetRemoteUpdate(enable); }); });
}

bool CRowBasedElementProxy::GetExternalUpdateEnable()
{
    return RunMember(this, ORVIA_ROWBASED_AS_ELEMENT("GetExternalUpdateEnable"), [this] {
        bool on = false;
        ReachField([&](CWindow2D&, CLegacyRowBased& field) { on = field.ExternalUpdate(); });
        return on;
    });
}

void CRowBasedElementProxy::SetExternalUpdateEnable(bool enable)
{
    RunMember(this, "CElementProxy::SetExternalUpdateEnable",
              EntryLine("CElementProxy::SetExternalUpdateEnable", this,
                        QString::asprintf(",enable=%u", enable ? 1u : 0u)),
              [&] { ReachField([&](CWindow2D&, CLegacyRowBased& field) { field.SetExternalUpdate(enable); }); });
    if (enable)
        SetVLUpdateEnable(true);
}

#undef ORVIA_ROWBASED_AS_ELEMENT
#undef ORVIA_ROWBASED_MEMBER

} // namespace orvia::automation
