#pragma once

// CTransformProxy: one named transformation (animation) of a node as a
// script sees it: its in and out frames, loop and hold settings, the node's
// window position at its start, its key frames, its hot spots, and the
// attributes it inherits when the node switches to it.
//
// It keeps the node (through the node's liveness token) and the
// transformation's name, and finds the transformation by name at each call:
// once the node is gone or the transformation was deleted (its transition
// deleted from the scene), every member answers its neutral result.
//
// Members, in map order: XPosition, YPosition, KeyFrames, Loop,
// HoldLastFrame, InTime, OutTime, InheritState, InheritedAttributes,
// ExcludeAsInheritedAttributes, AppendToInheritedAttributes,
// InheritAllAttributes, GetHotSpotMgr, InheritTextureFrame, SmoothLoop,
// AllowSmoothLoop, DBLinkedKeyFrames.

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <functional>

class CNode;
class CTransformation;

namespace orvia::automation {

class CTransformProxy : public CDispatchObject
{
public:
    // The dynamically created form: no transformation.
    CTransformProxy();
    // The transformation `name` of `node`.
    CTransformProxy(CNode& node, const QString& name);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransformProxy"; }

    int32_t GetXPosition();
    int32_t GetYPosition();
    CDispatchObject* GetKeyFrames(bool dbLinkedOnly);
    bool GetLoop();
    void SetLoop(bool loop);
    bool GetHoldLastFrame();
    void SetHoldLastFrame(bool hold);
    int32_t GetInTime();
    void SetInTime(int32_t frame);
    int32_t GetOutTime();
    void SetOutTime(int32_t frame);
    bool GetInheritState();
    void SetInheritState(bool inherit);
    Variant GetInheritedAttributes();
    // The three list writers: `clear` empties the list first, `exclude`
    // removes the named attributes instead of appending them.
    void SetInheritedAttributes(const Variant& names, bool clear, bool exclude);
    void InheritAllAttributes();
    CDispatchObject* GetHotSpotMgr();
    bool GetInheritTextureFrame();
    void SetInheritTextureFrame(bool inherit);
    bool GetSmoothLoop();
    bool GetAllowSmoothLoop();
    void SetAllowSmoothLoop(bool allow);

protected:
    ~CTransformProxy() override = default;
    void OnFinalRelease() override;

private:
    // Runs body(node, transformation) while both exist; false otherwise.
    bool WithTransformation(const std::function<void(CNode&, CTransformation&)>& body) const;
    // The window position of the node at the transformation's start; -1
    // when it cannot be had.
    int32_t StartPosition(bool vertical);

    CLiveTarget<CNode> m_node;
    QString m_name;
};

} // namespace orvia::automation
