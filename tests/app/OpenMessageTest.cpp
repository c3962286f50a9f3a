// A message opened by name in the running program (headless): it reads into
// the current channel's canvas scene, and a message saved there opens again
// with its nodes.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/message/LastMessageRead.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <fstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> NodeNames(CSceneGraph& scene)
{
    std::vector<std::string> names;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        names.push_back(node->GetName());
    return names;
}

TEST(OrviaAppOpen, AMessageOpensByNameIntoTheCurrentChannelsCanvas)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    const std::string empty = dir.file("00000001.orv");
    std::ofstream(empty, std::ios::binary).close();
    const std::string saved = dir.file("00000002.orv");
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);

    // The empty file opens as an empty canvas: the channel gets its scene.
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(empty), true), COrviaApp::OpenResult::Document);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    // Read through the main frame, which steps to the next number after a
    // read while numbers advance after a save.
    EXPECT_EQ(document->GetMessageNumber(), 2);

    // What is saved there opens again, also after the canvas was emptied.
    scene->CreateDefaultContent();
    const std::vector<std::string> before = NodeNames(*scene);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(saved)));
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(empty), true), COrviaApp::OpenResult::Document);
    EXPECT_TRUE(NodeNames(*document->GetCurrentScene()).empty());
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(saved), true), COrviaApp::OpenResult::Document);
    EXPECT_EQ(document->GetCurrentScene(), scene);
    EXPECT_EQ(NodeNames(*scene), before);
    EXPECT_EQ(document->GetMessageNumber(), 3);

    // Automation clients ask the application for the message saved last.
    const QString again = QString::fromStdString(dir.file("00000004.orv"));
    ASSERT_NE(orvia::Service<orvia::CLastMessageRead>(), nullptr);
    ASSERT_TRUE(document->SaveToPath(again, true));
    EXPECT_EQ(orvia::Service<orvia::CLastMessageRead>()->Get().String(), again);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::CLastMessageRead>(), nullptr);
}

} // namespace
