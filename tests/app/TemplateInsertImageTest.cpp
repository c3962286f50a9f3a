// A 3D template inserted with Ctrl and the Text command of the running
// program's canvas view (its windows on Qt's offscreen platform) and typed
// into: the canvas draws it, and the remote take puts it on air, where FB1
// publishes it; each picture is compared with its reference
// (tests/data/app/, ORVIA_UPDATE_REFERENCES=1 writes them anew).

#include "AirStills.h"
#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/ports/InputState.h"
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "templates3d/template/Template3D.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace template_insert_image_test {

using orvia::test::ImageOfGrab;
using orvia::test::NotedReplies;
using orvia::test::PublishedStillAfter;

// The keyboard with Ctrl held, then let go.
class InsertKeyboard : public orvia::IInputState
{
public:
    bool ControlDown() const override { return ctrl; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool ctrl = true;
};

// Of the pixels the key covers on air, how many are light on the canvas (the
// two pictures have the same size): the template stands in both alike.
double CoveredOnAirLightOnCanvas(const orvia::Image& air, const orvia::Image& canvas)
{
    constexpr uint32_t kCoveredKey = 128;
    constexpr uint32_t kLightChannel = 128;
    int covered = 0;
    int light = 0;
    for (int y = 0; y < air.height && y < canvas.height; ++y) {
        for (int x = 0; x < air.width && x < canvas.width; ++x) {
            if ((air.PixelRGBA(x, y) & 0xFFu) < kCoveredKey)
                continue;
            ++covered;
            const uint32_t p = canvas.PixelRGBA(x, y);
            light += ((p >> 24) & 0xFFu) > kLightChannel && ((p >> 16) & 0xFFu) > kLightChannel
                && ((p >> 8) & 0xFFu) > kLightChannel;
        }
    }
    return covered > 0 ? static_cast<double>(light) / covered : 0.0;
}

TEST(TemplateInsertImage, ATemplateInsertedWithCtrlIsDrawnOnTheCanvasAndOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    InsertKeyboard keyboard;
    orvia::ScopedService<orvia::IInputState> keyboardService(&keyboard);
    view->OnInsertTextWindow();
    keyboard.ctrl = false;
    CNode* node = scene->FindNodeW(QStringLiteral("3D Template 1"), nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(dynamic_cast<C3DTemplate*>(node->GetPrimitive()), nullptr);
    for (const auto& [code, text] : {std::pair{Qt::Key_O, "O"}, std::pair{Qt::Key_N, "N"}, std::pair{Qt::Key_A, "A"},
                                     std::pair{Qt::Key_I, "I"}, std::pair{Qt::Key_R, "R"}}) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(view, &event);
    }
    // Out of typing, the canvas shows the template as it plays.
    document->SetCurrentNode(nullptr);
    view->DrawNow();
    const orvia::Image canvas = ImageOfGrab(view->GetLastFrame());
    orvia::test::ExpectImageMatchesReference(canvas, "app/template_insert_canvas", 24);

    // The take: FB1 publishes the canvas's message.
    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    NotedReplies replies;
    CCommandBuffer buffer;
    std::atomic<bool> done{false};
    const std::string take = "Y\\\xD5\xF9\\\\\r";
    std::thread connection([&] {
        processor->Receive(take.data(), take.size(), buffer, &replies);
        done = true;
    });
    EXPECT_TRUE(orvia::WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            return done.load();
        },
        60000));
    connection.join();
    EXPECT_EQ(replies.Take(), "*\r\n");
    orvia::test::TempDir stills;
    const std::optional<orvia::Image> onAir = PublishedStillAfter(reader, last, stills.file("fb1_"));
    ASSERT_TRUE(onAir);
    orvia::test::ExpectImageMatchesReference(*onAir, "app/template_insert_fb1", 24);
    ASSERT_EQ(onAir->width, canvas.width);
    ASSERT_EQ(onAir->height, canvas.height);
    EXPECT_GT(CoveredOnAirLightOnCanvas(*onAir, canvas), 0.8) << "the same letters in the same place";

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace template_insert_image_test
