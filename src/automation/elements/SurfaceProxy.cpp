#include "automation/elements/SurfaceProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/image/ImageProxy.h"
#include "automation/elements/AssetReference.h"
#include "automation/elements/DBLinkProxy.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/MetadataProxy.h"
#include "automation/elements/NodeSurfaceMembers.h"
#include "automation/ports/ElementCanvas.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/services/ServiceSlot.h"
#include "render/PixelBlock.h"
#include "render/PooledImage.h"
#include "render/TexData.h"
#include "render/TexParams.h"
#include "render/TextureDroplet.h"
#include "platform/threads/UiThread.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SurfaceLinkRole.h"
#include "scene/primitive/Primitive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::automation {

namespace {

using SurfaceP = CSurfaceProxy;

// The primitive's surface property ids.
constexpr int32_t kSurfaceFilterMethod = 9;
constexpr int32_t kSurfaceColour = 10;
constexpr int32_t kSurfaceSpecular = 11;
constexpr int32_t kSurfaceTextureKind = 14;
constexpr int32_t kSurfaceTexturePath = 22;
constexpr int32_t kSurfaceName = 37;
constexpr int32_t kSurfaceMapping = 41;
constexpr int32_t kSurfaceMode = 42;
constexpr int32_t kSurfaceIdentity = 44;
// The view's refresh message for an object.
constexpr uint32_t kSurfaceRedrawObject = 2;
// The view's plain invalidation.
constexpr uint32_t kSurfaceRedrawView = 1;
// The change the views are told of a link switch: name or tag (13, 0).
constexpr uint32_t kSurfaceChangeTagged = 13;

// The words TextureAttribute looks for, in order, and their properties.
struct SurfaceAttributeWord
{
    const char* word;
    int32_t property;
};
constexpr SurfaceAttributeWord kSurfaceAttributeWords[] = {
    {"mapping", kSurfaceMapping},
    {"mode", kSurfaceMode},
    {"method", kSurfaceFilterMethod},
};

// The property a TextureAttribute name means; 0 for none.
int32_t SurfaceAttributeProperty(const Variant& name)
{
    Variant value;
    if (Failed(name.CopyDeref(&value)) || value.BaseType() != VT_BSTR)
        return 0;
    const QString lowered = value.String().toLower();
    for (const SurfaceAttributeWord& entry : kSurfaceAttributeWords) {
        if (lowered.contains(QLatin1String(entry.word)))
            return entry.property;
    }
    return 0;
}

void RedrawSurfaceView(CPrimitive* primitive, uint32_t flags)
{
    CElementProxy::RedrawCanvasView(primitive, flags);
}

void TellSurfaceViews(CNode* node)
{
    if (!node || !UiThread::IsUiThread())
        return;
    CNodeSurfaceMembers::UpdateViewsForNode(*node, kSurfaceChangeTagged, 0);
}

CDispatchMap MakeSurfaceMap()
{
    CDispatchMap map;
    AddProperty<SurfaceP>(
        map, "TexturePath", VT_VARIANT, [](SurfaceP& p) { return p.GetTexturePath(); },
        [](SurfaceP& p, const Variant& v) { p.SetTexturePath(v); });
    AddProperty<SurfaceP>(
        map, "TextureIndex", VT_I4, [](SurfaceP& p) { return Variant::FromI4(p.GetTextureIndex()); },
        [](SurfaceP& p, const Variant& v) { p.SetTextureIndex(static_cast<int32_t>(v.Int64())); });
    AddProperty<SurfaceP>(
        map, "Color", VT_I4, [](SurfaceP& p) { return Variant::FromI4(p.GetColor()); },
        [](SurfaceP& p, const Variant& v) { p.SetColor(static_cast<int32_t>(v.Int64())); });
    AddProperty<SurfaceP>(
        map, "ColorSpec", VT_I4, [](SurfaceP& p) { return Variant::FromI4(p.GetColorSpec()); },
        [](SurfaceP& p, const Variant& v) { p.SetColorSpec(static_cast<int32_t>(v.Int64())); });
    AddReadOnly<SurfaceP>(map, "Name", VT_BSTR, [](SurfaceP& p) { return Variant::FromString(p.Name()); });
    AddProperty<SurfaceP>(
        map, "VLUpdateEnable", VT_BOOL,
        [](SurfaceP& p) { return Variant::FromBool(p.GetLinkEnabled(SurfaceP::kLinkRemote)); },
        [](SurfaceP& p, const Variant& v) { p.SetLinkEnabled(SurfaceP::kLinkRemote, v.Int64() != 0); });
    AddProperty<SurfaceP>(
        map, "ExternalUpdateEnable", VT_BOOL,
        [](SurfaceP& p) { return Variant::FromBool(p.GetLinkEnabled(SurfaceP::kLinkExternal)); },
        [](SurfaceP& p, const Variant& v) { p.SetLinkEnabled(SurfaceP::kLinkExternal, v.Int64() != 0); });
    AddReadOnly<SurfaceP>(map, "Metadata", VT_DISPATCH, [](SurfaceP& p) { return DispatchValue(p.GetMetadata()); });
    AddProperty<SurfaceP>(
        map, "ShowInAltT", VT_BOOL,
        [](SurfaceP& p) { return Variant::FromBool(p.GetLinkEnabled(SurfaceP::kLinkListed)); },
        [](SurfaceP& p, const Variant& v) { p.SetLinkEnabled(SurfaceP::kLinkListed, v.Int64() != 0); });
    AddReadOnly<SurfaceP>(map, "DBLink", VT_DISPATCH, [](SurfaceP& p) { return DispatchValue(p.DBLink()); });
    AddReadOnly<SurfaceP>(map, "RGBAImage", VT_DISPATCH, [](SurfaceP& p) { return DispatchValue(p.GetImageData()); });
    AddReadOnly<SurfaceP>(map, "TextureType", VT_I4, [](SurfaceP& p) { return Variant::FromI4(p.GetTextureType()); });
    AddProperty<SurfaceP>(
        map, "EmbedImageData", VT_BOOL, [](SurfaceP& p) { return Variant::FromBool(p.GetEmbedImageData()); },
        [](SurfaceP& p, const Variant& v) { p.SetEmbedImageData(v.Int64() != 0); });
    AddReadOnly<SurfaceP>(map, "SurfaceGUID", VT_BSTR, [](SurfaceP& p) { return Variant::FromString(p.SurfaceGUID()); });
    AddProperty<SurfaceP>(
        map, "TexturePriority", VT_I4, [](SurfaceP& p) { return Variant::FromI4(p.GetTextureIndex()); },
        [](SurfaceP& p, const Variant& v) { p.SetTexturePriority(static_cast<int32_t>(v.Int64())); });
    DispatchMember attribute;
    attribute.name = QStringLiteral("TextureAttribute");
    attribute.kind = DispatchMemberKind::Property;
    attribute.parameters = {VT_VARIANT};
    attribute.result = VT_VARIANT;
    attribute.get = [](CDispatchObject& self, DispatchCall& c) {
        return static_cast<SurfaceP&>(self).GetTextureAttribute(c.Arg(0));
    };
    attribute.put = [](CDispatchObject& self, DispatchCall& c, const Variant& value) {
        static_cast<SurfaceP&>(self).SetTextureAttribute(c.Arg(0), value);
    };
    map.Add(std::move(attribute));
    AddMethod<SurfaceP>(map, "LoadFromURL", {VT_VARIANT}, VT_I4,
                        [](SurfaceP& p, DispatchCall& c) { return Variant::FromI4(p.LoadFromURL(c.Arg(0))); });
    return map;
}

// A picture of the texture pool as B, G, R, A bytes, top row first: the
// pool keeps its pictures in either channel and row order, with 1 to 4
// bytes a pixel (grey, grey and alpha, colour, colour and alpha) in a block
// whose rows may be wider than the picture. Nothing without pixels.
void SurfacePoolPicture(const PooledImage& image, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height)
{
    const PixelBlock* block = image.Block();
    const int32_t depth = image.bytesPerPixel;
    if (!image.HasPixels() || depth < 1 || depth > 4 || image.width < 1 || image.height < 1 ||
        image.width > block->nTexWidth || image.height > block->nTexHeight)
        return;
    const auto columns = static_cast<size_t>(image.width);
    const auto rows = static_cast<size_t>(image.height);
    const auto step = static_cast<size_t>(depth);
    const size_t stride = static_cast<size_t>(block->nTexWidth) * step;
    bgra->assign(columns * rows * 4, 0);
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* source = block->pBits + (image.topDown ? y : rows - 1 - y) * stride;
        uint8_t* target = bgra->data() + y * columns * 4;
        for (size_t x = 0; x < columns; ++x, source += step, target += 4) {
            const bool colour = depth >= 3;
            const uint8_t first = source[0];
            const uint8_t red = colour ? (image.rgbOrder ? source[0] : source[2]) : first;
            const uint8_t blue = colour ? (image.rgbOrder ? source[2] : source[0]) : first;
            target[0] = blue;
            target[1] = colour ? source[1] : first;
            target[2] = red;
            target[3] = depth == 4 ? source[3] : depth == 2 ? source[1] : uint8_t{255};
        }
    }
    *width = image.width;
    *height = image.height;
}

} // namespace

