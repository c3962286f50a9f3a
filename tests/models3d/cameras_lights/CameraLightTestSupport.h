#pragma once

// Helpers of the camera and light tests: archive bytes in and out, a
// little-endian record writer, scene nodes with keys, and message-stream
// sections that hold nothing of their own.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "output/ports/OutputCameraView.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/stream/StreamTestSupport.h"
#include "support/scene/FakeSceneOutput.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvia::test::camlight {

using stream::Bytes;
using stream::Load;
using stream::Store;

// Little-endian values, appended in order.
class RecordWriter
{
public:
    RecordWriter& I32(int32_t value) { return Raw(&value, 4); }
    RecordWriter& F32(float value) { return Raw(&value, 4); }
    RecordWriter& F64(double value) { return Raw(&value, 8); }
    // A short narrow string as the archive writes it: a length byte, then the bytes.
    RecordWriter& Narrow(const std::string& text)
    {
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Bytes bytes;

private:
    RecordWriter& Raw(const void* value, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(value);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
};

// The bytes of a record after its first `prefix` bytes.
inline Bytes Tail(const Bytes& bytes, size_t prefix)
{
    return prefix <= bytes.size() ? Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(prefix), bytes.end()) : Bytes{};
}

// A node of the scene for the primitive, linked at the top level.
inline CNode* AddNode(CSceneGraph& scene, CPrimitive* primitive, const QString& name)
{
    auto* node = new CNode(primitive, &scene, true);
    node->SetName(name);
    if (scene.AddLink(node, nullptr, -1, true) < 0) {
        return nullptr;
    }
    return node;
}

inline void Key(CNode* node, int32_t attribute, double value, int32_t frame = 0)
{
    node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
}

// Takes the camera and light kinds out of the primitive factory again (a
// test registered them).
inline void UnregisterCameraAndLightPrimitives()
{
    for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                         ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight, ptype::PositionalLight,
                         ptype::SpotLight, ptype::ColladaDirectionalLight, ptype::ColladaSpotLight}) {
        ServiceOrDefault<PrimitiveFactory>().Register(type, nullptr);
    }
}

// Message-stream sections with nothing of their own to store.
class EmptySections : public ISceneStreamSections
{
public:
    void SerializeTextures(CSceneGraph&, CArchive& ar, int32_t) override
    {
        uint32_t marker = 0;
        if (ar.IsStoring()) {
            ar << marker;
        } else {
            ar >> marker;
        }
    }
    bool HasBackgroundImage(CSceneGraph&) override { return false; }
    void SerializeBackground(CSceneGraph&, CArchive&) override {}
    bool SerializeTransitionRules(CSceneGraph&, CArchive&) override { return false; }
    bool RenderThumbnail(CSceneGraph&, std::vector<uint8_t>&) override { return false; }
    void SetProgress(CSceneGraph&, Progress, const QString&) override {}
};

// The shared fake output with the camera side of an output.
class CameraViewOutput : public FakeSceneOutput, public IOutputCameraView
{
public:
    int32_t GetViewAngleIndex() const override { return viewAngleIndex; }
    int32_t GetViewAngleKind() const override { return viewAngleKind; }
    bool GetEditingViewDistance(double* distance) const override
    {
        if (!editingViewDistance) {
            return false;
        }
        *distance = *editingViewDistance;
        return true;
    }
    uint32_t GetEyeFlags() const override { return eyes; }

    int32_t viewAngleIndex = 0;
    int32_t viewAngleKind = kCameraViewAngle;
    std::optional<double> editingViewDistance;
    uint32_t eyes = kEyeMono;
};

} // namespace orvia::test::camlight
