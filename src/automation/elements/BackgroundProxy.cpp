#include "automation/elements/BackgroundProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveLockGuard.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

using BackgroundP = CBackgroundProxy;

constexpr uint16_t kBackgroundInvalidItem = 0xF200;
// The window's background kind of a solid or ramp object.
constexpr int32_t kWindowBackgroundObject = 2;
constexpr double kTransparencyScale = 1.0 / 255.0;

CDispatchMap MakeBackgroundMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddMethod<BackgroundP>(map, "SetColor", {VT_I4, VT_I4}, VT_BOOL, [](BackgroundP& p, DispatchCall& c) {
        return Variant::FromBool(p.SetColor(c.Long(0), c.Long(1)));
    });
    AddMethod<BackgroundP>(map, "SetPaletteEntry", {VT_I4, VT_I4}, VT_BOOL, [](BackgroundP& p, DispatchCall& c) {
        return Variant::FromBool(p.SetPaletteEntry(c.Long(0), c.Long(1)));
    });
    AddProperty<BackgroundP>(
        map, "FileName", VT_VARIANT, [](BackgroundP& p) { return p.GetFileName(); },
        [](BackgroundP& p, const Variant& v) { p.SetFileName(v); });
    AddProperty<BackgroundP>(
        map, "ApplyMode", VT_I4, [](BackgroundP& p) { return Variant::FromI4(p.GetApplyMode()); },
        [](BackgroundP& p, const Variant& v) { p.SetApplyMode(static_cast<int32_t>(v.Int64())); });
    return map;
}

// Only template and window elements, and text windows and clocks (render
// pass 16 alone), have a window background.
bool OwnerTakesBackground(int32_t kind, const CPrimitive* primitive)
{
    if (kind == elementkind::kTemplate || kind == elementkind::kWindow)
        return true;
    return primitive && primitive->GetRenderPassMask() == ptype::kMaskTextWindow;
}

} // namespace

CBackgroundProxy::CBackgroundProxy(CElementProxy* owner) : CElementProxy(nullptr, nullptr), m_owner(owner)
{
    if (m_owner) {
        m_owner->AddRef();
        CLogger::Instance().Log(1, "KOVA", "BackgroundProxy %p created with ElementProxy %p", static_cast<void*>(this),
                                static_cast<void*>(m_owner));
    } else {
        CLogger::Instance().Log(1, "KOVA", "BackgroundProxy %p created", static_cast<void*>(this));
    }
}

CBackgroundProxy::~CBackgroundProxy()
{
    CLogger::Instance().Log(1, "KOVA", "BackgroundProxy %p destroyed", static_cast<void*>(this));
    if (m_owner)
        m_owner->Release();
}

const CDispatchMap& CBackgroundProxy::Map()
{
    static const CDispatchMap map = MakeBackgroundMap();
    return map;
}

#define ORVIA_BACKGROUND_MEMBER(name) "CBackgroundProxy::" name, EntryLine("CBackgroundProxy::" name, this)

bool CBackgroundProxy::ApplyToOwner(std::unique_ptr<CBackground> background)
{
    bool applied = false;
    m_owner->ReachElement([&](CPrimitive* primitive, CNode*) {
        if (!OwnerTakesBackground(m_owner->GetType(), primitive))
            return;
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window)
            return;
        CPrimitiveLockGuard lock(*window);
        // The window owns the new background; the one it owned before goes.
        CPrimitive* previous = window->GetBackgroundPrimitive();
        CPrimitive* adopted = window->AdoptBackgroundObject(std::move(background));
        window->SetBackground(adopted, kWindowBackgroundObject);
        if (previous && previous != adopted)
            window->ReleaseBackgroundObject(previous);
        applied = true;
    });
    return applied;
}

bool CBackgroundProxy::Apply(std::unique_ptr<CBackground> background)
{
    IElementCanvas* canvas = Canvas();
    if (!background || !canvas || !canvas->HasActiveView())
        return false;
    const bool madeCurrent = canvas->MakeCurrent();
    const bool applied = m_owner ? ApplyToOwner(std::move(background)) : canvas->SetCanvasBackground(std::move(background));
    if (madeCurrent)
        canvas->ReleaseContext();
    return applied;
}

bool CBackgroundProxy::SetColor(int32_t color, int32_t transparency)
{
    return RunMember(this, "CBackgroundProxy::SetColor",
                     EntryLine("CBackgroundProxy::SetColor", this, QString::asprintf(",%d,%d", color, transparency)),
                     [&] {
                         const auto alpha = static_cast<float>(transparency * kTransparencyScale);
                         return Apply(std::make_unique<CBackground>(CBackground::kSolid,
                                                                    static_cast<uint32_t>(color), alpha));
                     });
}

bool CBackgroundProxy::SetPaletteEntry(int32_t palette, int32_t entry)
{
    return RunMember(this, "CBackgroundProxy::SetPaletteEntry",
                     EntryLine("CBackgroundProxy::SetPaletteEntry", this, QString::asprintf(",%d,%d", palette, entry)),
                     [&] {
                         if (palette < 1 || palette > kPaletteCount || entry < 1 || entry > kPaletteEntries)
                             ThrowMacroError(kBackgroundInvalidItem, QStringLiteral("Invalid palette entry specification"));
                         return Apply(CBackground::FromPreset(palette - 1, entry - 1));
                     });
}

