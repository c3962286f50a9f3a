// Stored mesh primitives of every version from 6 to 27, written field by
// field as each version laid them out (a narrow model path and texture file
// before 27, the layer words of versions 4 to 21, 16-bit buffer indices in
// version 18, the vertex buffer's record from 9, the link from 24), read
// back to the same model; and the bytes version 27 writes for a small
// textured quad, compared with the golden copy in tests/data.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "models3d/primitive/WavefrontPrimitive.h"
#include "models3d/wavefront/ObjReader.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "render/3DObjectVBO.h"
#include "render/MissingImageList.h"
#include "media/movie/MovieMgr.h"
#include "models3d/ports/MovieLayers.h"
#include "platform/archive/ArchiveException.h"
#include "platform/services/ServiceSlot.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace orvia::test::mesh;
using orvia::test::camlight::RecordWriter;

constexpr uint32_t kGlRepeatWrap = 0x2901;
constexpr uint32_t kGlClampWrap = 0x2900;

// The text forms of the archive: narrow (a length byte) and wide (the
// Unicode marker, a length byte, UTF-16 units).
void Text(RecordWriter& out, const std::string& text, bool wide)
{
    if (!wide) {
        out.Narrow(text);
        return;
    }
    out.bytes.insert(out.bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<uint8_t>(text.size())});
    for (const char c : text)
        out.bytes.insert(out.bytes.end(), {static_cast<uint8_t>(c), 0});
}

// A movie manager's block (version 7): the wide path, the flags word, the
// in, out and loop-to points.
void MovieBlock(RecordWriter& out, const std::string& path, uint32_t flags, int32_t in, int32_t outPoint)
{
    out.I32(7);
    Text(out, path, true);
    out.I32(static_cast<int32_t>(flags)).I32(in).I32(outPoint).I32(0);
}

// Loop, playback settings valid, prefetch count valid (none).
constexpr uint32_t kLoopingMovieFlags = 0x1 | 0x10 | 0x800000;
constexpr int32_t kStoredInPoint = 3;
constexpr int32_t kStoredOutPoint = 20;

