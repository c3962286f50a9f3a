// The texture pool's operations on an object's surfaces (layer images and
// replaced textures), field textures of plug-in sources, and look-ups by
// record, without a GL context.

#include "RenderTestSupport.h"

#include "render/MaterialLayerTexture.h"
#include "render/MissingImageList.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

// An object whose texture iteration lists layers on surfaces, in order.
class TexturedObject : public CPrimitive
{
public:
    struct Listed
    {
        MaterialLayerTexture* layer;
        int32_t surface;
    };

    void* GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name) override
    {
        ++calls;
        if (loops)
            return listed.empty() ? nullptr : listed.front().layer;   // never reaches the end
        size_t next = 0;
        if (after) {
            while (next < listed.size() && listed[next].layer != after)
                ++next;
            ++next;
        }
        if (next >= listed.size())
            return nullptr;
        *surface = listed[next].surface;
        *name = QStringLiteral("texture %1").arg(next);
        return listed[next].layer;
    }

    std::vector<Listed> listed;
    bool loops = false;
    int calls = 0;
};

class TextureSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<CMissingImageList>().Clear();
        // Surface 1: one layer; surface 2: two layers. The group index of
        // the second says surface 6: the object's own list counts.
        first.groupIndex = 0;
        second.groupIndex = 5;
        third.groupIndex = 1;
        object.listed = {{&first, 1}, {&second, 2}, {&third, 2}};
        pool.SetReportPath(dir.file("TextureReport.txt"));
    }
    void TearDown() override { orvia::ServiceOrDefault<CMissingImageList>().Clear(); }

    QString Picture(const std::string& name)
    {
        return QString::fromStdString(WriteTestPng(dir, name, QuadrantPicture(8, 6)));
    }

    // The names the pool keeps pictures under (its report's picture list).
    std::string PictureNames()
    {
        EXPECT_TRUE(pool.WriteReport(0));
        const std::string text = readFile(dir.file("TextureReport.txt"));
        const size_t start = text.find("[Pictures]");
        return start == std::string::npos ? std::string() : text.substr(start, text.find("[Missing]") - start);
    }

    TempDir dir;
    TextureLogCapture log;
    CTextureManager pool;
    MaterialLayerTexture first, second, third, unlisted;
    TexturedObject object;
};

TEST_F(TextureSurfaceTest, LayerImagesAreKeptUnderTheSurfaceTheObjectListsThemOn)
{
    const QString path = Picture("layer.png");
    const std::string name = path.toStdString();
    struct Case
    {
        const MaterialLayerTexture* layer;
        int32_t position;
        const char* key;   // appended to the name
    };
    unlisted.groupIndex = 3;
    const Case cases[] = {
        {&first, 0, "-{1,0}"},
        {&second, 1, "-{2,1}"},      // listed on surface 2, whatever its group index says
        {&third, 2, "-{2,2}"},
        {&unlisted, 1, "-{4,1}"},    // not listed: group index + 1
    };
    for (const Case& c : cases)
        EXPECT_TRUE(pool.FindLayerImage(&object, path, nullptr, c.layer, c.position)) << c.key;
    const std::string names = PictureNames();
    for (const Case& c : cases)
        EXPECT_NE(names.find(name + c.key + "\n"), std::string::npos) << c.key << "\n" << names;

    // Without an object the group index decides.
    EXPECT_TRUE(pool.FindLayerImage(nullptr, path, nullptr, &second, 0));
    EXPECT_NE(PictureNames().find(name + "-{6,0}\n"), std::string::npos);
}

TEST_F(TextureSurfaceTest, LayerImagesThatCannotBeHad)
{
    EXPECT_FALSE(pool.FindLayerImage(&object, Picture("a.png"), nullptr, nullptr, 0));
    EXPECT_TRUE(log.Has("No layer to find the image", 7));

    const QString missing = QString::fromStdString(dir.file("missing.png"));
    EXPECT_FALSE(pool.FindLayerImage(&object, missing, nullptr, &first, 0));
    EXPECT_EQ(orvia::ServiceOrDefault<CMissingImageList>().Names(), QStringList{missing});
    EXPECT_FALSE(pool.FindLayerImage(&object, QString::fromStdString(WriteCorruptFile(dir, "bad.png")), nullptr,
                                     &first, 0));
    EXPECT_TRUE(log.Has("Cannot load image", 7));
    EXPECT_EQ(pool.ImageCount(), 0u);
}

TEST_F(TextureSurfaceTest, ReplacedTexturesAreFoundUnderTheirIndexOnTheirSurface)
{
    const QString path = Picture("new.png");
    const std::string name = path.toStdString();
    EXPECT_TRUE(pool.ReplaceTexture(&object, path, &third, 2));
    EXPECT_NE(PictureNames().find(name + "-{2,1}\n"), std::string::npos) << PictureNames();
    EXPECT_TRUE(log.Has("REPLACE " + name + "-{2,1}: done", 1));

    // The caller met the texture elsewhere: the object's own surface counts.
    EXPECT_TRUE(pool.ReplaceTexture(&object, path, &first, 2));
    EXPECT_NE(PictureNames().find(name + "-{1,0}\n"), std::string::npos);
    EXPECT_TRUE(log.Has("the texture is on surface 1, not 2", 3));

    // The narrow form.
    EXPECT_TRUE(pool.LoadSurfaceTexture(&object, name.c_str(), &second, 2));
    EXPECT_NE(PictureNames().find(name + "-{2,0}\n"), std::string::npos);
    EXPECT_EQ(pool.EntryCount(), 0u) << "the object makes its texture itself";
}

