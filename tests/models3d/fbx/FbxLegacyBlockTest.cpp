// The legacy FBX animation block of old transformations: read by its
// grammar to its last byte, whatever its version, key interpolations and
// counts; a block that ends early is the archive's end of file. Reached
// through the transformation record of version 7, which steps over it.

#include "FbxTestSupport.h"

#include "models3d/fbx/FBXParser.h"
#include "models3d/fbx/FbxLegacyAnimationReader.h"
#include "models3d/fbx/FbxNode.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationRecord.h"
#include "scene/ports/LegacyFbxAnimation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fbx_legacy_block_test {

using namespace orvia::fbx;

class Block
{
public:
    Block& I32(int32_t v) { return Raw(&v, 4); }
    Block& I64(int64_t v) { return Raw(&v, 8); }
    Block& F32(float v) { return Raw(&v, 4); }
    Block& F64(double v) { return Raw(&v, 8); }
    // A short archive string: its length byte, then its bytes.
    Block& Str(const std::string& s)
    {
        bytes.push_back(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Block& CurveNode(const std::string& name, int32_t count)
    {
        return Str(name).Str("type").I32(0).I32(1).I32(2).I32(count);
    }
    std::vector<uint8_t> bytes;

private:
    Block& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// Reads the block followed by a marker word; the marker read right after
// shows the block was consumed exactly.
void ReadBlock(const std::vector<uint8_t>& block, FbxNode& node)
{
    std::vector<uint8_t> bytes = block;
    const uint32_t marker = 0xC0FFEE;
    const auto* m = reinterpret_cast<const uint8_t*>(&marker);
    bytes.insert(bytes.end(), m, m + 4);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CFBXParser::SerializeLegacyAnimation(node, ar);
    uint32_t after = 0;
    ar >> after;
    EXPECT_EQ(after, marker);
}

TEST(FbxLegacyBlock, IsReadToItsLastByteByVersionAndKeyKind)
{
    struct Case
    {
        const char* name;
        int32_t version;
        std::function<void(Block&)> keys;   // the level-3 record's keys
        int32_t keyCount;
        double fieldOfView;
    };
    const Case cases[] = {
        {"version 1: no field of view, no defaults", 1, [](Block&) {}, 0, 25.115},
        {"linear key", 3, [](Block& b) { b.F64(2.5).I64(10).I32(4); }, 1, 40.0},
        {"constant key", 3, [](Block& b) { b.F64(2.5).I64(10).I32(2).I32(0); }, 1, 40.0},
        {"cubic TCB key: three floats", 3,
         [](Block& b) { b.F64(2.5).I64(10).I32(8).I32(0x200).F32(0).F32(0).F32(0).I32(0).I32(0); }, 1, 40.0},
        {"cubic automatic key: four doubles", 2,
         [](Block& b) { b.F64(2.5).I64(10).I32(8).I32(0x100).F64(0).F64(0).F64(0).F64(0).I32(0).I32(0); }, 1, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block b;
        b.I32(c.version).Str("Shot").I32(7).I32(1);
        b.Str("Take 001");
        if (c.version > 1) {
            b.F64(40.0);
        }
        b.I32(1).F64(33.0).I32(5).I32(4);   // one camera key, linear
        if (c.version > 2) {
            for (int i = 0; i < 12; ++i) {
                b.F64(i == 0 ? 7.0 : 0.0);
            }
        }
        b.Str("root").I32(1);
        b.CurveNode("T", 1).CurveNode("X", 1).CurveNode("Keys", c.keyCount);
        c.keys(b);
        FbxNode node;
        ReadBlock(b.bytes, node);
        EXPECT_EQ(node.GetName(), "Shot");
        EXPECT_EQ(node.GetAttributeType(), AttributeType::Camera);
        EXPECT_EQ(node.Camera().fieldOfView, c.fieldOfView);
        EXPECT_EQ(node.DefaultTranslation()[0], c.version > 2 ? 7.0 : 0.0);
        ASSERT_EQ(node.GetTakeNodeCount(), 1);
        // A level-3 record without keys makes no curve.
        EXPECT_EQ(node.GetTakeNode(0)->curves.count("T|X|Keys"), c.keyCount > 0 ? 1u : 0u);
    }
}

TEST(FbxLegacyBlock, ABlockThatEndsEarlyIsTheEndOfTheFile)
{
    Block b;
    b.I32(3).Str("Null").I32(1).I32(2).Str("Take 001");
    FbxNode node;
    CMemFile file(b.bytes);
    CArchive ar(&file, CArchive::load);
    try {
        CFBXParser::SerializeLegacyAnimation(node, ar);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

// ---------------------------------------------------------------------------
// The block inside a transformation record of version 7

// A record of version 7: the version, the block flag, the block when there
// is one, then the body of the version-1 record of "A" (start 5, 3 frames,
// XPosition 2.5 at frame 1).
std::vector<uint8_t> Version7Record(int32_t flag, const std::vector<uint8_t>& block)
{
    CTransformation source("A", nullptr);
    source.SetStart(5);
    source.Resize(2.0f, false, true);
    source.SetKey(orvia::attr::XPosition, 1, 2.5, orvia::interp::Linear);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        CTransformationRecord::Store(source, ar, CTransformation::FrameRange(), false);
        ar.Close();
    }
    const std::span<const uint8_t> stored = out.GetData();
    Block record;
    record.I32(7).I32(flag);
    record.bytes.insert(record.bytes.end(), block.begin(), block.end());
    // The current record's empty hot-spot section (8 bytes before the
    // another-follows flag) has no place in a version-1 body.
    constexpr std::ptrdiff_t kHotSpotSection = 8;
    record.bytes.insert(record.bytes.end(), stored.begin() + 4, stored.end() - 1 - kHotSpotSection);
    record.bytes.push_back(stored.back());
    return record.bytes;
}

// A camera block of version 3 with one take and one level-3 curve of a
// cubic TCB key.
std::vector<uint8_t> CameraBlock()
{
    Block b;
    b.I32(3).Str("Shot").I32(7).I32(1).Str("Take 001").F64(40.0);
    b.I32(1).F64(33.0).I32(5).I32(4);
    for (int i = 0; i < 12; ++i) {
        b.F64(1.0);
    }
    b.Str("root").I32(1).CurveNode("T", 1).CurveNode("X", 1).CurveNode("Keys", 1);
    b.F64(2.5).I64(10).I32(8).I32(0x200).F32(0).F32(0).F32(0).I32(0).I32(0);
    return b.bytes;
}

class LegacyFbxRecord : public orvia::test::fbxtest::FbxSceneTest
{
protected:
    // The cause of the archive exception that reading the record into a
    // transformation "old" throws, -1 when it reads; `t` is what it holds.
    int Load(const std::vector<uint8_t>& bytes, CTransformation& t)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        try {
            EXPECT_FALSE(t.Serialize(ar));
            return -1;
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
    }

    orvia::fbx::FbxLegacyAnimationReader reader;
    orvia::ScopedService<orvia::ILegacyFbxAnimation> readerSlot{&reader};
};

TEST_F(LegacyFbxRecord, StepsOverTheBlockOrRefusesTheRecord)
{
    // A stream that ends inside the block.
    std::vector<uint8_t> truncated = Version7Record(1, CameraBlock());
    truncated.resize(8 + CameraBlock().size() - 20);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool canvasScene;
        bool readerInstalled;
        int cause;   // -1: read
    };
    const Case cases[] = {
        {"flag 0: no block follows", Version7Record(0, {}), true, true, -1},
        {"flag set: the block is stepped over", Version7Record(1, CameraBlock()), true, true, -1},
        {"any flag but 0 means a block", Version7Record(-1, CameraBlock()), true, true, -1},
        {"flag 0 needs no canvas scene", Version7Record(0, {}), false, true, -1},
        {"no canvas scene to make the node for", Version7Record(1, CameraBlock()), false, true,
         CArchiveException::badClass},
        {"no FBX layer", Version7Record(1, CameraBlock()), true, false, CArchiveException::badClass},
        {"a block that ends early", truncated, true, true, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->scene = c.canvasScene ? scene.get() : nullptr;
        orvia::ScopedService<orvia::ILegacyFbxAnimation> installed(c.readerInstalled ? &reader : nullptr);
        CTransformation t("old", nullptr);
        EXPECT_EQ(Load(c.bytes, t), c.cause);
        if (c.cause >= 0) {
            // A refused record leaves the transformation as it was.
            EXPECT_EQ(t.GetName(), "old");
            continue;
        }
        EXPECT_EQ(t.GetName(), "A");
        EXPECT_EQ(t.GetStart(), 5);
        EXPECT_EQ(t.GetLength(), 3);
        KeyFrame key;
        ASSERT_TRUE(t.GetKeyData(orvia::attr::XPosition, 1, key));
        EXPECT_EQ(key.value, 2.5);
    }
    host->scene = scene.get();
    // Nothing of the block reaches the canvas scene.
    EXPECT_EQ(CFBXParser::SceneOf(scene.get()), nullptr);
}

} // namespace fbx_legacy_block_test
