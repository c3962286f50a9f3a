// The records of loops and pauses, as the scene's loaders reach them
// through the primitive factory: the base record and a version word; a
// later version is refused as a bad schema, earlier ones load.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> StoreControl(CPrimitive& primitive)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        primitive.Serialize(ar);
        ar.Close();
    }
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

void LoadControl(CPrimitive& primitive, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    primitive.Serialize(ar);
}

std::vector<uint8_t> ControlWithVersion(std::vector<uint8_t> bytes, int32_t version)
{
    std::memcpy(bytes.data() + bytes.size() - 4, &version, 4);
    return bytes;
}

class ControlRecord : public ::testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        CLoopPrimitive::RegisterType();
        CPausePrimitive::RegisterType();
    }
};

TEST_P(ControlRecord, VersionOneAndBelowLoadAndVersionTwoIsABadSchema)
{
    const int32_t type = GetParam();
    std::unique_ptr<CPrimitive> stored(CSceneGraph::CreatePrimitive(type));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetTypeId(), type);
    EXPECT_EQ(stored->GetRenderPassMask(), orvia::ptype::kMaskTimelineControl);
    const std::vector<uint8_t> bytes = StoreControl(*stored);
    int32_t version = 0;
    std::memcpy(&version, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(version, 1);

    for (int32_t accepted : {1, 0, -5}) {
        std::unique_ptr<CPrimitive> loaded(CSceneGraph::CreatePrimitive(type));
        EXPECT_NO_THROW(LoadControl(*loaded, ControlWithVersion(bytes, accepted))) << accepted;
    }
    std::unique_ptr<CPrimitive> refused(CSceneGraph::CreatePrimitive(type));
    try {
        LoadControl(*refused, ControlWithVersion(bytes, 2));
        FAIL() << "version 2 loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

INSTANTIATE_TEST_SUITE_P(LoopAndPause, ControlRecord, ::testing::Values(orvia::ptype::Loop, orvia::ptype::Pause));

} // namespace