void CBackgroundProxy::WithBackgroundImage(const std::function<void(CPrimitive*)>& body)
{
    if (m_owner && m_owner->GetType() == elementkind::kTemplate) {
        // A template field's background is its window's active template's.
        const bool reached = m_owner->ReachElement([&](CPrimitive* primitive, CNode*) {
            auto* window = dynamic_cast<CWindow2D*>(primitive);
            body(window ? window->GetActiveTemplateBkg() : nullptr);
        });
        if (!reached)
            body(nullptr);
        return;
    }
    IElementCanvas* canvas = Canvas();
    body(canvas ? canvas->CurrentBackgroundImage() : nullptr);
}

Variant CBackgroundProxy::GetFileName()
{
    return RunMember(this, ORVIA_BACKGROUND_MEMBER("GetFileName"), [this] {
        QString file;
        WithBackgroundImage([&](CPrimitive* primitive) {
            if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive))
                file = image->GetPath();
        });
        return Variant::FromString(file);
    });
}

void CBackgroundProxy::SetFileName(const Variant& file)
{
    RunMember(this, ORVIA_BACKGROUND_MEMBER("SetFileName"), [&] {
        const QString path = file.String();
        IElementCanvas* canvas = Canvas();
        if (!path.isEmpty() && canvas && canvas->HasActiveView())
            canvas->ImportBackgroundImage(path, GetApplyMode());
    });
}

int32_t CBackgroundProxy::GetApplyMode()
{
    return RunMember(this, ORVIA_BACKGROUND_MEMBER("GetApplyMode"), [this] { return RefreshApplyMode(); });
}

int32_t CBackgroundProxy::RefreshApplyMode()
{
    WithBackgroundImage([&](CPrimitive* primitive) {
        if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive))
            m_applyMode = image->GetFitMode();
    });
    return m_applyMode;
}

void CBackgroundProxy::SetApplyMode(int32_t mode)
{
    RunMember(this, ORVIA_BACKGROUND_MEMBER("SetApplyMode"), [&] {
        if (mode != kApplyCentred && mode != kApplySizeToFit)
            return;
        m_applyMode = mode;
        WithBackgroundImage([&](CPrimitive* primitive) {
            if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive))
                image->SetFitMode(mode);
        });
    });
}

CDispatchObject* CBackgroundProxy::Rect()
{
    return RunMember(this, ORVIA_BACKGROUND_MEMBER("Rect"), [this]() -> CDispatchObject* {
        IElementCanvas* canvas = Canvas();
        if (CSceneGraph::IsEditingSystemMode()) {
            int32_t width = 0;
            int32_t height = 0;
            if (!canvas || !canvas->CanvasSize(&width, &height))
                return nullptr;
            return new CRectProxy(0, 0, width, height); // the whole canvas, not clipped
        }
        int32_t client[4] = {0, 0, 0, 0};
        if (canvas)
            canvas->ClientRect(client);
        return ClipToRect(client);
    });
}

CDispatchObject* CBackgroundProxy::GetImage()
{
    return RunMember(this, ORVIA_BACKGROUND_MEMBER("GetImage"), [this]() -> CDispatchObject* {
        IImageObjects* images = ImageObjects();
        CDispatchObject* image = images ? images->NewImageObjectOfElement(*this) : nullptr;
        CLogger::Instance().Log(1, "KOVA", "CBackgroundProxy::GetImage(this:%p) returning image proxy %p",
                                static_cast<void*>(this), static_cast<void*>(image));
        return image;
    });
}

void CBackgroundProxy::SetImage(CDispatchObject* object)
{
    RunMember(this, ORVIA_BACKGROUND_MEMBER("SetImage"), [&] {
        // The image object's file becomes the canvas background, as FileName does.
        IImageObjects* images = ImageObjects();
        QString path;
        if (!object || !images || !images->FileOfImageObject(*object, &path) || path.isEmpty())
            return;
        IElementCanvas* canvas = Canvas();
        if (canvas && canvas->HasActiveView())
            canvas->ImportBackgroundImage(path, GetApplyMode());
    });
}

Variant CBackgroundProxy::GetName()
{
    return RunMember(this, ORVIA_BACKGROUND_MEMBER("GetName"),
                     [] { return Variant::FromString(QStringLiteral("BackgroundProxy")); });
}

void CBackgroundProxy::SetName(const Variant&)
{
    RunMember(this, ORVIA_BACKGROUND_MEMBER("SetName"), [] {});
}

CDispatchObject* CBackgroundProxy::Properties(const QString&)
{
    return RunMember(this, ORVIA_BACKGROUND_MEMBER("Properties"), []() -> CDispatchObject* { return nullptr; });
}

#undef ORVIA_BACKGROUND_MEMBER

} // namespace orvia::automation
