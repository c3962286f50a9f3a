// The Wavefront reader over small model and library files written by the
// tests, and over the real model files of the installed test-model package:
// statements, face forms, groups and materials, the messages of bad files.

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/mesh/ModelValidation.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/prompt/PromptCollector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using orvia::MeshModel;
using orvia::MeshTriangle;

// The installed test models (Debian package assimp-testmodels).
const char* const kModelFolder = "/usr/share/assimp/models";

class ObjReaderTest : public ::testing::Test
{
protected:
    QString Write(const QString& name, const std::string& text)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    std::unique_ptr<MeshModel> Read(const std::string& obj, uint32_t expected = 0)
    {
        return orvia::ReadObjModel(Write("model.obj", obj), expected, nullptr);
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const auto& record : m_prompts.Records())
            texts.push_back(record.text);
        return texts;
    }
    static std::vector<std::array<uint32_t, 3>> VertexIndices(const MeshModel& model, const orvia::MeshGroup& group)
    {
        std::vector<std::array<uint32_t, 3>> out;
        for (const uint32_t t : group.triangles) {
            const MeshTriangle& tri = model.triangles.at(t);
            out.push_back({tri.vertex[0], tri.vertex[1], tri.vertex[2]});
        }
        return out;
    }

    QTemporaryDir m_folder;
    orvia::PromptCollector m_prompts;
};

const std::string kFourVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n";

TEST_F(ObjReaderTest, FaceFormsFillTheirIndicesAndLeaveTheOthersZero)
{
    struct Case
    {
        const char* face;
        std::array<uint32_t, 3> texCoord;
        std::array<uint32_t, 3> normal;
    };
    const Case cases[] = {
        {"f 1 2 3", {0, 0, 0}, {0, 0, 0}},
        {"f 1//3 2//2 3//1", {0, 0, 0}, {3, 2, 1}},
        {"f 1/2 2/3 3/1", {2, 3, 1}, {0, 0, 0}},
        {"f 1/1/2 2/2/3 3/3/1", {1, 2, 3}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        auto model = Read(kFourVertices + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n" + c.face + "\n");
        ASSERT_TRUE(model);
        ASSERT_EQ(model->TriangleCount(), 1u);
        const MeshTriangle& t = model->triangles[0];
        EXPECT_EQ((std::array<uint32_t, 3>{t.vertex[0], t.vertex[1], t.vertex[2]}), (std::array<uint32_t, 3>{1, 2, 3}));
        EXPECT_EQ((std::array<uint32_t, 3>{t.texCoord[0], t.texCoord[1], t.texCoord[2]}), c.texCoord);
        EXPECT_EQ((std::array<uint32_t, 3>{t.normal[0], t.normal[1], t.normal[2]}), c.normal);
    }
}

TEST_F(ObjReaderTest, FiveCornerFaceIsAFanAndElementsFillFromEntryOne)
{
    auto model = Read(kFourVertices + "f 1 2 3 4 5\r\n");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GroupCount(), 1u);
    EXPECT_EQ(model->groups[0]->name, "default");
    EXPECT_EQ(VertexIndices(*model, *model->groups[0]),
              (std::vector<std::array<uint32_t, 3>>{{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}));
    EXPECT_EQ(model->vertexCount, 5u);
    EXPECT_EQ(model->vertices.size(), 18u);
    EXPECT_FLOAT_EQ(model->vertices[5 * 3 + 1], 2.0f);
    EXPECT_EQ(model->vertices[0], 0.0f);
}

TEST_F(ObjReaderTest, MaterialUseBeforeAnyGroupMakesTheGroupAndDropsDefault)
{
    Write("m.mtl", "newmtl red\nKd 1 0 0\nNs 1000\nnewmtl blue\nKd 0 0 1\nNs 500\nd 0.25\n");
    auto model = Read("mtllib m.mtl\n" + kFourVertices + "usemtl red\nf 1 2 3\n");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GroupCount(), 1u);
    EXPECT_EQ(model->groups[0]->name, "red");
    const orvia::MaterialLayer* material = model->GroupMaterial(*model->groups[0]);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "red");
    EXPECT_FLOAT_EQ(material->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(material->shininess, 128.0f);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ObjReaderTest, LibraryValuesAndTextureFileResolveBesideTheModel)
{
    Write("tex.JPG", "x");
    Write("m.mtl", "Ka 0.1 0.2 0.3\nnewmtl blue\nKd 0 0 1\nNs 500\nd 0.25\nmap_Kd .\\tex.jpg\n");
    auto model = Read("mtllib m.mtl\n" + kFourVertices + "g Body\nusemtl blue\nf 1 2 3\n", 5);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->MaterialCount(), 2u);  // expected count kept the library as read
    EXPECT_EQ(model->materials[0]->name, "default");
    EXPECT_FLOAT_EQ(model->materials[0]->ambient[2], 0.3f);
    const orvia::MaterialLayer& blue = *model->materials[1];
    EXPECT_FLOAT_EQ(blue.shininess, 64.0f);
    EXPECT_FLOAT_EQ(blue.diffuse[3], 0.25f);
    EXPECT_EQ(blue.kind, orvia::TextureLayerKind::File);
    EXPECT_EQ(blue.textureFile, m_folder.filePath("tex.JPG"));
    EXPECT_EQ(model->groups[0]->name, "Body");
    EXPECT_EQ(model->groups[0]->material, 1u);
}