#define ORVIA_SURFACE_MEMBER(name) "CSurfaceProxy::" name, EntryLine("CSurfaceProxy::" name, this)

CSurfaceProxy::CSurfaceProxy(CPrimitive* primitive, int32_t surface, int32_t layer, CNode* node)
    : m_target(primitive, node), m_surface(surface), m_layer(layer)
{
}

const CDispatchMap& CSurfaceProxy::Map()
{
    static const CDispatchMap map = MakeSurfaceMap();
    return map;
}

Variant CSurfaceProxy::GetTexturePath()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("GetTexturePath"), [this] {
        QString path;
        WithSurface([&](CPrimitive& p) {
            if (!p.GetSurfaceStringW(kSurfaceTexturePath, m_surface, m_layer, &path))
                path.clear();
        });
        return Variant::FromString(path);
    });
}

int32_t CSurfaceProxy::LoadFromURL(const Variant& url)
{
    QString path;
    if (!ResolveAssetReference(url, &path))
        return 0;
    SetTexturePath(Variant::FromString(path));
    return 1;
}

void CSurfaceProxy::SetTexturePath(const Variant& path)
{
    QString text;
    Variant value;
    if (Succeeded(path.CopyDeref(&value)) && Failed(value.ChangeTypeToString(&text)))
        text.clear();
    RunMember(this, "CSurfaceProxy::SetTexturePath",
              EntryLine("CSurfaceProxy::SetTexturePath", this, QStringLiteral(",zTexturePath=\"%1\"").arg(text)), [&] {
                  m_target.Reach([&] {
                      if (m_target.Primitive() && m_target.Node())
                          CNodeSurfaceMembers::ApplyNodeTexture(*m_target.Node(), m_surface, m_layer, text);
                  });
              });
}

