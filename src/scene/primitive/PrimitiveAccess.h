#pragma once

// CPrimitiveAccess: the automation object that a plug-in's external object
// is given to drive its proxy-based primitive: the primitive's GL display
// lists, the node's automation proxy, the output and scene it plays in, its
// identifiers and extents, and above all the node transform for a frame
// with animation values of the plug-in's own ("Transform").
//
// Members, ids 1 to 12 in this order: "WinDL", "GenWinDL", "ZarnDL",
// "GenZarnDL", "Transform", "Node", "FrameBuffer", "ObjectName",
// "SceneIndex", "SetExtents", "UniqueID", "RefreshID".
//
// It never owns the primitive and reaches it only through the primitive's
// liveness token: once the primitive is gone every member answers its
// failure result (0, -1, empty, null) and changes nothing.
//
// "Transform" takes a one-dimensional array of at most 48 numbers, element
// i for attribute id i, each converted on its own; anything else is refused
// with a log line and the node's own animation is used.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CProxyBasedPrimitive;

namespace orvia {
class LivenessToken;
}

class CPrimitiveAccess : public orvia::CDispatchObject
{
public:
    // Values the "Transform" array may carry.
    static constexpr size_t kMaxTransformValues = 48;
    using TransformValues = std::array<double, kMaxTransformValues>;

    explicit CPrimitiveAccess(CProxyBasedPrimitive* primitive);

    static const orvia::CDispatchMap& Map();
    const orvia::CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CPrimitiveAccess"; }

    int32_t GetWinDL();
    void SetWinDL(int32_t list);
    bool GetGenWinDL();
    void SetGenWinDL(int32_t generate);
    int32_t GetZarnDL();
    void SetZarnDL(int32_t list);
    bool GetGenZarnDL();
    void SetGenZarnDL(int32_t generate);
    void Transform(const orvia::Variant& objData, int32_t frame, int32_t field);
    // The node's automation proxy with a reference for the caller; null on failure.
    orvia::CDispatchObject* GetNode();
    int32_t GetFB();
    QString GetObjectName();
    int32_t GetSceneIndex();
    void SetExtents(const float extents[6]);
    QString GetUniqueID();
    QString GetRefreshID();

    // The values of a "Transform" array, zero-filled past its end; none for
    // anything but a one-dimensional array of at most 48 numbers. Throws
    // CDispatchException for a value that is no array.
    static std::optional<TransformValues> TransformValuesOf(const orvia::Variant& objData);

private:
    // Runs `body` with the primitive while it lives; false when it is gone.
    template <class Body>
    bool WithPrimitive(Body&& body);
    QString PropertyGuid(bool refresh);

    CProxyBasedPrimitive* m_primitive; // not owned; reached through m_liveness
    std::shared_ptr<orvia::LivenessToken> m_liveness;
};