// A texture name that is only a long-path prefix resolves to no file: the
// statement is ignored, and no material is a file layer without a file.
TEST_F(ObjReaderTest, ATextureNameThatNamesNoFileIsIgnored)
{
    Write("tex.jpg", "x");
    const char* const names[] = {"//?/", "\\\\?\\"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Write("m.mtl", std::string("newmtl blue\nmap_Kd tex.jpg\nmap_Kd ") + name + "\nnewmtl red\nmap_Kd " + name + "\n");
        auto model = Read("mtllib m.mtl\n" + kFourVertices + "g Body\nusemtl blue\nf 1 2 3\n", 5);
        ASSERT_TRUE(model);
        ASSERT_EQ(model->MaterialCount(), 3u);
        const orvia::MaterialLayer& blue = *model->materials[1];
        EXPECT_EQ(blue.kind, orvia::TextureLayerKind::File) << "the file named before stays";
        EXPECT_EQ(blue.textureFile, m_folder.filePath("tex.jpg"));
        const orvia::MaterialLayer& red = *model->materials[2];
        EXPECT_NE(red.kind, orvia::TextureLayerKind::File);
        EXPECT_TRUE(red.textureFile.isEmpty());
    }
}

TEST_F(ObjReaderTest, WithoutLibraryEachGroupGetsADefaultMaterialOfItsName)
{
    auto model = Read(kFourVertices + "g a\nf 1 2 3\ng b\nf 1 3 4\ng trailing\n");
    ASSERT_TRUE(model);
    // "default" (earliest, empty) goes; the trailing empty group stays.
    ASSERT_EQ(model->GroupCount(), 3u);
    ASSERT_EQ(model->MaterialCount(), 3u);
    for (uint32_t i = 0; i < model->GroupCount(); ++i) {
        const orvia::MeshGroup& group = *model->groups[i];
        EXPECT_EQ(group.material, i);
        EXPECT_EQ(model->materials[i]->name, group.name);
        EXPECT_FLOAT_EQ(model->materials[i]->diffuse[0], 0.5f);
    }
    EXPECT_EQ(model->groups[0]->name, "trailing");
    EXPECT_TRUE(model->groups[0]->triangles.empty());
}