TEST_F(TextureSurfaceTest, ReplacingFailsWithoutTheTextureOrThePicture)
{
    const QString path = Picture("new.png");
    EXPECT_FALSE(pool.ReplaceTexture(&object, path, &unlisted, 1));
    EXPECT_TRUE(log.Has("the object does not list the texture", 7));
    EXPECT_FALSE(pool.ReplaceTexture(nullptr, path, &first, 1));
    EXPECT_FALSE(pool.ReplaceTexture(&object, path, nullptr, 1));
    EXPECT_FALSE(pool.ReplaceTexture(&object, QString(), &first, 1));
    EXPECT_FALSE(pool.ReplaceTexture(&object, QStringLiteral("[clear]"), &first, 1));
    EXPECT_FALSE(pool.LoadSurfaceTexture(&object, nullptr, &first, 1));

    const QString missing = QString::fromStdString(dir.file("gone.png"));
    EXPECT_FALSE(pool.ReplaceTexture(&object, missing, &first, 1));
    EXPECT_TRUE(log.Has("the image cannot be had", 7));
    EXPECT_EQ(orvia::ServiceOrDefault<CMissingImageList>().Names(), QStringList{missing});

    // An object whose list never ends is given up on, not followed forever.
    object.loops = true;
    EXPECT_FALSE(pool.ReplaceTexture(&object, path, &third, 2));
    EXPECT_EQ(pool.ImageCount(), 0u);
}

TEST_F(TextureSurfaceTest, FieldTexturesAreReleasedByParity)
{
    const QString name = Picture("plugin.png");
    TexParams nearest;
    nearest.minFilter = nearest.magFilter = 0x2600;   // GL_NEAREST
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, kTexPlugin));
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, kTexPlugin));
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, kTexPlugin, &nearest));
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, kTexPlugin | kTexOddField));
    EXPECT_EQ(pool.EntryCount(), 3u) << "the odd field has an entry of its own";
    EXPECT_EQ(CTextureManager::MakeKey(name, kTexPlugin | kTexOddField), name + "|0x04");
    TexInfo info;
    ASSERT_TRUE(pool.GetTexInfo(&info, name, kTexOddField, nullptr));
    EXPECT_TRUE(info.nFlags & kTexOddField);

    EXPECT_TRUE(pool.ReleaseFieldTextures(name, 1));
    EXPECT_EQ(pool.FindTexture(name, kTexOddField), nullptr);
    EXPECT_FALSE(pool.ReleaseFieldTextures(name, 1)) << "nothing of the odd field is left";

    EXPECT_TRUE(pool.ReleaseFieldTextures(name, 0));
    ASSERT_NE(pool.FindTexture(name, 0), nullptr);
    EXPECT_EQ(pool.FindTexture(name, 0)->nRefCount.load(), 1);
    EXPECT_EQ(pool.FindTexture(name, 0, &nearest), nullptr) << "its only reference went";
    EXPECT_TRUE(pool.ReleaseFieldTextures(name, 0));
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_FALSE(pool.ReleaseFieldTextures(name, 0));
    EXPECT_FALSE(pool.ReleaseFieldTextures(QStringLiteral("unknown"), 0));
}

TEST_F(TextureSurfaceTest, RecordsLeadBackToTheirEntry)
{
    const QString path = Picture("record.png");
    TexParams nearest;
    nearest.minFilter = 0x2600;
    TexData linear, other;
    ASSERT_TRUE(pool.RetrieveTexture(&linear, path, 0));
    ASSERT_TRUE(pool.RetrieveTexture(&other, path, 0, &nearest));
    ASSERT_EQ(linear.pPixels, other.pPixels) << "the entries share the picture";

    TexData found;
    ASSERT_TRUE(pool.FindRecord(&found, other));
    EXPECT_EQ(found.pTexId, other.pTexId);
    EXPECT_EQ(found.params, nearest);
    TexData pixelsOnly;
    pixelsOnly.pPixels = linear.pPixels;
    EXPECT_TRUE(pool.FindRecord(&found, pixelsOnly));
    EXPECT_EQ(found.pPixels, linear.pPixels);
    EXPECT_FALSE(pool.FindRecord(&found, TexData{}));

    EXPECT_TRUE(pool.Release(path, 0, &nearest));
    EXPECT_FALSE(pool.FindRecord(&found, other));
    EXPECT_TRUE(found.IsEmpty());
}

} // namespace
} // namespace orvia::test
