// The stored record of a model's vertex buffer, and its draw at a frame
// (without a GL context: what reaches GL is in VboGLTest).

#include "core/types/MeshObject.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/HResult.h"
#include "render/3DObjectVBO.h"
#include "scene/animation/AnimationState.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia::test {
namespace {

void AddSquare(CMeshObject* mesh, float x0, float y0, float x1, float y1)
{
    const int32_t first = mesh->GetVerticies()->GetSize();
    mesh->GetVerticies()->Add(CSVector(x0, y0, 0));
    mesh->GetVerticies()->Add(CSVector(x1, y0, 0));
    mesh->GetVerticies()->Add(CSVector(x1, y1, 0));
    mesh->GetVerticies()->Add(CSVector(x0, y1, 0));
    const auto v = [first](int i) { return static_cast<uint16_t>(first + i); };
    mesh->GetTriangles()->Add(CMeshTriangle(v(0), v(1), v(2), 0, 0, 0));
    mesh->GetTriangles()->Add(CMeshTriangle(v(0), v(2), v(3), 0, 0, 0));
}

std::vector<uint8_t> Store(C3DObjectVBO& vbo)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        vbo.Serialize(ar);
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(C3DObjectVBO& vbo, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    vbo.Serialize(ar);
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

class ObjectVboRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddSquare(&left, 0, 0, 1, 1);
        AddSquare(&right, 1, 0, 2, 1);
        first.mesh = &left;
        second.mesh = &right;
        second.surface = 1;
    }
    std::vector<ModelGroup> Model() const { return {first, second}; }

    CMeshObject left, right;
    ModelGroup first, second;
};

TEST_F(ObjectVboRecordTest, LoadedBufferStoresItsLayoutAndLoadsAgainFromTheModel)
{
    C3DObjectVBO vbo(nullptr, Model());
    ASSERT_EQ(vbo.Load(0), kVboOk);
    std::vector<uint8_t> expected;
    Put32(expected, 1);  // version
    Put32(expected, C3DObjectVBO::kRecordLoaded);
    Put32(expected, 2);  // groups
    Put32(expected, 0);  // surface
    Put32(expected, 6);  // indices
    Put32(expected, 1);
    Put32(expected, 6);
    Put32(expected, 12);  // vertices: each triangle corner its own (flat normals)
    EXPECT_EQ(Store(vbo), expected);

    C3DObjectVBO loaded(nullptr, Model());
    Load(loaded, expected);
    EXPECT_TRUE(loaded.IsLoaded()) << "a loaded buffer's record asks for a load";
    EXPECT_EQ(loaded.LastLoadResult(), kVboOk);
    EXPECT_TRUE(loaded.StoredLayoutMatches());
    EXPECT_EQ(loaded.Vertices().size(), 12u);
    EXPECT_FALSE(loaded.IsStripped());
}

TEST_F(ObjectVboRecordTest, StripWishAndStripsSurviveTheRecord)
{
    C3DObjectVBO vbo(nullptr, Model());
    vbo.SetStripWanted(true);
    ASSERT_EQ(vbo.Load(0), kVboOk);
    ASSERT_TRUE(vbo.IsStripped());
    const std::vector<uint8_t> bytes = Store(vbo);
    EXPECT_EQ(bytes[4], C3DObjectVBO::kRecordLoaded | C3DObjectVBO::kRecordStripWanted | C3DObjectVBO::kRecordStripped);

    C3DObjectVBO loaded(nullptr, Model());
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.StripWanted());
    EXPECT_TRUE(loaded.IsStripped());
    EXPECT_TRUE(loaded.StoredLayoutMatches());
    EXPECT_EQ(loaded.Groups()[0].indices, vbo.Groups()[0].indices);
}

TEST_F(ObjectVboRecordTest, UnloadedBufferRecordDoesNotLoad)
{
    C3DObjectVBO vbo(nullptr, Model());
    const std::vector<uint8_t> bytes = Store(vbo);
    EXPECT_EQ(bytes.size(), 16u) << "version, flags, no groups, no vertices";
    C3DObjectVBO loaded(nullptr, Model());
    Load(loaded, bytes);
    EXPECT_FALSE(loaded.IsLoaded());
    EXPECT_TRUE(loaded.StoredLayoutMatches());
}

