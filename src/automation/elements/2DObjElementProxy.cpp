#include "automation/elements/2DObjElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/elements/AssetReference.h"
#include "automation/elements/DBLinkProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/VerticiesProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageWords.h"
#include "objects2d/PixelsPoolName.h"

namespace orvia::automation {

namespace {

using ImageP = C2DObjElementProxy;

// The view's refresh message flags.
constexpr uint32_t kImageRedrawPost = 2;
constexpr uint32_t kImageRedrawAll = 3;

CDispatchMap MakeImageMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddReadOnly<ImageP>(map, "PixelAspect", VT_R8, [](ImageP& p) { return Variant::FromR8(p.PixelAspect()); });
    AddProperty<ImageP>(
        map, "VLUpdateEnable", VT_BOOL, [](ImageP& p) { return Variant::FromBool(p.GetVLUpdateEnable()); },
        [](ImageP& p, const Variant& v) { p.SetVLUpdateEnable(v.Int64() != 0); });
    AddProperty<ImageP>(
        map, "ExternalUpdateEnable", VT_BOOL, [](ImageP& p) { return Variant::FromBool(p.GetExternalUpdateEnable()); },
        [](ImageP& p, const Variant& v) { p.SetExternalUpdateEnable(v.Int64() != 0); });
    AddProperty<ImageP>(
        map, "FileName", VT_VARIANT, [](ImageP& p) { return p.GetFileName(); },
        [](ImageP& p, const Variant& v) { p.SetFileName(v); });
    AddProperty<ImageP>(
        map, "ReplaceMode", VT_I4, [](ImageP& p) { return Variant::FromI4(p.GetReplaceMode()); },
        [](ImageP& p, const Variant& v) { p.SetReplaceMode(static_cast<int32_t>(v.Int64())); });
    AddProperty<ImageP>(
        map, "EmbedImageData", VT_BOOL, [](ImageP& p) { return Variant::FromBool(p.GetEmbedImageData()); },
        [](ImageP& p, const Variant& v) { p.SetEmbedImageData(v.Int64() != 0); });
    AddProperty<ImageP>(
        map, "CompressImageData", VT_BOOL, [](ImageP& p) { return Variant::FromBool(p.GetCompressImageData()); },
        [](ImageP& p, const Variant& v) { p.SetCompressImageData(v.Int64() != 0); });
    AddReadOnly<ImageP>(map, "DBLink", VT_DISPATCH, [](ImageP& p) { return DispatchValue(p.DBLink()); });
    AddReadOnly<ImageP>(map, "Verticies", VT_DISPATCH, [](ImageP& p) { return DispatchValue(p.Verticies()); });
    AddMethod<ImageP>(map, "RefreshTexture", {}, VT_EMPTY, [](ImageP& p, DispatchCall&) {
        p.RefreshTexture();
        return Variant();
    });
    AddReadOnly<ImageP>(map, "ImageSize", VT_DISPATCH, [](ImageP& p) { return DispatchValue(p.ImageSize()); });
    AddProperty<ImageP>(
        map, "TemplateSize", VT_DISPATCH, [](ImageP& p) { return DispatchValue(p.GetTemplateSize()); },
        [](ImageP& p, const Variant& v) { p.SetTemplateSize(DispatchOf(v)); });
    AddReadOnly<ImageP>(map, "TextureSize", VT_DISPATCH, [](ImageP& p) { return DispatchValue(p.TextureSize()); });
    AddMethod<ImageP>(map, "SetSizeAndPositionNDC", {VT_R8, VT_R8, VT_R8, VT_R8}, VT_EMPTY,
                      [](ImageP& p, DispatchCall& c) {
                          p.SetSizeAndPositionNDC(c.Double(0), c.Double(1), c.Double(2), c.Double(3));
                          return Variant();
                      });
    return map;
}

} // namespace

#define ORVIA_IMAGE2D_MEMBER(name) "C2DObjElementProxy::" name, EntryLine("C2DObjElementProxy::" name, this)

C2DObjElementProxy::C2DObjElementProxy(CPrimitive* primitive, CNode* node) : CEmbeddableImageElementProxy(primitive, node)
{
    m_kind = elementkind::kImage;
}

const CDispatchMap& C2DObjElementProxy::Map()
{
    static const CDispatchMap map = MakeImageMap();
    return map;
}

