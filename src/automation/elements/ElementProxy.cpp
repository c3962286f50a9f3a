#include "automation/elements/ElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/ImageObjectPixels.h"
#include "automation/elements/MetadataProxy.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "automation/ports/ProxyClientContext.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/PrimHandler.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "text/window/Window2D.h"

#include <QUuid>

#include <algorithm>
#include <limits>

namespace orvia::automation {

namespace {

// Change codes and arguments the views are told.
constexpr uint32_t kChangeRenamed = 13;
constexpr uint32_t kChangeDrawing = 11;
constexpr uint32_t kArgumentMask = 54;
// The view's refresh message flags.
constexpr uint32_t kRedrawPost = 2;
// The primitive's boolean property "centre relative to position".
constexpr int32_t kCentreRelativeProperty = 31;
// Log levels of the identifier line: handed out, or none to hand out.
constexpr int32_t kUniqueIdLogFound = 1;
constexpr int32_t kUniqueIdLogMissing = 3;
// What separates a property's namespace from its name; the client context of
// the application's own node proxies.
constexpr char kElementNamespaceSeparator[] = "::";

// Which primitives can mask: everything drawn as a picture or text. The
// category is one value, not a set of bits: a 3D template's (51) shares bits
// with both.
bool CanMask(const CPrimitive& primitive)
{
    const int32_t category = primitive.GetRenderPassMask();
    return category == ptype::kMaskVisual || category == ptype::kMaskTextWindow;
}

void SetMaskInside(CPrimitive& primitive, bool inside)
{
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(&primitive))
        image->SetMaskInside(inside);
    else if (auto* window = dynamic_cast<CWindow2D*>(&primitive))
        window->SetMaskInside(inside);
}

bool IsMaskInside(const CPrimitive& primitive)
{
    if (const auto* image = dynamic_cast<const C2DObjectPrimitive*>(&primitive))
        return image->IsMaskInside();
    if (const auto* window = dynamic_cast<const CWindow2D*>(&primitive))
        return window->IsMaskInside();
    return false;
}

// The primitive's identifier: the key of its property container, made
// there when the scene has a property manager, else made here; a braced
// GUID in registry form, kept with the primitive.
QString UniqueIdOf(CPrimitive& primitive)
{
    QString key = primitive.GetPropertyKey(true, false);
    if (key.isEmpty()) {
        key = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        primitive.SetPropertyKey(key);
    }
    return key;
}

void WriteSwitch(Variant* out, bool on)
{
    if (!out)
        return;
    Variant* target = out->IsByRef() ? out->ByRef() : out;
    if (target)
        *target = Variant::FromBool(on);
}

} // namespace

#define ORVIA_ELEMENT_MEMBER(name) "CElementProxy::" name, EntryLine("CElementProxy::" name, this)

CElementProxy::CElementProxy(CPrimitive* primitive, CNode* node)
    : m_kind(elementkind::kNone),
      m_target(primitive, node),
      m_clip{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
             std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}
{
}

void CElementProxy::KeepNodeProxy(IAutomationProxy* nodeProxy)
{
    auto* object = dynamic_cast<CDispatchObject*>(nodeProxy);
    if (!object || m_nodeProxy)
        return;
    object->AddRef();
    m_nodeProxy = nodeProxy;
}

QString CElementProxy::QualifyPropertyName(const QString& name) const
{
    const QString separator = QLatin1String(kElementNamespaceSeparator);
    if (name.contains(separator))
        return name;
    QString prefix = separator;
    if (const auto* client = dynamic_cast<const IProxyClientContext*>(m_nodeProxy)) {
        const QString context = client->ClientContext();
        if (!context.isEmpty())
            prefix = context;
    }
    return prefix + name;
}

CElementProxy::~CElementProxy()
{
    if (m_nodeProxy)
        m_nodeProxy->Release();
}

IElementCanvas* CElementProxy::Canvas()
{
    return Service<IElementCanvas>();
}

