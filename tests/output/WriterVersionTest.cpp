// The writer version of a loaded message and the choice it drives: windows
// whose legacy window is made for a message of certain writers move their
// position keys from the old depth to the flat one.

#include "scene/graph/SceneGraph.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    const char* text;
    bool parses;
    float version;
    int32_t build;
    int32_t dotted;
    bool oldDepth;
};

const VersionCase kCases[] = {
    {"Orvia 6.0 (Build 1001)", true, 6.0f, 1001, 0, true},
    {"Orvia 6.0 (Build 1030)", true, 6.0f, 1030, 0, true},
    {"Orvia 6.0 (Build 1031)", true, 6.0f, 1031, 0, false},
    {"Orvia 6.0 (Build 1000)", true, 6.0f, 1000, 0, false},
    {"Orvia 7.2 (Build 999)", true, 7.2f, 999, 0, false},
    {"Orvia 5.9 (Build 1012)", true, 5.9f, 1012, 0, false},
    {"Orvia 6.1 (Release 5.11.30)", true, 6.1f, 1000, 51130, true},
    {"Orvia 6.1 (Release 5.11.29)", true, 6.1f, 1000, 51129, false},
    {"Orvia 5.5 (Release 6.0.0)", true, 5.5f, 1000, 60000, false},
    {"Orvia 6.0(Build1012)", true, 6.0f, 1012, 0, true},
    // The largest release the number holds, and releases past it.
    {"Orvia 6.1 (Release 214748.36.47)", true, 6.1f, 1000, 2147483647, true},
    {"Orvia 6.1 (Release 214748.36.48)", false, 0.0f, 0, 0, false},
    {"Orvia 6.1 (Release 735473542.735473542.1)", false, 0.0f, 0, 0, false},
    {"Orvia 6.1 (Release -214749.0.0)", false, 0.0f, 0, 0, false},
    {"Orvia 6.0 (Release 5.11)", false, 0.0f, 0, 0, false},
    {"Orvia 6.0", false, 0.0f, 0, 0, false},
    {"Orvia", false, 0.0f, 0, 0, false},
    {"1.0.0 0", false, 0.0f, 0, 0, false},
    {"", false, 0.0f, 0, 0, false},
};

TEST(WriterVersion, ParsesTheStoredTextsAndChoosesTheOldDepth)
{
    for (const VersionCase& c : kCases) {
        SCOPED_TRACE(c.text);
        float version = -1.0f;
        int32_t build = -1;
        int32_t dotted = -1;
        const QString text = QString::fromLatin1(c.text);
        ASSERT_EQ(CSceneGraph::ParseWriterVersion(text, &version, &build, &dotted), c.parses);
        if (c.parses) {
            EXPECT_FLOAT_EQ(version, c.version);
            EXPECT_EQ(build, c.build);
            EXPECT_EQ(dotted, c.dotted);
        }
        CSceneGraph scene(false);
        scene.SetVersionAndBuild(text);
        EXPECT_EQ(CWindow2D::WriterUsesOldDepth(&scene), c.oldDepth);
    }
}

TEST(WriterVersion, AWriterOfTheOldDepthMovesNothingWithoutFlatDepth)
{
    CSceneGraph scene(false);
    scene.SetVersionAndBuild(QStringLiteral("Orvia 6.0 (Build 1012)"));
    ASSERT_TRUE(scene.UsesFlatDepth()) << "flat windows are in front unless the message says otherwise";
    EXPECT_TRUE(CWindow2D::WriterUsesOldDepth(&scene));
    scene.SetFlatDepth(false);
    EXPECT_FALSE(CWindow2D::WriterUsesOldDepth(&scene));
}

TEST(WriterVersion, ThisProgramsOwnScenesAndNoSceneKeepTheirDepth)
{
    CSceneGraph scene(false);
    float version = 0.0f;
    int32_t build = 0;
    int32_t dotted = 0;
    EXPECT_FALSE(scene.GetWriterVersion(&version, &build, &dotted));
    EXPECT_FALSE(CWindow2D::WriterUsesOldDepth(&scene));
    EXPECT_FALSE(CWindow2D::WriterUsesOldDepth(nullptr));
}

} // namespace
