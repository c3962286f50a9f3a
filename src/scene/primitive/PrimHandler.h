#pragma once

// CPrimHandler: the driver of a plug-in's external object, the object that
// does the drawing and timeline work of a proxy-based primitive. It holds
// the object (one reference) and the ids of the thirteen methods it may
// have; a method the object lacks keeps the id -1 and its calls are
// skipped, answering the call's preset result.
//
// The state array that several calls pass is a one-dimensional array of 48
// doubles: element i is the value of attribute id i in the animation state.

#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CAnimationState;

namespace orvia {
class CDispatchObject;
}

class CPrimHandler
{
public:
    // Method slots, in the order of the handler's table.
    enum Method
    {
        kEnable,
        kRender,
        kSetGLRenderState,
        kTransform,
        kActivate,
        kOnTimeline,
        kTrigger,
        kArm,
        kDisable,
        kLoad,
        kUnload,
        kDispose,
        kUpdate,
        kMethodCount
    };
    // Elements of the state array.
    static constexpr int32_t kStateValues = 48;

    CPrimHandler() { m_ids.fill(orvia::DISPID_UNKNOWN); }
    ~CPrimHandler();
    CPrimHandler(const CPrimHandler&) = delete;
    CPrimHandler& operator=(const CPrimHandler&) = delete;

    // Takes over the caller's reference of `object` (a previous object is
    // released) and resolves the method ids.
    void Attach(orvia::CDispatchObject* object);
    bool IsAttached() const { return m_object != nullptr; }
    orvia::CDispatchObject* GetObject() const { return m_object; }
    // The id of a method, -1 when the object lacks it.
    orvia::DISPID GetId(Method method) const { return m_ids[method]; }

    // The state array of `state`.
    static orvia::Variant StateArray(const CAnimationState& state);

    // The forwarding calls. Each answers false (or its preset) when the
    // object or the method is missing; a call the object failed with an
    // exception throws CallFailed.
    struct CallFailed
    {
        orvia::HRESULT code;
    };
    bool Enable(const CAnimationState& state);
    bool Render(const CAnimationState& state, int32_t frame, int32_t field);
    bool SetGLRenderState(int32_t stateNumber, const CAnimationState* state);
    bool Transform(const CAnimationState& state, int32_t frame, int32_t field);
    bool Activate();
    bool OnTimeline(int32_t hint);
    // E_NOTIMPL when not made.
    orvia::HRESULT Trigger(int32_t frame);
    // E_NOTIMPL when not made.
    orvia::HRESULT Arm(int32_t frame);
    // E_UNEXPECTED when not made.
    orvia::HRESULT Disable();
    bool Dispose();
    // E_NOTIMPL when not made.
    orvia::HRESULT Update(int32_t region, int32_t source, int32_t operation, const QString& data);

private:
    // Calls the method when it is there; false when skipped.
    bool Call(Method method, std::vector<orvia::Variant> arguments, orvia::Variant* result);
    orvia::HRESULT CallForResult(Method method, std::vector<orvia::Variant> arguments, orvia::HRESULT preset);

    orvia::CDispatchObject* m_object = nullptr; // one reference
    std::array<orvia::DISPID, kMethodCount> m_ids{};
};