void CElementProxy::RedrawCanvasView(CPrimitive* primitive, uint32_t flags)
{
    // The change reaches air too when an output holds the object's scene.
    RedrawPrimitiveOnAir(primitive);
    if (!UiThread::IsUiThread())
        return;
    if (IElementCanvas* canvas = Canvas(); canvas && canvas->HasActiveView())
        canvas->Redraw(flags, primitive);
}

void CElementProxy::RefreshElementViews(CNode* node, uint32_t code, uint32_t argument)
{
    RedrawNodeOnAir(node);
    if (!node || !UiThread::IsUiThread())
        return;
    CSceneGraph* scene = node->GetScene();
    ISceneDocument* document = scene ? scene->GetDocument() : nullptr;
    if (document && document->GetCurrentScene() == scene)
        document->UpdateAllViews(argument * 65536u + code, node);
}

CDispatchObject* CElementProxy::ClipToRect(const int32_t rect[4]) const
{
    const int32_t left = std::max(rect[0], m_clip[0]);
    const int32_t top = std::max(rect[1], m_clip[1]);
    const int32_t right = std::min(rect[2], m_clip[2]);
    const int32_t bottom = std::min(rect[3], m_clip[3]);
    if (left >= right || top >= bottom)
        return new CRectProxy(0, 0, 0, 0);
    return new CRectProxy(left, top, right, bottom);
}

bool CElementProxy::ReachElement(const std::function<void(CPrimitive*, CNode*)>& body) const
{
    return m_target.Reach([&] { body(m_target.Primitive(), m_target.Node()); });
}

CDispatchObject* CElementProxy::Rect()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("Rect"), [this]() -> CDispatchObject* {
        // An element of a text window reports the window's rectangle, made
        // inclusive.
        CDispatchObject* rect = nullptr;
        bool inWindow = false;
        m_target.Reach([&] {
            CNode* node = m_target.Node();
            auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
            if (!window)
                return;
            inWindow = true;
            // The window's own rectangle (the units the image objects place
            // in the box the window was drawn in).
            const auto& r = window->GetWindowRect();
            rect = new CRectProxy(r.left, r.top, r.right - 1, r.bottom - 1);
        });
        if (inWindow)
            return rect;
        // Any other element measures its node as the node proxy it came
        // through does.
        auto* nodeProxy = dynamic_cast<CNodeProxy*>(m_nodeProxy);
        if (!nodeProxy)
            return nullptr;
        const int32_t options = nodeProxy->GetRectOptions();
        engine2d::Rect32 r{};
        nodeProxy->WithNode([&](CNode& node) { r = ComputeNodeRect(&node, options, Canvas()); });
        return new CRectProxy(r.left, r.top, r.right, r.bottom);
    });
}

CDispatchObject* CElementProxy::Text()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("Text"), []() -> CDispatchObject* { return nullptr; });
}

CDispatchObject* CElementProxy::GetImage()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetImage"), [this]() -> CDispatchObject* {
        // An image object built on this element; the image objects make it.
        IImageObjects* images = ImageObjects();
        return images ? images->NewImageObjectOfElement(*this) : nullptr;
    });
}

void CElementProxy::SetImage(CDispatchObject* object)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetImage"), [&] {
        // An image object's picture becomes a 2D image's pixels.
        IImageObjects* images = ImageObjects();
        std::vector<uint8_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        if (!object || !images || !images->PixelsOfImageObject(*object, &pixels, &width, &height))
            return;
        WithPrimitive([&](CPrimitive& p) {
            auto* image = dynamic_cast<C2DObjectPrimitive*>(&p);
            if (!image)
                return;
            if (!LoadImageObjectPixels(*image, pixels, width, height))
                return;
            image->SetRebuildFlag(true);
            RedrawCanvasView(&p, kRedrawPost);
        });
    });
}

void CElementProxy::SetImageData(CDispatchObject*)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetImageData"), [] {});
}

Variant CElementProxy::GetName()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetName"), [this] {
        QString name;
        m_target.Reach([&] { name = m_target.Node()->GetNodeName(); });
        return Variant::FromString(name);
    });
}