// `movies`: from version 23 the material is a movie layer whose movie
// record is stored, and the primitive has a movie settings prototype.
Bytes OldRecord(int32_t v, bool movies = false)
{
    CWavefrontPrimitive base;
    RecordWriter out;
    out.bytes = orvia::test::stream::Store([&base](CArchive& ar) { base.CPrimitive::Serialize(ar); });
    out.I32(v);
    if (v >= 7) {
        out.I32(1).I32(0);
        Text(out, "/models/a.obj", v >= 27);
    }
    // Geometry: three vertices (entry 0 first), one triangle.
    out.I32(3);
    for (int i = 0; i < 12; ++i)
        out.F32(static_cast<float>(i));
    out.I32(0).I32(0).I32(0).I32(1);
    for (uint32_t word : {1u, 2u, 3u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
        out.I32(static_cast<int32_t>(word));
    // One material, one textured record.
    out.I32(1);
    if (v >= 10)
        out.I32(1);
    if (v >= 5)
        out.bytes.push_back(1);
    out.Narrow("mat");
    for (int i = 0; i < 16; ++i)
        out.F32(0.5f);
    out.F32(40.0f);
    if (v >= 2) {
        out.I32(movies ? 2 : 1);
        Text(out, movies ? "\\clips\\loop.mov" : "wood.png", v >= 27);
        out.I32(0).I32(0);
        for (float f : {2.0f, 3.0f, 1.0f, 1.0f, 0.25f, 0.5f, 45.0f})
            out.F32(f);
        if (v >= 3)
            out.I32(1);
        if (v >= 5)
            out.F32(0.8f);
        if (v >= 22) {
            out.I32(0);
        } else if (v >= 4) {
            out.I32(0).I32(0).I32(0);
            if (v >= 13)
                out.I32(0);  // clamped
        }
        if (v >= 5)
            out.I32(0).I32(0).I32(1);
        if (v >= 11) {
            out.Narrow("").Narrow("").I32(0).Narrow("").I32(0);
        }
        if (v >= 14)
            out.I32(static_cast<int32_t>(kGlClampWrap)).I32(0);
        if (v >= 23 && movies) {
            out.I32(1);
            MovieBlock(out, "\\clips\\loop.mov", kLoopingMovieFlags, kStoredInPoint, kStoredOutPoint);
            out.I32(0);
        } else if (v >= 23) {
            out.I32(0).I32(0);
        }
    }
    if (v >= 25)
        for (int i = 0; i < 4; ++i)
            out.I32(0x11111111 * (i + 1));
    if (v >= 22)
        out.I32(0x80);
    // One group of the one triangle.
    out.I32(1).Narrow("grp").I32(1).I32(0).I32(0);
    if (v >= 18) {
        out.I32(3);
        for (int i = 0; i < 3; ++i) {
            if (v == 18)
                out.bytes.insert(out.bytes.end(), {static_cast<uint8_t>(i), 0});
            else
                out.I32(i);
        }
    }
    if (v >= 20)
        out.I32(4);
    out.F32(0).F32(0).F32(0).F32(64.0f);
    const orvia::DepthSortTree tree;
    const Bytes stored = orvia::test::stream::Store([&tree](CArchive& ar) { tree.Write(ar); });
    out.bytes.insert(out.bytes.end(), stored.begin(), stored.end());
    out.I32(1).I32(0);
    if (v >= 8 && movies) {
        out.I32(1);
        MovieBlock(out, "", kLoopingMovieFlags | 0x2, 0, -1);  // with ignore pauses
    } else if (v >= 8) {
        out.I32(0);
    }
    if (v >= 18)
        out.I32(0);
    if (v >= 16)
        out.F32(20.0f);
    if (v >= 9) {
        // The buffer's record: not loaded, no groups, no vertices.
        out.I32(C3DObjectVBO::kRecordVersion).I32(0);
        if (v == 18)
            out.bytes.insert(out.bytes.end(), {0, 0, 0, 0});
        else
            out.I32(0).I32(0);
    }
    if (v >= 17)
        out.I32(0);
    if (v >= 23)
        out.I32(0);
    if (v >= 24)
        out.Narrow("scores").Narrow("teams").Narrow("model").I32(2).I32(1).I32(0);
    if (v >= 26)
        out.Narrow("Teams");
    out.I32(1);
    return out.bytes;
}

TEST(MeshStoredVersions, EveryVersionFromSixReadsItsLayout)
{
    orvia::PromptCollector prompts;
    for (int32_t v = 6; v <= 27; ++v) {
        SCOPED_TRACE(v);
        CWavefrontPrimitive loaded;
        ASSERT_EQ(LoadPrimitive(loaded, OldRecord(v)), -1);
        ASSERT_TRUE(loaded.IsLoaded());
        const orvia::MeshModel& model = *loaded.GetModel();
        EXPECT_EQ(model.vertexCount, 3u);
        EXPECT_FLOAT_EQ(model.vertices[11], 11.0f);
        EXPECT_EQ(loaded.GetTriangleCount(), 1u);
        ASSERT_EQ(model.GroupCount(), 1u);
        EXPECT_EQ(model.groups[0]->name, "grp");
        EXPECT_EQ(model.groups[0]->bufferIndices,
                  v >= 18 ? (std::vector<uint32_t>{0, 1, 2}) : std::vector<uint32_t>{});
        ASSERT_EQ(model.MaterialCount(), 1u);
        const orvia::MaterialLayer& layer = *model.materials[0];
        EXPECT_EQ(layer.name, "mat");
        EXPECT_EQ(layer.textureFile, QStringLiteral("wood.png"));
        EXPECT_FLOAT_EQ(layer.textureScale[1], 3.0f);
        EXPECT_FLOAT_EQ(layer.textureRotation, 45.0f);
        EXPECT_TRUE(layer.modulate);
        // Before 13 the wrap is always repeat; the clamp word (13 to 21) or
        // the stored mode (from 14) gives clamp.
        EXPECT_EQ(layer.wrapMode, v >= 13 ? kGlClampWrap : kGlRepeatWrap);
        EXPECT_EQ(layer.linkFlags, v >= 22 ? 0x180u : 0u);
        EXPECT_EQ(loaded.GetStoredFormFlag(), v <= 14);
        EXPECT_FLOAT_EQ(loaded.GetSmoothingAngle(), v >= 16 ? 20.0f : 15.0f);
        EXPECT_EQ(loaded.GetModelPathMember(), v >= 7 ? QStringLiteral("/models/a.obj") : QString());
        EXPECT_STREQ(loaded.GetLinkInfo().table, v >= 24 ? "teams" : "");
        EXPECT_EQ(loaded.GetNarrowName(), v >= 26 ? "Teams" : "");
    }
}

// The movie slots of a program, as far as the stored form asks them: the
// managers read from the record, by layer.
class HeldMovies : public orvia::IMovieLayers
{
public:
    bool OpenMovie(const orvia::MaterialLayer&, const QString&, const orvia::MaterialLayer*) override { return false; }
    void AdvanceFrame(const orvia::MaterialLayer&) override {}
    bool ReleaseTexture(const orvia::MaterialLayer&, uint32_t) override { return false; }
    uint32_t FrameTexture(const orvia::MaterialLayer&) override { return 0; }
    bool TakeFrame(const orvia::MaterialLayer&, int32_t) override { return false; }
    void CloseMovie(const orvia::MaterialLayer& layer) override { held.erase(&layer); }
    const orvia::CMovieMgr* SlotMovie(const orvia::MaterialLayer& layer) const override
    {
        const auto found = held.find(&layer);
        return found == held.end() ? nullptr : found->second.get();
    }
    bool AdoptMovie(const orvia::MaterialLayer& layer, std::unique_ptr<orvia::CMovieMgr> manager) override
    {
        held[&layer] = std::move(manager);
        return false;  // the record's file is not there: nothing opens
    }
    std::map<const orvia::MaterialLayer*, std::unique_ptr<orvia::CMovieMgr>> held;
};

// A movie layer's movie and the movie settings prototype are read with
// their settings and stored again byte for byte; before version 23 the
// layer has no movie record and the prototype row is the only one.
TEST(MeshStoredVersions, MovieSettingsAreReadAndStoredAgain)
{
    orvia::PromptCollector prompts;
    HeldMovies movies;
    orvia::InstallService<orvia::IMovieLayers>(&movies);
    {
        CWavefrontPrimitive loaded;
        const Bytes record = OldRecord(27, true);
        ASSERT_EQ(LoadPrimitive(loaded, record), -1);
        const orvia::MaterialLayer& layer = *loaded.GetModel()->materials[0];
        EXPECT_EQ(layer.kind, orvia::TextureLayerKind::Movie);
        EXPECT_TRUE(layer.movieHeld);
        EXPECT_FALSE(layer.movieOpen);
        const orvia::CMovieMgr* movie = movies.SlotMovie(layer);
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(movie->GetLoop());
        EXPECT_FALSE(movie->GetIgnorePauses());
        EXPECT_EQ(movie->GetInPoint(), kStoredInPoint);
        EXPECT_EQ(movie->GetOutPoint(), kStoredOutPoint);
        EXPECT_EQ(movie->GetPath(), QStringLiteral("\\clips\\loop.mov"));
        const orvia::CMovieMgr* prototype = loaded.GetMoviePrototype();
        ASSERT_NE(prototype, nullptr);
        EXPECT_TRUE(prototype->GetIgnorePauses());
        EXPECT_TRUE(loaded.IsAnimated());

        // Stored again: the layer's row (present, the block, no extension
        // bytes) and the prototype's row, byte for byte.
        const Bytes again = StorePrimitive(loaded);
        RecordWriter layerRows;
        layerRows.I32(1);
        MovieBlock(layerRows, "\\clips\\loop.mov", kLoopingMovieFlags, kStoredInPoint, kStoredOutPoint);
        layerRows.I32(0);
        EXPECT_NE(std::search(again.begin(), again.end(), layerRows.bytes.begin(), layerRows.bytes.end()), again.end());
        RecordWriter prototypeRows;
        prototypeRows.I32(1);
        MovieBlock(prototypeRows, "", kLoopingMovieFlags | 0x2, 0, -1);
        EXPECT_NE(std::search(again.begin(), again.end(), prototypeRows.bytes.begin(), prototypeRows.bytes.end()),
                  again.end());

        // And read back to the same settings.
        CWavefrontPrimitive reloaded;
        ASSERT_EQ(LoadPrimitive(reloaded, again), -1);
        const orvia::CMovieMgr* movieAgain = movies.SlotMovie(*reloaded.GetModel()->materials[0]);
        ASSERT_NE(movieAgain, nullptr);
        EXPECT_TRUE(movieAgain->GetLoop());
        EXPECT_EQ(movieAgain->GetInPoint(), kStoredInPoint);
        EXPECT_EQ(movieAgain->GetOutPoint(), kStoredOutPoint);
        ASSERT_NE(reloaded.GetMoviePrototype(), nullptr);
        EXPECT_TRUE(reloaded.GetMoviePrototype()->GetIgnorePauses());
    }
    EXPECT_TRUE(movies.held.empty()) << "the primitive lets its slots go";
    {
        CWavefrontPrimitive old;
        ASSERT_EQ(LoadPrimitive(old, OldRecord(22, true)), -1);
        EXPECT_NE(old.GetMoviePrototype(), nullptr);
        EXPECT_FALSE(old.GetModel()->materials[0]->movieHeld);
    }
    orvia::InstallService<orvia::IMovieLayers>(nullptr);
}

// An image file found nowhere is listed with the message's missing images;
// a movie layer's file is not (its movie says so when it opens).
TEST(MeshStoredVersions, AnImageLayerFoundNowhereIsListedMissing)
{
    orvia::PromptCollector prompts;
    CMissingImageList& missing = orvia::ServiceOrDefault<CMissingImageList>();
    missing.Clear();
    {
        CWavefrontPrimitive movie;
        ASSERT_EQ(LoadPrimitive(movie, OldRecord(27, true)), -1);
        EXPECT_TRUE(missing.IsEmpty());
    }
    CWavefrontPrimitive image;
    ASSERT_EQ(LoadPrimitive(image, OldRecord(27)), -1);
    EXPECT_EQ(missing.Names(), QStringList{QStringLiteral("wood.png")});
    missing.Clear();
}

// A movie block of a later version than the manager reads is refused.
TEST(MeshStoredVersions, AMovieBlockOfALaterVersionIsRefused)
{
    orvia::PromptCollector prompts;
    Bytes record = OldRecord(27, true);
    const Bytes marker = {7, 0, 0, 0, 0xFF, 0xFE, 0xFF};
    const auto at = std::search(record.begin(), record.end(), marker.begin(), marker.end());
    ASSERT_NE(at, record.end());
    *at = 8;
    CWavefrontPrimitive loaded;
    EXPECT_EQ(LoadPrimitive(loaded, record), CArchiveException::badSchema);
}

// Version 27 of a quad with one textured material and a linked layer, its
// identities fixed: the bytes after the base primitive's part.
TEST(MeshStoredVersions, VersionTwentySevenWritesTheGoldenBytes)
{
    orvia::PromptCollector prompts;
    CWavefrontPrimitive quad;
    quad.AttachModel(orvia::ReadObjModelText(QStringLiteral("/golden/quad.obj"),
                                             "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                             "g face\nf 1/1 2/2 3/3 4/4\n",
                                             0, &quad));
    ASSERT_TRUE(quad.FinishLoad());
    quad.SetModelPathMember(QStringLiteral("/golden/quad.obj"));
    orvia::MaterialLayer& material = *quad.GetModel()->materials.at(0);
    material.identity = QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}");
    material.kind = orvia::TextureLayerKind::File;
    material.textureFile = QStringLiteral("logo.png");
    material.linkFlags = 0x80;
    const Bytes all = StorePrimitive(quad);
    const Bytes base = orvia::test::stream::Store([&quad](CArchive& ar) { quad.CPrimitive::Serialize(ar); });
    const Bytes mesh(all.begin() + static_cast<std::ptrdiff_t>(base.size()), all.end());
    const std::string golden = orvia::test::testDataDir() + "/models3d/mesh_v27.bin";
    if (std::getenv("ORVIA_UPDATE_REFERENCES")) {
        QFile file(QString::fromStdString(golden));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(mesh.data()), static_cast<qint64>(mesh.size()));
    }
    const std::string expected = orvia::test::readFile(golden);
    EXPECT_EQ(std::string(mesh.begin(), mesh.end()), expected);
}

} // namespace
