// The program with two simulated SD boards, run headless for an automation
// client: Tools | Video Capture on the canvas of FB1 opens the capture tool
// bound to FB1 with both boards' inputs listed; Capture grabs a sample on
// the board; Save writes the board's picture as a Bitmap; Add Timeline
// twice leaves one "Video Capture" node in the scene. An output without a
// video input says so instead.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/VideoCaptureDialog.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/SimSdBoards.h"
#include "support/TempDir.h"
#include "ui/dialogs/2DObjectDialog.h"
#include "ui/properties/PropertyBars.h"
#include "ui/sdboard/DialogVideoCapture.h"
#include "ui/sdboard/VideoCaptureDialogRunner.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"
#include "views/ports/PropertyBar.h"
#include "document/commands/CommandIds.h"
#include "AutomationBusClient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

int CountVideoCaptureNodes(const CSceneGraph& scene)
{
    int count = 0;
    for (CNode* node = scene.FindNodeW(QStringLiteral("Video Capture"), nullptr); node;
         node = scene.FindNodeW(QStringLiteral("Video Capture"), node))
        ++count;
    return count;
}

TEST(VideoCaptureSdBoards, ToolsVideoCaptureGrabsSavesAndPlacesTheBoardsPicture)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::SimSdBoards sim(2);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(document->GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        CMfcglView* view = GetActiveMfcglView();
        ASSERT_NE(view, nullptr);
        orvia::PromptCollector prompts;

        // The canvas buffer has no video input.
        manager->SetCurrentFrameBuffer(0);
        EXPECT_TRUE(view->OnCommand(orvia::cmd::ID_VIDEO_CAPTURE));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("This Frame Buffer does not support Video Input."));

        manager->SetCurrentFrameBuffer(1);
        ASSERT_TRUE(view->OnCommand(orvia::cmd::ID_VIDEO_CAPTURE));
        auto* service = dynamic_cast<CVideoCaptureDialogRunner*>(orvia::Service<orvia::IVideoCaptureDialog>());
        ASSERT_NE(service, nullptr);
        CDialogVideoCapture* dialog = service->Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->SourceList()->count(), 2);
        EXPECT_EQ(dialog->SourceList()->itemText(1), QStringLiteral("FB2 Vid In"));
        EXPECT_EQ(dialog->BoundNumber(), 1) << "the current output";

        orvia::test::SimSdBoards::ClearRecord();
        dialog->SampleList()->setCurrentIndex(2);
        dialog->Button(QStringLiteral("Capture"))->click();
        bool grabbed = false;
        for (const std::string& line : orvia::test::SimSdBoards::Lines())
            grabbed = grabbed || line.find("\\VZ\\B\\2\\\\") != std::string::npos;
        EXPECT_TRUE(grabbed) << "sample 2 grabbed on the board";

        orvia::test::TempDir folder;
        const QString path = QString::fromStdString(folder.path()) + QStringLiteral("/frame1.bmp");
        dialog->SetSavePathChooser([&path](QWidget*) { return path; });
        dialog->Button(QStringLiteral("Save"))->click();
        const QImage saved(path);
        ASSERT_FALSE(saved.isNull()) << "the frame was written";
        EXPECT_EQ(saved.width(), dialog->VideoWidth());
        EXPECT_EQ(saved.height(), dialog->VideoHeight());

        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(dialog->OnAddTimeline());
        EXPECT_TRUE(dialog->OnAddTimeline());
        EXPECT_EQ(CountVideoCaptureNodes(*scene), 1) << "the second reuses the first's image";
        // The view's 2D object dialog edits the captured image.
        auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
        ASSERT_NE(bars, nullptr);
        orvia::ui::C2DObjectDialog* properties = bars->Object2DDialog(*view);
        ASSERT_NE(properties, nullptr);
        CNode* captured = scene->FindNodeW(QString::fromLatin1(CDialogVideoCapture::kTimelineNodeName), nullptr);
        ASSERT_NE(captured, nullptr);
        EXPECT_EQ(static_cast<CPrimitive*>(properties->Object()), captured->GetPrimitive());
        dialog->Button(QStringLiteral("Exit"))->click();
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