int32_t CSurfaceProxy::GetTextureIndex()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("GetTextureIndex"), [this] { return m_layer; });
}

void CSurfaceProxy::SetTextureIndex(int32_t layer)
{
    RunMember(this, "CSurfaceProxy::SetTextureIndex",
              EntryLine("CSurfaceProxy::SetTextureIndex", this, QString::asprintf(",iIdx=%d", layer)),
              [&] { m_layer = layer; });
}

int32_t CSurfaceProxy::ReadColor(const char* member, int32_t property)
{
    return RunMember(this, member, EntryLine(member, this), [&] {
        double value = 0.0;
        WithSurface([&](CPrimitive& p) {
            if (!p.GetSurfaceDouble(property, m_surface, m_layer, &value))
                value = 0.0;
        });
        return static_cast<int32_t>(static_cast<int64_t>(value));
    });
}

void CSurfaceProxy::WriteColor(const char* member, int32_t property, int32_t color)
{
    RunMember(this, member, EntryLine(member, this, QString::asprintf(",color=%d", color)), [&] {
        CPrimitive* changed = nullptr;
        WithSurface([&](CPrimitive& p) {
            p.SetSurfaceDouble(property, m_surface, m_layer, static_cast<double>(static_cast<uint32_t>(color)));
            changed = &p;
        });
        RedrawSurfaceView(changed, kSurfaceRedrawView);
    });
}

int32_t CSurfaceProxy::GetColor()
{
    return ReadColor("CSurfaceProxy::GetColor", kSurfaceColour);
}

void CSurfaceProxy::SetColor(int32_t color)
{
    WriteColor("CSurfaceProxy::SetColor", kSurfaceColour, color);
}

int32_t CSurfaceProxy::GetColorSpec()
{
    return ReadColor("CSurfaceProxy::GetColorSpec", kSurfaceSpecular);
}

void CSurfaceProxy::SetColorSpec(int32_t color)
{
    WriteColor("CSurfaceProxy::SetColorSpec", kSurfaceSpecular, color);
}

QString CSurfaceProxy::Name()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("Name"), [this] {
        QString name;
        // The name belongs to the surface, whatever layer is addressed.
        WithSurface([&](CPrimitive& p) {
            if (!p.GetSurfaceStringW(kSurfaceName, m_surface, 0, &name))
                name.clear();
        });
        return name;
    });
}

