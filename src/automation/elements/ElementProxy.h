#pragma once

// CElementProxy: the automation object of one graphic element of a scene,
// a primitive together with the node that owns it, and the base of every
// element proxy class. Scripts get one from the factory CreateElementProxy
// (ElementProxyFactory.h), which picks the class by the primitive's type id.
//
// The proxy keeps no copy of the element's state: every member reads and
// writes the primitive, its node and the canvas at the time of the call.
// Only the element kind and the clip rectangle live in the proxy. It reaches
// the element through the node's liveness token (ElementTarget.h): once the
// element is gone every member raises "invalid item".
//
// When the client came through a node proxy, the proxy keeps one reference
// on it and Node hands that same proxy back; otherwise Node makes a fresh
// proxy of the element's node each time (through the node proxy factory).
//
// Members, in map order (their ids): Rect, Text, RGBAImage, Image, Name,
// AntiAlias, Type, Node, UniqueID, Continuous, ClipRect, Properties, Move,
// Update, LoadFromURL, ThumbnailImage, RetrieveDispatchMap, VLUpdateEnable,
// ExternalUpdateEnable, MaskToLayer, SetMaskOptions, GetMaskOptions,
// Metadata, ShowInAltT, MoveByCOR, AlignCOR, AlignCOREx,
// CenterRelativeToPosition. Subclasses append theirs after these.
//
// Members split over ElementProxy.cpp (names, switches, masks),
// ElementProxyMap.cpp (the member table) and ElementProxyMove.cpp (moves
// and the centre of rotation).

#include "automation/elements/ElementTarget.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/ports/AutomationProxy.h"

#include <QString>

#include <cstdint>
#include <functional>

class CNode;
class CPrimitive;

namespace orvia::automation {

class IElementCanvas;

class CElementProxy : public CDispatchObject, public IAutomationProxy
{
public:
    static constexpr int kMemberCount = 28;
    // The longest node name a rename stores.
    static constexpr int kMaxNameLength = 128;
    // Layers MaskToLayer accepts (0 for none).
    static constexpr int32_t kMaxMaskLayer = 7;

