// The legacy FBX animation block of old transformations: read by its
// grammar to its last byte, whatever its version, key interpolations and
// counts; a block that ends early is the archive's end of file.

#include "models3d/fbx/FBXParser.h"
#include "models3d/fbx/FbxNode.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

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

} // namespace fbx_legacy_block_test