void* CSurfaceProxy::LinkElement(CPrimitive& primitive) const
{
    // A model keeps its links on the material layer of the surface's group,
    // a plug-in object on the surface's own layer.
    if (auto* object = dynamic_cast<C3DObjectPrimitive*>(&primitive))
        return m_surface >= 1 ? object->GetGroupMaterialLayer(m_surface - 1, m_layer) : nullptr;
    if (auto* role = dynamic_cast<ISurfaceLinkRole*>(&primitive))
        return role->SurfaceLinkLayer(m_surface, m_layer);
    return nullptr;
}

bool CSurfaceProxy::GetLinkEnabled(int32_t kind)
{
    const char* member = kind == kLinkRemote     ? "CSurfaceProxy::GetVLUpdateEnable"
                         : kind == kLinkExternal ? "CSurfaceProxy::GetExternalUpdateEnable"
                                                 : "CSurfaceProxy::GetShowInAltT";
    return RunMember(this, member, EntryLine(member, this), [&] {
        bool on = false;
        WithSurface([&](CPrimitive& p) {
            if (void* element = LinkElement(p))
                on = p.TestElementFlag(element, kind);
        });
        return on;
    });
}

void CSurfaceProxy::SetLinkEnabled(int32_t kind, bool enable)
{
    const char* member = kind == kLinkRemote     ? "CSurfaceProxy::SetVLUpdateEnable"
                         : kind == kLinkExternal ? "CSurfaceProxy::SetExternalUpdateEnable"
                                                 : "CSurfaceProxy::SetShowInAltT";
    RunMember(this, member, EntryLine(member, this, QString::asprintf(",enable=%d", enable ? 1 : 0)), [&] {
        bool changed = false;
        CNode* node = nullptr;
        WithSurface([&](CPrimitive& p) {
            node = m_target.Node();
            if (enable && m_surface == 0) {
                if (auto* object = dynamic_cast<C3DObjectPrimitive*>(&p))
                    changed = !p.TestElementFlag(LinkElement(p), kind) && object->EnableSurfaceLink(0, m_layer, kind);
                else if (auto* role = dynamic_cast<ISurfaceLinkRole*>(&p))
                    changed = !p.TestElementFlag(LinkElement(p), kind) && role->SetSurfaceLink(0, m_layer, kind);
                return;
            }
            // Every surface of a plug-in object: the layer at the index of each.
            if (auto* role = dynamic_cast<ISurfaceLinkRole*>(&p); role && m_surface == 0) {
                changed = role->ClearSurfaceLink(0, m_layer, kind);
                return;
            }
            void* element = LinkElement(p);
            if (!element || p.TestElementFlag(element, kind) == enable)
                return;
            changed = enable ? p.SetElementFlag(element, kind) : p.ClearElementFlag(element, kind);
        });
        if (changed)
            TellSurfaceViews(node);
    });
}

CDispatchObject* CSurfaceProxy::GetMetadata()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("GetMetadata"), [this]() -> CDispatchObject* {
        CDispatchObject* metadata = nullptr;
        WithSurface([&](CPrimitive&) {
            CNode* node = m_target.Node();
            CSceneGraph* scene = node ? node->GetScene() : nullptr;
            if (!scene)
                return;
            const QString key = QString::asprintf("%s-{%d,%d}", node->GetDescription(false).c_str(), m_surface, m_layer);
            metadata = new CMetadataProxy(scene->GetMetadataSceneNumber(), key);
        });
        return metadata;
    });
}

CDispatchObject* CSurfaceProxy::DBLink()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("DBLink"), [this]() -> CDispatchObject* {
        CDispatchObject* link = nullptr;
        // Objects that keep a database link per surface layer (the plug-in
        // objects): the layer's link while it has one.
        WithSurface([&](CPrimitive& p) {
            // A model keeps one on each texture layer of its materials.
            if (HasModelLayerLink(&p, m_surface, m_layer)) {
                link = new CDBLinkProxy(&p, m_surface, m_layer);
                return;
            }
            ::DBLinkInfo record;
            auto* role = dynamic_cast<ISurfaceLinkRole*>(&p);
            if (role && role->GetSurfaceDataLink(m_surface, m_layer, &record))
                link = new CDBLinkProxy(&p, m_surface, m_layer);
        });
        return link;
    });
}

