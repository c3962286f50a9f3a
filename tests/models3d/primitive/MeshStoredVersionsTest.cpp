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

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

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

Bytes OldRecord(int32_t v)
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
        out.I32(1);
        Text(out, "wood.png", v >= 27);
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
        if (v >= 23)
            out.I32(0).I32(0);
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
    if (v >= 8)
        out.I32(0);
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
