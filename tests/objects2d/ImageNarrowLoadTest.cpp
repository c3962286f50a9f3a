// The narrow load of a 2D image (text windows, image effects and template
// updates use it), what every file load marks stale, and the writer rule of
// version-21 and -22 records.

#include "ImagePrimitiveSupport.h"
#include "support/TempDir.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/HResult.h"
#include "platform/codepages/CodePage.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::TempDir;

class ImageNarrowLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        m_node->SetName(QStringLiteral("Logo"));
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }
    std::string Png(const std::string& name, int width, int height)
    {
        return orvia::test::WritePng(m_dir.file(name), width, height, 0xFF00FF00);
    }

    TempDir m_dir;
    orvia::test::TestImageHost m_host;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C2DObjectPrimitive* m_image = nullptr;
};

TEST_F(ImageNarrowLoad, TheResizeRequestIsItsOwnArgument)
{
    // No displayed size yet: the first load takes the file's size anyway.
    const std::string first = Png("first.png", 40, 20);
    ASSERT_TRUE(m_image->LoadImageA(first, 0, 0, false, false, 0, 0));
    EXPECT_EQ(m_image->m_nOrigWidth, 40);
    EXPECT_EQ(m_image->m_nOrigHeight, 20);
    EXPECT_EQ(m_image->m_nPixelState, 1);
    EXPECT_EQ(m_image->GetPathAndFile(), orvia::Cp1252ToUtf16(first));

    const std::string bigger = Png("bigger.png", 80, 60);
    ASSERT_TRUE(m_image->LoadImageA(bigger, 0, 0, false, false, 0, 0));
    EXPECT_EQ(m_image->m_nWidth, 80);
    EXPECT_EQ(m_image->m_nOrigWidth, 40); // kept
    ASSERT_TRUE(m_image->LoadImageA(first, 0, 0, true, true, 0, 0));
    EXPECT_EQ(m_image->m_nOrigWidth, 40);
    ASSERT_TRUE(m_image->LoadImageA(bigger, 0, 0, true, false, 0, 0));
    EXPECT_EQ(m_image->m_nOrigWidth, 80); // taken
    EXPECT_EQ(m_image->m_nOrigHeight, 60);
}

// A file the pool cannot read leaves the object on the key it had.
TEST_F(ImageNarrowLoad, AFailedLoadPutsThePreviousKeyBack)
{
    const std::string first = Png("first.png", 8, 8);
    ASSERT_TRUE(m_image->LoadImageA(first, 0, 0, false, false, 0, 0));
    EXPECT_FALSE(m_image->LoadImageA(m_dir.file("missing.png"), 0, 0, false, false, 0, 0));
    EXPECT_EQ(m_image->GetPathA(), first);
    EXPECT_EQ(m_image->m_nPixelState, -1);
}

// Every file load marks both display lists of the object stale.
TEST_F(ImageNarrowLoad, ALoadMarksBothDisplayListsStale)
{
    QString wide = QString::fromStdString(Png("wide.png", 8, 8));
    m_image->SetRebuildFlag(false);
    m_image->SetGenZarnDL(false);
    ASSERT_EQ(m_image->LoadImageFile(wide, 0), orvia::S_OK);
    EXPECT_TRUE(m_image->GetRebuildFlag());
    EXPECT_TRUE(m_image->GetGenZarnDL());

    m_image->SetRebuildFlag(false);
    m_image->SetGenZarnDL(false);
    ASSERT_TRUE(m_image->LoadImageA(Png("narrow.png", 8, 8), 0, 0, false, false, 0, 0));
    EXPECT_TRUE(m_image->GetRebuildFlag());
    EXPECT_TRUE(m_image->GetGenZarnDL());
}

// Records of versions 21 and 22 written by releases 6.14 and later with
// builds 1228 to 1238 carried the alpha border with the pool.
TEST_F(ImageNarrowLoad, TheWriterRuleOfVersion21And22Records)
{
    const struct
    {
        const char* writer;
        bool handed;
    } cases[] = {
        {"Orvia 6.14 (Build 1228)", true},  {"Orvia 6.14 (Build 1238)", true},
        {"Orvia 6.2 (Build 1230)", true},   {"Orvia 6.14 (Build 1227)", false},
        {"Orvia 6.14 (Build 1239)", false}, {"Orvia 6.1 (Build 1230)", false},
        {"Orvia 5.9 (Build 1230)", false},  {"not a version", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        m_scene.SetVersionAndBuild(QString::fromLatin1(c.writer));
        EXPECT_EQ(m_image->WriterHandedBorderToPool(), c.handed);
    }
    C2DObjectPrimitive loose;
    EXPECT_FALSE(loose.WriterHandedBorderToPool());
}

} // namespace