TEST_F(ObjectVboRecordTest, ShortCountsAreReadAsSixteenBitWords)
{
    std::vector<uint8_t> bytes;
    Put32(bytes, 1);
    Put32(bytes, C3DObjectVBO::kRecordLoaded);
    Put16(bytes, 2);
    Put32(bytes, 0);
    Put16(bytes, 6);
    Put32(bytes, 1);
    Put16(bytes, 6);
    Put16(bytes, 12);
    C3DObjectVBO loaded(nullptr, Model());
    loaded.SetShortCounts(true);
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_TRUE(loaded.StoredLayoutMatches());

    C3DObjectVBO wide(nullptr, Model());
    EXPECT_THROW(Load(wide, bytes), CArchiveException) << "the same bytes read as 32-bit counts run short";
}

TEST_F(ObjectVboRecordTest, ChangedModelIsNoticed)
{
    C3DObjectVBO vbo(nullptr, {first});
    ASSERT_EQ(vbo.Load(0), kVboOk);
    C3DObjectVBO loaded(nullptr, Model());
    Load(loaded, Store(vbo));
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_FALSE(loaded.StoredLayoutMatches());

    C3DObjectVBO empty(nullptr, {});
    Load(empty, Store(vbo));
    EXPECT_EQ(empty.LastLoadResult(), orvia::E_POINTER) << "a load without a model fails, the record is still read";
    EXPECT_FALSE(empty.IsLoaded());
}

TEST_F(ObjectVboRecordTest, BadRecordsThrowTheArchiveException)
{
    const auto record = [](uint32_t version, uint32_t flags, std::vector<uint32_t> rest) {
        std::vector<uint8_t> bytes;
        Put32(bytes, version);
        Put32(bytes, flags);
        for (uint32_t value : rest)
            Put32(bytes, value);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int cause;
    } cases[] = {
        {"empty", {}, CArchiveException::endOfFile},
        {"version 0", record(0, 0, {0, 0}), CArchiveException::badSchema},
        {"version 2", record(2, 0, {0, 0}), CArchiveException::badSchema},
        {"unknown flag", record(1, 0x8, {0, 0}), CArchiveException::badSchema},
        {"negative group count", record(1, 0, {0xFFFFFFFF, 0}), CArchiveException::badSchema},
        {"too many groups", record(1, 0, {0x7FFFFFFF}), CArchiveException::badSchema},
        {"many groups, few bytes", record(1, 0, {100000, 0, 6}), CArchiveException::endOfFile},
        {"negative index count", record(1, 0, {1, 0, 0x80000000, 0}), CArchiveException::badSchema},
        {"no vertex count", record(1, 0, {1, 0, 6}), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        C3DObjectVBO vbo(nullptr, Model());
        try {
            Load(vbo, c.bytes);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_FALSE(vbo.IsLoaded()) << c.what;
    }
}

class StateSource : public IAnimationStateSource
{
public:
    const CAnimationState* GetAnimationStateAt(int32_t frame, int32_t field) override
    {
        asked.emplace_back(frame, field);
        return answer;
    }
    std::vector<std::pair<int32_t, int32_t>> asked;
    const CAnimationState* answer = nullptr;
};

TEST_F(ObjectVboRecordTest, DrawAtFrameAsksTheOwnerForItsState)
{
    C3DObjectVBO vbo(nullptr, Model());
    EXPECT_LT(vbo.DrawAtFrame(10, 1), 0) << "no state source";
    StateSource source;
    vbo.SetAnimationStateSource(&source);
    EXPECT_LT(vbo.DrawAtFrame(10, 1), 0) << "no state at that frame";
    CAnimationState state;
    source.answer = &state;
    EXPECT_LT(vbo.DrawAtFrame(12, 2), 0) << "not loaded";
    const std::vector<std::pair<int32_t, int32_t>> asked{{10, 1}, {12, 2}};
    EXPECT_EQ(source.asked, asked);
    EXPECT_LT(vbo.Draw(nullptr), 0);
}

} // namespace
} // namespace orvia::test
