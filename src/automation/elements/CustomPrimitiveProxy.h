#pragma once

// CCustomPrimitiveProxy: the element proxy of a custom object
// (CCustomPrimitive, an object a plug-in class draws and edits; element
// kind 5, "StaticElement"). The object is no node of a scene, so the
// element members that need a node answer their empty results; the proxy
// reaches the object through the object's own liveness token, and once the
// object is gone its members raise "invalid item".
//
// Members after the element's: ID (the id the message's custom-object
// array gave the object) and Class (its class name, "???" until one is
// given), and Scene (the scene proxy of the canvas the plug-in's root
// object had active when the proxy was made for one of the object's events;
// nothing otherwise). Update raises the object's update event for its
// plug-in instead of redrawing the canvas; Properties qualifies a bare name
// with the client context of the root object the proxy was made on behalf
// of (none: an empty one) and "::", and passes the object's class id to the
// custom-property store.
//
// The root object and the scene proxy, either may be null, are held with
// one reference each from construction to the final release.

#include "automation/elements/ElementProxy.h"

#include <memory>

class CCustomPrimitive;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CCustomPrimitiveProxy : public CElementProxy
{
public:
    explicit CCustomPrimitiveProxy(CCustomPrimitive* object, CDispatchObject* root = nullptr,
                                   CDispatchObject* scene = nullptr);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CCustomPrimitiveProxy"; }

    int32_t GetId();
    QString GetClass();
    // The held scene proxy with a new reference; null without one.
    CDispatchObject* GetScene();
    void Update() override;
    CDispatchObject* Properties(const QString& name) override;

protected:
    ~CCustomPrimitiveProxy() override = default;
    void OnFinalRelease() override;

private:
    // Runs body(object) while the object lives; nothing without one. A gone
    // object raises "invalid item".
    template <class Body>
    void WithObject(Body&& body) const;

    // The client context of the root object with its "::" ("::" alone without one).
    QString ClientContext() const;

    CCustomPrimitive* m_object;
    std::shared_ptr<LivenessToken> m_alive;
    CDispatchObject* m_root;
    CDispatchObject* m_scene;
};

} // namespace orvia::automation
