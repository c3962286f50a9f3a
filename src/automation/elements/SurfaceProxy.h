#pragma once

// CSurfaceProxy: one surface of a 3D primitive (a model's mesh surface, a
// 3D character's or 3D template's face, bevels or sides, a plug-in object's
// surface) and one texture layer of it, as scripts reach it: its name and
// identifier, its colours, the texture file and picture, the texture's
// mapping parameters, the layer's place among the surface's layers and the
// layer's update links. Surfaces count from 1 (0 stands for all of them),
// layers from 0.
//
// Everything lives in the primitive: each member calls the primitive's
// per-surface property operations with the property id, the surface and
// the layer. The proxy reaches the primitive only through its node's
// liveness token (ElementTarget.h): once the object is gone every member
// raises "invalid item". It is no element proxy.
//
// Members, in map order: TexturePath, TextureIndex, Color, ColorSpec, Name,
// VLUpdateEnable, ExternalUpdateEnable, Metadata, ShowInAltT, DBLink,
// RGBAImage, TextureType, EmbedImageData, SurfaceGUID, TexturePriority,
// TextureAttribute; then LoadFromURL, the surface's own operation.

#include "automation/elements/ElementTarget.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/ports/AutomationProxy.h"

#include <QString>

#include <cstdint>

class CNode;
class CPrimitive;

namespace orvia::automation {

class CSurfaceProxy : public CDispatchObject, public IAutomationProxy
{
public:
    // The update links a layer can carry, as the primitive numbers them.
    enum LinkKind : int32_t {
        kLinkExternal = 1,
        kLinkRemote = 2,
        kLinkListed = 4,
    };

    // Surface `surface`, layer `layer` of `primitive` in `node` (null: the
    // primitive's owner node).
    CSurfaceProxy(CPrimitive* primitive, int32_t surface, int32_t layer, CNode* node = nullptr);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSurfaceProxy"; }
    void Release() override { CDispatchObject::Release(); }
    using CDispatchObject::AddRef;

    // The texture file of the layer as text ("" without one); set loads the
    // file into the layer (ApplyNodeTexture).
    Variant GetTexturePath();
    void SetTexturePath(const Variant& path);
    // The file a reference names (a path, or a "GUID://" asset of the asset
    // browser's database) as the layer's texture, through SetTexturePath:
    // 1; 0 for anything but text or a reference that does not resolve.
    int32_t LoadFromURL(const Variant& url);
    int32_t GetTextureIndex();
    void SetTextureIndex(int32_t layer);
    // Packed colours (red in the low byte); the object keeps three bytes.
    int32_t GetColor();
    void SetColor(int32_t color);
    int32_t GetColorSpec();
    void SetColorSpec(int32_t color);
    QString Name();
    bool GetLinkEnabled(int32_t kind);
    void SetLinkEnabled(int32_t kind, bool enable);
    // The metadata of the surface under "<node label>-{surface,layer}".
    CDispatchObject* GetMetadata();
    // The layer's database link, of the objects that keep one per surface
    // layer (plug-in objects); null without one.
    CDispatchObject* DBLink();
    // The layer's picture as an image object (null without a canvas view
    // or a readable texture file).
    CDispatchObject* GetImageData();
    int32_t GetTextureType();
    bool GetEmbedImageData();
    void SetEmbedImageData(bool embed);
    QString SurfaceGUID();
    // Moves the layer (and its keys) to position `to`; the proxy keeps
    // addressing its own position.
    void SetTexturePriority(int32_t to);
    // "mapping", "mode" or "method" anywhere in the name, in any case: the
    // integer parameter; empty for any other name.
    Variant GetTextureAttribute(const Variant& name);
    void SetTextureAttribute(const Variant& name, const Variant& value);

    int32_t Surface() const { return m_surface; }

protected:
    ~CSurfaceProxy() override = default;

private:
    // Runs body(primitive) while the object lives; false without one.
    template <class Body>
    bool WithSurface(Body&& body)
    {
        bool ran = false;
        m_target.Reach([&] {
            if (m_target.Primitive()) {
                ran = true;
                body(*m_target.Primitive());
            }
        });
        return ran;
    }
    // The layer element the update links are kept on; null when the
    // primitive keeps none for this surface and layer.
    void* LinkElement(CPrimitive& primitive) const;
    int32_t ReadColor(const char* member, int32_t property);
    void WriteColor(const char* member, int32_t property, int32_t color);

    CElementTarget m_target;
    int32_t m_surface;
    int32_t m_layer;
};

} // namespace orvia::automation
