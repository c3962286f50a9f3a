#include "automation/elements/3DObjElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/AssetReference.h"
#include "automation/elements/ElementKinds.h"
#include "automation/ports/ElementCanvas.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia::automation {

namespace {

using ObjectP = C3DObjElementProxy;

// The view's refresh message for an object.
constexpr uint32_t kObjectRedrawPost = 2;

CDispatchMap MakeObjectMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddProperty<ObjectP>(
        map, "FileName", VT_VARIANT, [](ObjectP& p) { return p.GetFileName(); },
        [](ObjectP& p, const Variant& v) { p.SetFileName(v); });
    AddProperty<ObjectP>(
        map, "MaintainSurfaces", VT_BOOL, [](ObjectP& p) { return Variant::FromI4(p.GetMaintainSurfaces()); },
        [](ObjectP& p, const Variant& v) { p.SetMaintainSurfaces(static_cast<int32_t>(v.Int64())); });
    AddProperty<ObjectP>(
        map, "EmbedImageData", VT_BOOL, [](ObjectP& p) { return Variant::FromBool(p.GetEmbedImageData()); },
        [](ObjectP& p, const Variant& v) { p.SetEmbedImageData(v.Int64() != 0); });
    AddProperty<ObjectP>(
        map, "EmbedGeometry", VT_BOOL, [](ObjectP& p) { return Variant::FromBool(p.GetEmbedGeometry()); },
        [](ObjectP& p, const Variant& v) { p.SetEmbedGeometry(v.Int64() != 0); });
    return map;
}

} // namespace

#define ORVIA_OBJECT3D_MEMBER(name) "C3DObjElementProxy::" name, EntryLine("C3DObjElementProxy::" name, this)

C3DObjElementProxy::C3DObjElementProxy(C3DObjectPrimitive* object, CNode* node)
    : CElementProxy(object, node)
{
    m_kind = elementkind::kThreeDObject;
    if (object)
        m_maintainSurfaces = object->GetKeepMaterials() ? 1 : 0;
}

const CDispatchMap& C3DObjElementProxy::Map()
{
    static const CDispatchMap map = MakeObjectMap();
    return map;
}

C3DObjectPrimitive* C3DObjElementProxy::AsObject(CPrimitive& primitive)
{
    return dynamic_cast<C3DObjectPrimitive*>(&primitive);
}

Variant C3DObjElementProxy::GetFileName()
{
    return RunMember(this, ORVIA_OBJECT3D_MEMBER("GetFileName"), [this] {
        Variant file;
        WithObject([&](C3DObjectPrimitive& object) { file = Variant::FromString(object.GetModelPathMember()); });
        return file;
    });
}

void C3DObjElementProxy::SetFileName(const Variant& file)
{
    QString path;
    Variant value;
    if (Succeeded(file.CopyDeref(&value)) && Failed(value.ChangeTypeToString(&path)))
        path.clear();
    RunMember(this, "C3DObjElementProxy::SetFileName",
              EntryLine("C3DObjElementProxy::SetFileName", this, QStringLiteral(",zFilename=\"%1\"").arg(path)),
              [&] { LoadModel(path); });
}

bool C3DObjElementProxy::LoadModel(const QString& path)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (!canvas || !canvas->HasActiveView())
        return false;
    bool loaded = false;
    ReachElement([&](CPrimitive* primitive, CNode* node) {
        auto* object = primitive ? AsObject(*primitive) : nullptr;
        if (!object || !node || node->GetPrimitive() != primitive)
            return;
        object->SetKeepMaterials(m_maintainSurfaces != 0);
        loaded = canvas->Replace3DObject(*node, path);
    });
    return loaded;
}

int32_t C3DObjElementProxy::GetMaintainSurfaces()
{
    return RunMember(this, ORVIA_OBJECT3D_MEMBER("GetMaintainSurfaces"), [this] { return m_maintainSurfaces; });
}

void C3DObjElementProxy::SetMaintainSurfaces(int32_t mode)
{
    RunMember(this, "C3DObjElementProxy::SetMaintainSurfaces",
              EntryLine("C3DObjElementProxy::SetMaintainSurfaces", this,
                        QString::asprintf(",iMode=%u", static_cast<uint32_t>(mode))),
              [&] {
                  m_maintainSurfaces = mode;
                  WithObject([&](C3DObjectPrimitive& object) {
                      object.SetKeepMaterials(mode > 0);
                      RedrawCanvasView(&object, kObjectRedrawPost);
                  });
              });
}

bool C3DObjElementProxy::GetEmbedImageData()
{
    bool embedded = false;
    WithObject([&](C3DObjectPrimitive& object) { embedded = object.GetEmbeddedTextures(); });
    return embedded;
}

void C3DObjElementProxy::SetEmbedImageData(bool embed)
{
    WithObject([&](C3DObjectPrimitive& object) {
        object.SetEmbeddedTextures(embed);
        RedrawCanvasView(&object, kObjectRedrawPost);
    });
}

bool C3DObjElementProxy::GetEmbedGeometry()
{
    bool embedded = false;
    WithObject([&](C3DObjectPrimitive& object) { embedded = object.GetGeometryInMessage(); });
    return embedded;
}

void C3DObjElementProxy::SetEmbedGeometry(bool embed)
{
    WithObject([&](C3DObjectPrimitive& object) {
        // A picture object keeps no geometry of its own.
        if (object.GetTypeId() != ptype::PictureObject)
            object.SetGeometryInMessage(embed);
        RedrawCanvasView(&object, kObjectRedrawPost);
    });
}

bool C3DObjElementProxy::LoadFromURL(const Variant& url)
{
    Variant shown;
    QString text;
    if (Succeeded(url.CopyDeref(&shown)) && shown.BaseType() == VT_BSTR)
        text = shown.String();
    return RunMember(this, "C3DObjElementProxy::LoadFromURL",
                     EntryLine("C3DObjElementProxy::LoadFromURL", this, QStringLiteral(",url=\"%1\"").arg(text)), [&] {
                         QString path;
                         return ResolveAssetReference(url, &path) && LoadModel(path);
                     });
}

} // namespace orvia::automation

#undef ORVIA_OBJECT3D_MEMBER
