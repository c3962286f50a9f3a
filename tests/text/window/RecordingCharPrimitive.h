#pragma once

// A stand-in for the character primitive (type 17) that text windows make
// for their animated elements: it notes what the window asks of it. Tests
// register MakeRecording with the primitive factory for type 17.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/ports/CharElementPrimitive.h"

#include <memory>

namespace orvia::test {

// Counts the stand-ins alive, and which load throws (0: none).
inline int g_alive = 0;
inline int g_loads = 0;
inline int g_throwOnLoad = 0;

// What the window asks of a character primitive, noted.
class RecordingCharPrimitive : public CPrimitive, public orvia::ICharElementPrimitive
{
public:
    RecordingCharPrimitive() : CPrimitive(true)
    {
        SetTypeId(orvia::ptype::AnimatedElement);
        ++g_alive;
    }
    ~RecordingCharPrimitive() override { --g_alive; }

    void Serialize(CArchive& ar) override
    {
        CPrimitive::Serialize(ar);
        if (ar.IsLoading() && ++g_loads == g_throwOnLoad)
            throw CArchiveException(CArchiveException::badSchema);
    }
    void BeginAnimating(CMyElementObj* e, CWindow2D* w) override
    {
        element = e;
        window = w;
        began = true;
    }
    void SetWindow(CWindow2D* w) override { window = w; }
    CMyElementObj* SetElement(CMyElementObj* e) override { return element = e; }
    CMyElementObj* GetElement() const override { return element; }
    CWindow2D* GetWindow() const override { return window; }
    void SetMaskInside(bool inside) override { maskInside = inside; }
    void SetMaskGroup(uint8_t group) override { maskGroup = group; }
    void Reload() override { ++reloaded; }
    bool Prepare() override
    {
        ++prepared;
        // The node exists and is named when the primitive prepares.
        preparedWithNode = GetOwnerNode() != nullptr;
        return true;
    }

    CMyElementObj* element = nullptr;
    CWindow2D* window = nullptr;
    bool began = false;
    bool maskInside = false;
    uint8_t maskGroup = 0;
    int prepared = 0;
    int reloaded = 0;
    bool preparedWithNode = false;
};

inline std::unique_ptr<CPrimitive> MakeRecording(int32_t, int32_t)
{
    return std::make_unique<RecordingCharPrimitive>();
}

inline std::unique_ptr<CPrimitive> MakePlain(int32_t, int32_t)
{
    return std::make_unique<CPrimitive>(true);
}

inline RecordingCharPrimitive* Recorded(const CNode* node)
{
    return node ? dynamic_cast<RecordingCharPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace orvia::test