void CElementProxy::SetName(const Variant& name)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetName"), [&] {
        const QString text = name.String();
        m_target.Reach([&] {
            CNode* node = m_target.Node();
            const QString before = node->GetNodeName();
            node->SetName(text);
            if (node->GetNodeName() != before)
                RefreshElementViews(node, kChangeRenamed, 0);
        });
    });
}

CDispatchObject* CElementProxy::GetNode()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetNode"), [this]() -> CDispatchObject* {
        CDispatchObject* proxy = nullptr;
        m_target.Reach([&] {
            proxy = dynamic_cast<CDispatchObject*>(m_nodeProxy);
            if (proxy) {
                proxy->AddRef();
                return;
            }
            // A fresh proxy of the node, its one reference the caller's.
            proxy = dynamic_cast<CDispatchObject*>(m_target.Node()->GetProxy(true));
        });
        return proxy;
    });
}

QString CElementProxy::GetUniqueID()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetUniqueID"), [this] {
        // The property key is a braced GUID made once, on first need.
        QString id;
        QString name;
        bool hasPrimitive = false;
        m_target.Reach([&] {
            name = m_target.Node()->GetNodeName();
            if (CPrimitive* p = m_target.Primitive()) {
                hasPrimitive = true;
                id = UniqueIdOf(*p);
            }
        });
        CLogger::Instance().Log(hasPrimitive ? kUniqueIdLogFound : kUniqueIdLogMissing, "Plugin",
                                "UniqueID %s %s for element %s", id.toUtf8().constData(),
                                hasPrimitive ? "returned" : "not avail", name.toUtf8().constData());
        return id;
    });
}

void CElementProxy::ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    RunMember(this,
              "CElementProxy::ClipRect",
              EntryLine("CElementProxy::ClipRect", this,
                        QString::asprintf(",%d,%d,%d,%d", left, top, right, bottom)),
              [&] {
                  m_clip[0] = left;
                  m_clip[1] = top;
                  m_clip[2] = right;
                  m_clip[3] = bottom;
              });
}

CDispatchObject* CElementProxy::Properties(const QString& name)
{
    return RunMember(this, "CElementProxy::Properties",
                     EntryLine("CElementProxy::Properties", this, QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&]() -> CDispatchObject* {
                         return WithPrimitive<CDispatchObject*>(nullptr, [&](CPrimitive& p) -> CDispatchObject* {
                             // A bare name belongs to the client's own namespace.
                             return PropertyOf(p, QualifyPropertyName(name));
                         });
                     });
}

CDispatchObject* CElementProxy::PropertyOf(CPrimitive& primitive, const QString& qualifiedName)
{
    // The container is keyed by the identifier, made here when missing.
    return PropertyOf(primitive, qualifiedName, primitive.GetTypeId());
}

QString CElementProxy::PropertyKeyOf(CPrimitive& primitive)
{
    return UniqueIdOf(primitive);
}

CDispatchObject* CElementProxy::PropertyOf(CPrimitive& primitive, const QString& qualifiedName, int32_t kind)
{
    return PropertyOfContainer(UniqueIdOf(primitive), qualifiedName, kind);
}

CDispatchObject* CElementProxy::PropertyOfContainer(const QString& key, const QString& qualifiedName, int32_t kind)
{
    ICustomPropertyStore* store = CustomPropertyStore();
    return store && !key.isEmpty() ? store->FindOrAddProperty(key, qualifiedName, kind) : nullptr;
}

void CElementProxy::Update()
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("Update"), [] {
        if (IElementCanvas* canvas = Canvas(); canvas && canvas->HasActiveView())
            canvas->DrawNow();
    });
}

bool CElementProxy::LoadFromURL(const Variant&)
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("LoadFromURL"), [] { return false; });
}