    // The element `primitive` (may be null) of `node` (null: the
    // primitive's owner node).
    CElementProxy(CPrimitive* primitive, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CElementProxy"; }
    // The scene's handle on the proxy drops one dispatch reference.
    void Release() override { CDispatchObject::Release(); }
    using CDispatchObject::AddRef;

    // ---- the element's operations; subclasses override them ----
    virtual CDispatchObject* Rect();
    virtual CDispatchObject* Text();
    virtual CDispatchObject* GetImage();
    // RGBAImage: the same image object as Image unless a class says otherwise.
    virtual CDispatchObject* GetImageData() { return GetImage(); }
    virtual void SetImageData(CDispatchObject* image);
    virtual void SetImage(CDispatchObject* image);
    virtual Variant GetName();
    virtual void SetName(const Variant& name);
    // Whether the element is drawn anti-aliased: always, never, or as its
    // output channel says (false without an output). Set: always or never.
    virtual bool GetAntiAlias();
    virtual void SetAntiAlias(bool on);
    virtual int32_t GetType() { return m_kind; }
    virtual CDispatchObject* GetNode();
    virtual QString GetUniqueID();
    virtual void ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual CDispatchObject* Properties(const QString& name);
    virtual bool Move(int32_t x, int32_t y, int32_t frame, bool relative);
    virtual bool MoveByCOR(int32_t x, int32_t y, int32_t frame, bool relative);
    virtual bool AlignCOREx(double xAlign, double yAlign, double zAlign, int32_t frame, int32_t flags);
    virtual void Update();
    virtual bool LoadFromURL(const Variant& url);
    virtual CDispatchObject* RetrieveDispatchMap();
    virtual bool GetVLUpdateEnable();
    virtual void SetVLUpdateEnable(bool enable);
    virtual bool GetExternalUpdateEnable();
    virtual void SetExternalUpdateEnable(bool enable);
    virtual bool SetMaskOptions(bool maskObject, bool softMask, bool maskInside, bool alphaTrim);
    // Each non-null pointer gets its switch as 0 or 1.
    virtual bool GetMaskOptions(Variant* maskObject, Variant* softMask, Variant* maskInside, Variant* alphaTrim);
    virtual bool GetShowInAltT();
    virtual void SetShowInAltT(bool show);
    virtual bool GetCenterRelativeToPosition();
    virtual void SetCenterRelativeToPosition(bool on);

    // Keeps `nodeProxy` (the node proxy the client came through; one
    // reference is added) for Node and for the namespace of Properties.
    void KeepNodeProxy(IAutomationProxy* nodeProxy);
    // A bare custom-property namespace qualified with the client's context
    // (the kept node proxy's), "::" without one; a name holding "::" as it is.
    QString QualifyPropertyName(const QString& name) const;

    // ---- members that no subclass changes ----
    // The "Continuous Update" switch of the primitive, or without one of
    // the node's primitive.
    bool GetContinuous();
    void SetContinuous(bool on);
    int32_t GetMaskToLayer();
    void SetMaskToLayer(int32_t layer);
    CDispatchObject* GetMetadata();
    bool ThumbnailImage(const Variant& file);

    // The clip rectangle applied to `rect` (left, top, right, bottom): a
    // new rectangle proxy of the intersection, all zero when empty.
    CDispatchObject* ClipToRect(const int32_t rect[4]) const;
    // Runs body(primitive, node) while the element lives (the primitive may
    // be null); false when there is no element. A gone element raises
    // "invalid item".
    bool ReachElement(const std::function<void(CPrimitive*, CNode*)>& body) const;
    // Redraws the active canvas view for the primitive: bit 0 of `flags`
    // invalidates it, a value above 1 posts its refresh message. Only on
    // the user-interface thread.
    static void RedrawCanvasView(CPrimitive* primitive, uint32_t flags);

    // The key of the primitive's property container: its identifier, made
    // when it has none yet.
    static QString PropertyKeyOf(CPrimitive& primitive);

protected:
    ~CElementProxy() override;

    // Runs body(primitive) when the element has a primitive and lives;
    // answers `empty` without one. A gone element raises "invalid item".
    template <class Result, class Body>
    Result WithPrimitive(Result empty, Body&& body)
    {
        Result result = empty;
        m_target.Reach([&] {
            if (m_target.Primitive())
                result = body(*m_target.Primitive());
        });
        return result;
    }
    template <class Body>
    void WithPrimitive(Body&& body)
    {
        m_target.Reach([&] {
            if (m_target.Primitive())
                body(*m_target.Primitive());
        });
    }
    const CElementTarget& Target() const { return m_target; }
    // The node proxy kept by KeepNodeProxy (no reference added); null without one.
    IAutomationProxy* KeptNodeProxy() const { return m_nodeProxy; }
    // The property object of the primitive's container (keyed by its
    // identifier, made when missing) for a qualified name, with one
    // reference for the caller; null without the custom-property store.
    static CDispatchObject* PropertyOf(CPrimitive& primitive, const QString& qualifiedName);
    // The same for the registrations of another object kind (a row's 30).
    static CDispatchObject* PropertyOf(CPrimitive& primitive, const QString& qualifiedName, int32_t kind);
    // The property object of the container `key` for the object kind the
    // registrations list (30 for a text window's fields and rows); null
    // without the store or a key.
    static CDispatchObject* PropertyOfContainer(const QString& key, const QString& qualifiedName, int32_t kind);
    // Tells the views of the node's document about a change (code and argument).
    static void RefreshElementViews(CNode* node, uint32_t code, uint32_t argument);
    static IElementCanvas* Canvas();

    int32_t m_kind;

private:
    bool PositionAt(int32_t x, int32_t y, int32_t frame, bool byCentre);

    CElementTarget m_target;
    IAutomationProxy* m_nodeProxy = nullptr; // one reference; null when not reached through one
    int32_t m_clip[4];
};

} // namespace orvia::automation
