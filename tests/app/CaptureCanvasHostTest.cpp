// A captured SD board picture placed on the canvas by a capture client: the
// program with its windows on Qt's offscreen platform, its root object's
// video-capture object with a board installed. Two transfers give one node
// "Video Capture" whose 2D image holds the last picture.

#include "app/OrviaApp.h"

#include "automation/root/OrviaObject.h"
#include "core/capture/VideoCapture.h"
#include "core/ports/SdBoardController.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "views/MfcglViewFwd.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace capture_canvas_host_test {

using namespace orvia;

// Channel 1 holds a picture of 30 lines in one grey.
class GreyBoard : public ISdBoardController
{
public:
    int32_t CheckChannel(int32_t channel) const override { return channel == 1 ? kChannelUsable : kChannelMissing; }
    int32_t ReadFrame(std::vector<uint8_t>* pixels, int32_t, bool) override
    {
        ++reads;
        pixels->assign(static_cast<std::size_t>(25) * kReducedLineWidth * kBytesPerPixel, grey);
        return kChannelUsable;
    }
    bool IsBusy(int32_t) const override { return false; }
    int32_t LineCount(int32_t channel) const override { return channel == 1 ? 30 : 0; }
    bool Send(const QByteArray&, int32_t) override { return true; }
    uint8_t grey = 0x40;
    int reads = 0;
};

int32_t TransferToCanvas(CDispatchObject& capture, int32_t channel)
{
    Variant result;
    EXPECT_EQ(capture.InvokeByName(QStringLiteral("TransferToCanvas"), DISPATCH_METHOD, {Variant::FromI4(channel)},
                                   &result),
              S_OK);
    return static_cast<int32_t>(result.Int64());
}

TEST(CaptureCanvasHost, TwoTransfersReuseOneVideoCaptureNode)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CSceneGraph* scene = app.GetTimelineDoc() ? app.GetTimelineDoc()->GetCurrentScene() : nullptr;
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(GetActiveMfcglView(), nullptr);
        GreyBoard board;
        ScopedService<ISdBoardController> installed(&board);
        auto* root = new automation::COrviaObject;
        Variant made;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("VideoCapture"), DISPATCH_METHOD, {}, &made), S_OK);
        CDispatchObject* capture = DispatchOf(made);
        ASSERT_NE(capture, nullptr);

        EXPECT_EQ(TransferToCanvas(*capture, 1), CVideoCapture::kDone);
        const QString nodeName = QString::fromLatin1(CVideoCapture::kCaptureNodeName);
        CNode* node = scene->FindNodeW(nodeName, nullptr);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->GetPrimitive(), nullptr);
        EXPECT_EQ(node->GetPrimitive()->GetTypeId(), ptype::Image2D);
        board.grey = 0x90;
        EXPECT_EQ(TransferToCanvas(*capture, 1), CVideoCapture::kDone);
        EXPECT_EQ(scene->FindNodeW(nodeName, nullptr), node) << "the same node";
        EXPECT_EQ(scene->FindNodeW(nodeName, node), nullptr) << "no second node";
        EXPECT_EQ(board.reads, 2);
        int32_t width = 0;
        int32_t height = 0;
        static_cast<C2DObjectPrimitive*>(node->GetPrimitive())->GetFirstImageSize(&width, &height);
        EXPECT_EQ(width, 710);
        EXPECT_EQ(height, 25);

        // A channel without lines gives no picture: nothing is loaded.
        EXPECT_EQ(TransferToCanvas(*capture, 4), CVideoCapture::kImageNotLoaded);
        EXPECT_EQ(scene->FindNodeW(nodeName, node), nullptr);
        capture->Release();
        root->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

} // namespace capture_canvas_host_test