template <class Result, class Body>
Result C2DObjElementProxy::WithImage(Result empty, Body&& body)
{
    return WithPrimitive(empty, [&](CPrimitive& primitive) {
        auto* image = dynamic_cast<C2DObjectPrimitive*>(&primitive);
        return image ? static_cast<Result>(body(*image)) : empty;
    });
}

double C2DObjElementProxy::PixelAspect()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetPixelAspect"),
                     [this] { return WithImage(1.0, [](C2DObjectPrimitive& i) { return i.GetPixelAspect(); }); });
}

Variant C2DObjElementProxy::GetFileName()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetFileName"), [this] {
        return Variant::FromString(
            WithImage(QString(), [](C2DObjectPrimitive& i) { return orvia::PixelsSourceName(i.GetPath()); }));
    });
}

CDispatchObject* C2DObjElementProxy::NewImageObject(bool ofElement)
{
    IImageObjects* images = ImageObjects();
    if (!images)
        return nullptr;
    // Without a canvas view showing a scene the image object is the
    // element's, as scripts working without a canvas have always had it.
    IElementCanvas* canvas = Canvas();
    CSceneGraph* scene = canvas && canvas->HasActiveView() ? canvas->CurrentScene() : nullptr;
    if (!scene)
        return images->NewImageObjectOfElement(*this);
    // An image inside a text window has no node of its own: only the image
    // itself holds its picture.
    bool ownNode = false;
    ReachElement([&](CPrimitive* primitive, CNode* node) { ownNode = node && node->GetPrimitive() == primitive; });
    if (ofElement && ownNode && !scene->GetFullScreen2DText())
        return images->NewImageObjectOfElement(*this);
    return WithImage(static_cast<CDispatchObject*>(nullptr),
                     [&](C2DObjectPrimitive& image) { return images->NewImageObjectOf(image); });
}

CDispatchObject* C2DObjElementProxy::GetImage()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetImage"), [this] { return NewImageObject(true); });
}

CDispatchObject* C2DObjElementProxy::GetImageData()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetImageData"), [this] { return NewImageObject(false); });
}

void C2DObjElementProxy::ReplaceImageFile(const QString& path)
{
    WithImage(false, [&](C2DObjectPrimitive& image) {
        QString file = path;
        // Without "report a missing file": a name found nowhere changes nothing.
        image.LoadImageFile(file, C2DObjectPrimitive::kLoadQueueName | C2DObjectPrimitive::kLoadPrepare
                                      | C2DObjectPrimitive::kLoadFinish);
        RedrawCanvasView(&image, kImageRedrawAll);
        return true;
    });
}

bool C2DObjElementProxy::LoadFromURL(const Variant& url)
{
    const Variant& value = url.IsByRef() && url.ByRef() ? *url.ByRef() : url;
    const QString text = value.BaseType() == VT_BSTR ? value.String() : QString();
    return RunMember(this, "C2DObjElementProxy::LoadFromURL",
                     EntryLine("C2DObjElementProxy::LoadFromURL", this, QStringLiteral(",url=\"%1\"").arg(text)), [&] {
                         // An asset link is the file the asset browser's
                         // database names for it; one that does not resolve
                         // loads nothing.
                         QString path;
                         if (!ResolveAssetReference(value, &path))
                             return false;
                         ReplaceImageFile(path);
                         return true;
                     });
}

void C2DObjElementProxy::SetFileName(const Variant& file)
{
    RunMember(this, ORVIA_IMAGE2D_MEMBER("SetFileName"), [&] { ReplaceImageFile(file.String()); });
}

int32_t C2DObjElementProxy::GetReplaceMode()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetReplaceMode"), [this] {
        // The mode is the inverse of the image's "Maintain Size".
        WithImage(false, [&](C2DObjectPrimitive& i) {
            m_replaceMode = i.GetKeepSize() ? 0 : 1;
            return true;
        });
        return m_replaceMode;
    });
}

void C2DObjElementProxy::SetReplaceMode(int32_t mode)
{
    RunMember(this, "C2DObjElementProxy::SetReplaceMode",
              EntryLine("C2DObjElementProxy::SetReplaceMode", this, QString::asprintf(",%d", mode)), [&] {
                  m_replaceMode = mode;
                  WithImage(false, [&](C2DObjectPrimitive& i) {
                      i.SetKeepSize(mode == 0);
                      RedrawCanvasView(&i, kImageRedrawPost);
                      return true;
                  });
              });
}

bool C2DObjElementProxy::GetEmbedImageData()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetEmbedImageData"),
                     [this] { return WithImage(true, [](C2DObjectPrimitive& i) { return i.IsEmbedded(); }); });
}