TEST_F(ObjReaderTest, GroupMaterialPastTheLibraryGetsTheFreshMaterialAtItsPlace)
{
    // "c" is made while two groups exist: its material index starts at 1
    // and the one-material library never names it.
    Write("one.mtl", "newmtl only\nKd 0 1 0\n");
    auto model = Read("mtllib one.mtl\n" + kFourVertices + "usemtl nothing\ng a\nf 1 2 3\ng b\nf 1 3 4\ng c\nf 1 4 5\n");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->MaterialCount(), model->GroupCount());
    for (const auto& group : model->groups)
        EXPECT_TRUE(model->GroupMaterial(*group)) << group->name;
}

TEST_F(ObjReaderTest, GroupThenMaterialUseNeverMakesAGroup)
{
    Write("m.mtl", "newmtl red\nKd 1 0 0\n");
    for (const char* group : {"g Body\n", "g\n"}) {
        SCOPED_TRACE(group);
        auto model = Read("mtllib m.mtl\n" + kFourVertices + group + "usemtl red\nf 1 2 3\n");
        ASSERT_TRUE(model);
        ASSERT_EQ(model->GroupCount(), 1u);
        EXPECT_EQ(model->groups[0]->name, std::string(group) == "g\n" ? "default" : "Body");
        EXPECT_EQ(model->GroupMaterial(*model->groups[0])->name, "red");
    }
}

TEST_F(ObjReaderTest, RelativeIndicesAreKeptReportedAndNeutralised)
{
    auto model = Read(kFourVertices + "f -3 -2 -1\nf 1 2 3\n");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->triangles[0].vertex[0], static_cast<uint32_t>(-3));
    EXPECT_TRUE(orvia::ValidateModel(*model));
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("Wrong vertex index\nObject = %1").arg(model->path)});
    for (const uint32_t v : model->triangles[0].vertex)
        EXPECT_TRUE(model->IsVertexIndex(v));
    EXPECT_EQ(model->triangles[1].vertex[2], 3u);
}

TEST_F(ObjReaderTest, NormalsWithVertexOnlyFacesReportTheNormalIndex)
{
    auto model = Read(kFourVertices + "vn 0 0 1\nf 1 2 3\n");
    ASSERT_TRUE(model);
    EXPECT_TRUE(orvia::ValidateModel(*model));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Texts()[0].startsWith("Wrong normal index\nObject = "));
}

TEST_F(ObjReaderTest, BadFilesGetTheirMessages)
{
    const QString missing = m_folder.filePath("nowhere.obj");
    EXPECT_FALSE(orvia::ReadObjModel(missing, 0, nullptr));
    ASSERT_EQ(m_prompts.Count(), 1u);
    EXPECT_EQ(m_prompts.Records()[0].text, QStringLiteral("Error opening .OBJ file: can't open \"%1\".").arg(missing));
    EXPECT_EQ(m_prompts.Records()[0].caption, QStringLiteral("Error loading Wavefront OBJ file!"));
    m_prompts.Clear();

    // A FIFO is refused at once, not waited on.
    const std::string fifo = m_folder.filePath("pipe.obj").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(orvia::ReadObjModel(QString::fromStdString(fifo), 0, nullptr));
    EXPECT_EQ(m_prompts.Count(), 1u);
    m_prompts.Clear();

    for (const char* text : {"", "# nothing\n", "v 1 2 3\n", "f 1 2 3\n", "v 0 0 0\nf 1 2\n"})
        EXPECT_FALSE(Read(text)) << text;
    EXPECT_TRUE(Texts().empty());

    auto model = Read("mtllib absent.mtl\n" + kFourVertices + "g a\nf 1 2 3\n");
    ASSERT_TRUE(model);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], QStringLiteral("Error opening material file \"%1\" for \"%2\"\nObject = %2")
                              .arg(m_folder.filePath("absent.mtl"), model->path));
    ASSERT_EQ(model->MaterialCount(), 1u);
    EXPECT_EQ(model->materials[0]->name, "a");
}

TEST_F(ObjReaderTest, ValidationRefusesAModelWithoutTriangles)
{
    MeshModel empty(QStringLiteral("/x/empty.obj"));
    EXPECT_FALSE(orvia::ValidateModel(empty));
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("3D model doesn't have triangles\nObject = /x/empty.obj")});
}

