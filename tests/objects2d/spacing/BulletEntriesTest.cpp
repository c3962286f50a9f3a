// Bullet entries of an auto-spacing group: names, image parts made from the
// group's sources through the 2D image, and the limit of entries.

#include "objects2d/ImagePrimitiveSupport.h"
#include "support/TempDir.h"

#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/BulletEntries.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BulletEntries, ElementNames)
{
    CAutoSpacingPrimitive group;
    orvia::CBulletEntries bullets(group);
    EXPECT_EQ(bullets.GetElementName(2, 1), QStringLiteral("Bullet Item 01"));
    EXPECT_EQ(bullets.GetElementName(3, 3), QStringLiteral("Bullet Point 03"));
    EXPECT_EQ(bullets.GetElementName(4, 12), QStringLiteral("Bullet Bar 12"));
    EXPECT_EQ(bullets.GetElementName(5, 1), QStringLiteral("Bullet Text 01"));
    EXPECT_EQ(bullets.GetElementName(6, 2), QStringLiteral("Bullet Tag 02"));
    EXPECT_EQ(bullets.GetElementName(7, 1), QString());
    EXPECT_EQ(bullets.AddEntry(), nullptr);
}

TEST(BulletEntries, EntriesAndTheirImagePartsUpToTheLimit)
{
    orvia::test::TempDir dir;
    orvia::test::TestImageHost host;
    const std::string point = dir.file("point.png");
    ASSERT_EQ(std::system(("convert -size 8x8 xc:orange '" + point + "' 2>/dev/null").c_str()), 0);
    CSceneGraph scene(false);
    orvia::test::FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    auto* group = new CAutoSpacingPrimitive();
    auto* node = new CNode(group, &scene, true);
    node->SetName(QStringLiteral("Agenda"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    group->SetBulletSource(0, QString::fromStdString(point), 1);
    group->SetBulletSource(2, QString::fromStdString(dir.file("missing.png")), 1);
    orvia::CBulletEntries bullets(*group);
    CNode* first = bullets.AddEntry();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNodeName(), QStringLiteral("Bullet Item 01"));
    ASSERT_EQ(first->GetChildCount(), 1);  // the tag's picture does not load
    EXPECT_EQ(first->GetNextChild(nullptr)->GetNodeName(), QStringLiteral("Bullet Point 01"));
    for (int i = 2; i <= 6; ++i)
        ASSERT_NE(bullets.AddEntry(), nullptr) << i;
    EXPECT_EQ(bullets.GetBulletItemCount(), 6);
    EXPECT_EQ(bullets.AddEntry(), nullptr);
    EXPECT_EQ(node->GetChildCount(), 6);
    scene.SetDefaultFrameBuffer(nullptr);
    orvia::ServiceOrDefault<CTextureManager>().Purge();
}

} // namespace