CDispatchObject* CSurfaceProxy::GetImageData()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("GetImageData"), [this]() -> CDispatchObject* {
        IElementCanvas* canvas = Service<IElementCanvas>();
        if (!canvas || !canvas->HasActiveView())
            return nullptr;
        QString path;
        TexParams params;
        params.Reset();
        WithSurface([&](CPrimitive& p) {
            if (!p.GetSurfaceStringW(kSurfaceTexturePath, m_surface, m_layer, &path))
                path.clear();
            params.LoadFromPrimitive(&p, m_surface < 1 ? 0 : m_surface - 1, m_layer);
        });
        if (path.isEmpty())
            return nullptr;
        // The texture pool's picture of the surface's texture (read once for
        // every object that shows it), held by a reference while it is copied.
        CTextureManager& pool = ServiceOrDefault<CTextureManager>();
        TexData record;
        if (!pool.RetrieveTexture(&record, path, 0, &params))
            return nullptr;
        std::vector<uint8_t> bgra;
        int32_t width = 0;
        int32_t height = 0;
        if (const TextureDroplet* entry = pool.FindTexture(path, 0, &params); entry && entry->Image())
            SurfacePoolPicture(*entry->Image(), &bgra, &width, &height);
        pool.Release(path, 0, &params);
        return bgra.empty() ? nullptr : new CImageProxy(bgra.data(), width, height, false);
    });
}

int32_t CSurfaceProxy::GetTextureType()
{
    int32_t kind = 0;
    WithSurface([&](CPrimitive& p) {
        if (!p.GetSurfaceInt(kSurfaceTextureKind, m_surface, m_layer, &kind))
            kind = 0;
    });
    return kind;
}

bool CSurfaceProxy::GetEmbedImageData()
{
    bool embedded = false;
    WithSurface([&](CPrimitive& p) {
        if (auto* object = dynamic_cast<C3DObjectPrimitive*>(&p))
            embedded = object->GetEmbeddedTextures();
    });
    return embedded;
}

void CSurfaceProxy::SetEmbedImageData(bool embed)
{
    CPrimitive* changed = nullptr;
    WithSurface([&](CPrimitive& p) {
        if (auto* object = dynamic_cast<C3DObjectPrimitive*>(&p)) {
            object->SetEmbeddedTextures(embed);
            changed = &p;
        }
    });
    if (changed)
        RedrawSurfaceView(changed, kSurfaceRedrawObject);
}

QString CSurfaceProxy::SurfaceGUID()
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("SurfaceGUID"), [this] {
        QString identity;
        WithSurface([&](CPrimitive& p) {
            if (!p.GetSurfaceStringW(kSurfaceIdentity, m_surface, m_layer, &identity))
                identity.clear();
        });
        return identity;
    });
}

void CSurfaceProxy::SetTexturePriority(int32_t to)
{
    RunMember(this, "CSurfaceProxy::SetTexturePriority",
              EntryLine("CSurfaceProxy::SetTexturePriority", this, QString::asprintf(",iIdx=%d", to)), [&] {
                  WithSurface([&](CPrimitive& p) {
                      if (to != m_layer)
                          p.MoveTextureChannelKeys(m_surface, m_layer, to);
                  });
              });
}

Variant CSurfaceProxy::GetTextureAttribute(const Variant& name)
{
    return RunMember(this, ORVIA_SURFACE_MEMBER("GetAttribute"), [&] {
        Variant result;
        const int32_t property = SurfaceAttributeProperty(name);
        if (property == 0)
            return result;
        WithSurface([&](CPrimitive& p) {
            int32_t value = 0;
            if (p.GetSurfaceInt(property, m_surface, m_layer, &value))
                result = Variant::FromI4(value);
        });
        return result;
    });
}

void CSurfaceProxy::SetTextureAttribute(const Variant& name, const Variant& value)
{
    // Without an object nothing happens, not even the entry line.
    bool hasObject = false;
    m_target.Reach([&] { hasObject = m_target.Primitive() != nullptr; });
    if (!hasObject)
        return;
    RunMember(this, ORVIA_SURFACE_MEMBER("SetAttribute"), [&] {
        const int32_t property = SurfaceAttributeProperty(name);
        Variant given;
        int32_t number = 0;
        if (property == 0 || Failed(value.CopyDeref(&given)) || Failed(given.ChangeTypeToI4(&number)))
            return;
        CPrimitive* changed = nullptr;
        WithSurface([&](CPrimitive& p) {
            if (p.SetSurfaceInt(property, m_surface, m_layer, number))
                changed = &p;
        });
        if (changed)
            RedrawSurfaceView(changed, kSurfaceRedrawObject);
    });
}

} // namespace orvia::automation

#undef ORVIA_SURFACE_MEMBER