bool CElementProxy::ThumbnailImage(const Variant& file)
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("ThumbnailImage"), [&] {
        // Only a movie takes a still in place of its picture.
        const Variant* value = file.IsByRef() && file.ByRef() ? file.ByRef() : &file;
        if (value->Type() != VT_BSTR)
            return false;
        const QString path = value->String();
        return WithPrimitive(false, [&](CPrimitive& p) {
            auto* movie = dynamic_cast<CMoviePrimitive*>(&p);
            return movie && movie->SetThumbnailImage(path);
        });
    });
}

bool CElementProxy::GetAntiAlias()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetAntiAlias"), [this] {
        return WithPrimitive(false, [](CPrimitive& p) {
            switch (p.GetAntiAliasMode()) {
            case CPrimitive::kAntiAliasAlways:
                return true;
            case CPrimitive::kAntiAliasAsOutput: {
                const ISceneOutput* output = p.GetFrameBuffer();
                return output && output->IsAntialiased();
            }
            default:
                return false;
            }
        });
    });
}

void CElementProxy::SetAntiAlias(bool on)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetAntiAlias"), [&] {
        WithPrimitive([&](CPrimitive& p) {
            p.SetAntiAliasMode(on ? CPrimitive::kAntiAliasAlways : CPrimitive::kAntiAliasNever);
            RefreshElementViews(m_target.Node(), kChangeDrawing, kArgumentMask);
        });
    });
}

bool CElementProxy::GetContinuous()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetContinuous"), [this] {
        bool on = false;
        m_target.Reach([&] {
            CPrimitive* p = m_target.Primitive() ? m_target.Primitive() : m_target.Node()->GetPrimitive();
            on = p && p->GetContinuous();
        });
        return on;
    });
}

void CElementProxy::SetContinuous(bool on)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetContinuous"), [&] {
        m_target.Reach([&] {
            CPrimitive* p = m_target.Primitive() ? m_target.Primitive() : m_target.Node()->GetPrimitive();
            if (p)
                p->SetContinuous(on);
        });
    });
}

CDispatchObject* CElementProxy::RetrieveDispatchMap()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("RetrieveDispatchMap"), [this] {
        return WithPrimitive<CDispatchObject*>(nullptr, [](CPrimitive& p) -> CDispatchObject* {
            auto* plugin = dynamic_cast<CProxyBasedPrimitive*>(&p);
            CDispatchObject* external = plugin ? plugin->GetHandler().GetObject() : nullptr;
            if (external)
                external->AddRef();
            return external;
        });
    });
}

bool CElementProxy::GetVLUpdateEnable()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetVLUpdateEnable"), [this] {
        return WithPrimitive(false, [](CPrimitive& p) { return p.GetRemoteUpdate() != 0; });
    });
}

void CElementProxy::SetVLUpdateEnable(bool enable)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetVLUpdateEnable"), [&] {
        WithPrimitive([&](CPrimitive& p) {
            p.SetUpdateWords(enable ? 1 : 0, p.GetExternalUpdate(), p.GetWordAfterUpdateFlags());
        });
    });
}

bool CElementProxy::GetExternalUpdateEnable()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetExternalUpdateEnable"), [this] {
        return WithPrimitive(false, [](CPrimitive& p) { return p.GetExternalUpdate() != 0; });
    });
}

void CElementProxy::SetExternalUpdateEnable(bool enable)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetExternalUpdateEnable"), [&] {
        WithPrimitive([&](CPrimitive& p) {
            // Waiting for an external update needs remote updates on; turning
            // the wait off leaves them as they are.
            const int32_t remote = enable ? 1 : p.GetRemoteUpdate();
            p.SetUpdateWords(remote, enable ? 1 : 0, p.GetWordAfterUpdateFlags());
        });
    });
}

int32_t CElementProxy::GetMaskToLayer()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetMaskToLayer"), [this] {
        return WithPrimitive(-1, [](CPrimitive& p) { return p.GetRenderTarget(); });
    });
}

