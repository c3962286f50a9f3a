#include "TouchSceneFixture.h"

#include "scene/animation/Transformation.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "touch/hotspots/HotSpotMgr.h"

#include <gtest/gtest.h>

namespace orvia::test {

void TouchSceneTest::SetUp()
{
    SceneTest::SetUp();
    touch::TouchMode::SetLiftoffMode(false);
    m_scene = std::make_unique<CSceneGraph>(false);
    ListTransformEvents* lists = m_transitions.Last();
    lists->lists[QStringLiteral("Default")];
    lists->lists[QStringLiteral("Logo Out")];
    m_scene->SetDefaultFrameBuffer(&m_output);
    m_logo = MakeNode(ptype::Image2D, QStringLiteral("Logo"), m_scene.get());
    ASSERT_GE(m_scene->AddLink(m_logo, nullptr, -1, true), 0);
    ASSERT_TRUE(m_logo->AddTransformation(QStringLiteral("Default"), false, nullptr, 0));
    ASSERT_TRUE(m_logo->AddTransformation(QStringLiteral("Logo Out"), true, nullptr, 0));
}

void TouchSceneTest::TearDown()
{
    m_scene.reset();
    touch::TouchMode::SetLiftoffMode(false);
    SceneTest::TearDown();
}

touch::CHotSpotMgr& TouchSceneTest::Manager(const QString& transformation)
{
    CTransformation* t = m_logo->FindTransformation(transformation);
    EXPECT_NE(t, nullptr);
    touch::CHotSpotMgr* manager = touch::CHotSpotRegistry::ManagerOf(*t);
    EXPECT_NE(manager, nullptr);
    return *manager;
}

} // namespace orvia::test