// Every Wavefront file of the package loads (read and completed), or its
// refusal shows one of the reader's texts; a loaded model's every triangle
// indexes inside its arrays.
TEST_F(ObjReaderTest, PackageModelsLoadOrGetTheirText)
{
    int loaded = 0;
    for (const char* sub : {"OBJ", "invalid"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(kModelFolder) + "/" + sub)) {
            if (entry.path().extension() != ".obj")
                continue;
            SCOPED_TRACE(entry.path().string());
            m_prompts.Clear();
            const QString path = QString::fromStdString(entry.path().string());
            auto model = orvia::LoadWavefrontModel(path, 0, nullptr, orvia::kDefaultSmoothingAngle, false);
            if (!model) {
                const std::vector<QString> texts = Texts();
                ASSERT_FALSE(texts.empty());
                EXPECT_TRUE(texts.back() == QStringLiteral("Wavefront Object %1 could not be loaded!").arg(path) ||
                            texts.back() == QStringLiteral("Error loading 3D object from file!"))
                    << texts.back().toStdString();
                continue;
            }
            ++loaded;
            for (const orvia::MeshTriangle& t : model->triangles) {
                for (int c = 0; c < 3; ++c) {
                    ASSERT_TRUE(model->IsVertexIndex(t.vertex[c]));
                    ASSERT_LT(size_t{t.normal[c]} * 3 + 2, model->normals.size());
                }
            }
            for (const auto& group : model->groups) {
                ASSERT_TRUE(model->GroupMaterial(*group)) << group->name;
                for (const uint32_t t : group->triangles)
                    ASSERT_LT(t, model->TriangleCount());
            }
        }
    }
    EXPECT_GE(loaded, 15);
}

TEST_F(ObjReaderTest, PackageModelsOfNote)
{
    const std::string obj = std::string(kModelFolder) + "/OBJ/";
    // The library is named after the group statement, with a ".mat" name the package lacks.
    auto cube = orvia::ReadObjModel(QString::fromStdString(obj + "cube_mtllib_after_g.obj"), 0, nullptr);
    ASSERT_TRUE(cube);
    ASSERT_FALSE(Texts().empty());
    EXPECT_TRUE(Texts()[0].startsWith("Error opening material file \"")) << Texts()[0].toStdString();
    EXPECT_TRUE(Texts()[0].contains(".mat\"")) << Texts()[0].toStdString();
    m_prompts.Clear();

    auto longLine = orvia::ReadObjModel(QString::fromStdString(obj + "box_longline.obj"), 0, nullptr);
    ASSERT_TRUE(longLine);
    EXPECT_TRUE(orvia::ValidateModel(*longLine));
    EXPECT_GT(longLine->TriangleCount(), 0u);

    auto spider = orvia::ReadObjModel(QString::fromStdString(obj + "spider.obj"), 0, nullptr);
    ASSERT_TRUE(spider);
    EXPECT_TRUE(orvia::ValidateModel(*spider));
    bool textured = false;
    for (const auto& material : spider->materials) {
        if (material->kind == orvia::TextureLayerKind::File) {
            textured = true;
            EXPECT_TRUE(QFile::exists(material->textureFile)) << material->textureFile.toStdString();
        }
    }
    EXPECT_TRUE(textured);
    m_prompts.Clear();

    auto malformed = orvia::ReadObjModel(QString(kModelFolder) + "/invalid/malformed.obj", 0, nullptr);
    ASSERT_TRUE(malformed);
    EXPECT_TRUE(orvia::ValidateModel(*malformed));
    const std::vector<QString> texts = Texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("Wrong vertex index"); }),
              texts.end());
    for (const MeshTriangle& t : malformed->triangles) {
        for (const uint32_t v : t.vertex)
            EXPECT_TRUE(malformed->IsVertexIndex(v));
    }
}

} // namespace