void CElementProxy::SetMaskToLayer(int32_t layer)
{
    RunMember(this,
              "CElementProxy::SetMaskToLayer",
              EntryLine("CElementProxy::SetMaskToLayer", this, QString::asprintf(",iLayer=%d", layer)),
              [&] {
                  WithPrimitive([&](CPrimitive& p) {
                      if (layer < 0 || layer > kMaxMaskLayer || layer == p.GetRenderTarget() || p.IsSecondMask())
                          return;
                      p.SetRenderTarget(layer);
                      CNode* node = p.GetOwnerNode();
                      if (p.GetTypeId() != ptype::Template3D || !node)
                          return;
                      // A 3D template's glyph nodes mask with it.
                      for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
                          CPrimitive* glyph = child->GetPrimitive();
                          if (glyph && glyph != &p)
                              glyph->SetRenderTarget(layer);
                      }
                  });
              });
}

bool CElementProxy::SetMaskOptions(bool maskObject, bool softMask, bool maskInside, bool alphaTrim)
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("SetMaskOptions"), [&] {
        return WithPrimitive(false, [&](CPrimitive& p) {
            if (!CanMask(p))
                return false;
            if (p.IsMaskObject() != maskObject)
                p.ToggleMaskObject();
            SetMaskInside(p, maskInside);
            p.SetAlphaTrimOn(alphaTrim);
            // A soft mask is not switched on while the element masks a layer.
            if (!softMask)
                p.SetSecondMask(false);
            else if (p.GetRenderTarget() == 0)
                p.SetSecondMask(true);
            RefreshElementViews(m_target.Node(), kChangeDrawing, kArgumentMask);
            return true;
        });
    });
}

bool CElementProxy::GetMaskOptions(Variant* maskObject, Variant* softMask, Variant* maskInside, Variant* alphaTrim)
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetMaskOptions"), [&] {
        return WithPrimitive(false, [&](CPrimitive& p) {
            if (!CanMask(p))
                return false;
            WriteSwitch(maskObject, p.IsMaskObject());
            WriteSwitch(softMask, p.IsSecondMask());
            WriteSwitch(maskInside, IsMaskInside(p));
            WriteSwitch(alphaTrim, p.IsAlphaTrimOn());
            return true;
        });
    });
}

CDispatchObject* CElementProxy::GetMetadata()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetMetadata"), [this] {
        return WithPrimitive<CDispatchObject*>(nullptr, [](CPrimitive& p) -> CDispatchObject* {
            auto* image = p.GetTypeId() == ptype::Image2D ? dynamic_cast<C2DObjectPrimitive*>(&p) : nullptr;
            int32_t scene = 0;
            if (!image || !image->GetXmpSceneAndName(&scene, nullptr))
                return nullptr;
            return new CMetadataProxy(scene, UniqueIdOf(p));
        });
    });
}

bool CElementProxy::GetShowInAltT()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetShowInAltT"), [this] {
        return WithPrimitive(false, [](CPrimitive& p) { return p.GetShowInAltT(); });
    });
}

void CElementProxy::SetShowInAltT(bool show)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetShowInAltT"), [&] {
        WithPrimitive([&](CPrimitive& p) {
            p.SetShowInAltT(show);
            RedrawCanvasView(&p, kRedrawPost);
        });
    });
}

bool CElementProxy::GetCenterRelativeToPosition()
{
    return RunMember(this, ORVIA_ELEMENT_MEMBER("GetCenterRelativeToPosition"), [this] {
        return WithPrimitive(false, [](CPrimitive& p) {
            bool on = false;
            return p.GetBoolProperty(kCentreRelativeProperty, 0, &on) && on;
        });
    });
}

void CElementProxy::SetCenterRelativeToPosition(bool on)
{
    RunMember(this, ORVIA_ELEMENT_MEMBER("SetCenterRelativeToPosition"), [&] {
        WithPrimitive([&](CPrimitive& p) {
            p.SetBoolProperty(kCentreRelativeProperty, 0, on);
            RedrawCanvasView(&p, 1);
        });
    });
}

#undef ORVIA_ELEMENT_MEMBER

} // namespace orvia::automation