void C2DObjElementProxy::SetEmbedImageData(bool embed)
{
    RunMember(this, ORVIA_IMAGE2D_MEMBER("SetEmbedImageData"), [&] {
        WithImage(false, [&](C2DObjectPrimitive& i) {
            i.SetEmbedded(embed);
            RedrawCanvasView(&i, kImageRedrawPost);
            return true;
        });
    });
}

bool C2DObjElementProxy::GetCompressImageData()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetCompressImageData"),
                     [this] { return WithImage(false, [](C2DObjectPrimitive& i) {
            return (i.GetStorageBits() & kImageStorageCompressed) != 0;
        }); });
}

void C2DObjElementProxy::SetCompressImageData(bool compress)
{
    RunMember(this, ORVIA_IMAGE2D_MEMBER("SetCompressImageData"), [&] {
        WithImage(false, [&](C2DObjectPrimitive& i) {
            i.SetCompressed(compress);
            return true;
        });
    });
}

CDispatchObject* C2DObjElementProxy::DBLink()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("DBLink"), [this] {
        return WithImage(static_cast<CDispatchObject*>(nullptr),
                         [](C2DObjectPrimitive& i) -> CDispatchObject* { return new CDBLinkProxy(&i, 0); });
    });
}

void C2DObjElementProxy::RefreshTexture()
{
    RunMember(this, ORVIA_IMAGE2D_MEMBER("RefreshTexture"), [this] {
        WithImage(false, [](C2DObjectPrimitive& i) { return i.RefreshTexture(i.GetKeepSize()); });
    });
}

CDispatchObject* C2DObjElementProxy::Verticies()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetVerticies"), [this]() -> CDispatchObject* {
        // Made while the image lives; the object reads it later through
        // the same token.
        return WithImage(static_cast<CDispatchObject*>(nullptr),
                         [this](C2DObjectPrimitive&) -> CDispatchObject* { return new CVerticiesProxy(Target()); });
    });
}

CDispatchObject* C2DObjElementProxy::TextureSize()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetTextureSize"), [this] {
        return WithImage(static_cast<CDispatchObject*>(nullptr), [](C2DObjectPrimitive& i) -> CDispatchObject* {
            int32_t width = 0;
            int32_t height = 0;
            return i.GetTextureSize(&width, &height) ? new CSizeProxy(width, height) : nullptr;
        });
    });
}

CDispatchObject* C2DObjElementProxy::ImageSize()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetImageSize"), [this] {
        return WithImage(static_cast<CDispatchObject*>(nullptr), [](C2DObjectPrimitive& i) -> CDispatchObject* {
            return new CSizeProxy(i.m_nWidth, i.m_nHeight);
        });
    });
}

CDispatchObject* C2DObjElementProxy::GetTemplateSize()
{
    return RunMember(this, ORVIA_IMAGE2D_MEMBER("GetTemplateSize"), [this] {
        return WithImage(static_cast<CDispatchObject*>(nullptr), [](C2DObjectPrimitive& i) -> CDispatchObject* {
            int32_t width = 0;
            int32_t height = 0;
            i.GetFirstImageSize(&width, &height);
            return new CSizeProxy(width, height);
        });
    });
}

void C2DObjElementProxy::SetTemplateSize(CDispatchObject* size)
{
    RunMember(this, ORVIA_IMAGE2D_MEMBER("SetTemplateSize"), [&] {
        auto* given = dynamic_cast<CSizeProxy*>(size);
        if (!given)
            return; // only a size object sizes the image
        const int32_t width = given->Width();
        const int32_t height = given->Height();
        WithImage(false, [&](C2DObjectPrimitive& i) {
            i.SetFirstImageSize(width, height);
            i.ResetViewport();
            return true;
        });
    });
}

void C2DObjElementProxy::SetSizeAndPositionNDC(double x, double y, double width, double height)
{
    RunMember(this, "C2DObjElementProxy::SetSizeAndPositionNDC",
              EntryLine("C2DObjElementProxy::SetSizeAndPositionNDC", this,
                        QString::asprintf(",%f,%f,%f,%f", x, y, width, height)),
              [&] { WithImage(false, [&](C2DObjectPrimitive& i) { return i.SetSizeAndPositionNDC(x, y, width, height); }); });
}

#undef ORVIA_IMAGE2D_MEMBER

} // namespace orvia::automation
