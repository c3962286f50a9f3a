// Messages an output gives back, in the running program (headless), as an
// output's play thread hands them to the main window (the program's
// IOutputMainWindow): a message put back on FB1's canvas beside the one it
// shows becomes the canvas's current message again, the views hear 0x10011
// and then 1615, and the remote control's tracked plays are reset; one that
// left the canvas meanwhile is logged and the canvas shows a message still; a
// message the output released is deleted on the user-interface thread.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputMainWindow.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kReturnSuspendHint = 0x10011;

// A view of the canvas document that notes the hints it hears.
class HintNotingView : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

TEST(SceneReturn, AMessageBackOnTheCanvasIsItsCurrentOneAndAReleasedOneIsDeletedHere)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        orvia::CSceneManager* canvas = fb1->GetCanvasSceneManager();
        ASSERT_NE(canvas, nullptr);
        orvia::IOutputMainWindow* window = orvia::Service<orvia::IOutputMainWindow>();
        ASSERT_NE(window, nullptr);
        HintNotingView view;
        document->AddView(&view);
        CSceneGraph* shown = document->GetCurrentScene();

        // The output puts the message back beside the canvas's, then tells
        // the main window from its play thread.
        auto* returned = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        ASSERT_GE(canvas->AddScene(returned,
                                   orvia::CSceneManager::kAddBackToCanvas | orvia::CSceneManager::kAddBesideCurrent,
                                   true),
                  0);
        EXPECT_EQ(document->GetCurrentScene(), shown) << "beside the message the canvas shows";
        const size_t resets = log.Count("VLStatus", "The tracked plays were reset");
        std::thread playThread([&] {
            window->SendOutputMessage(1, orvia::msg::UWM_ITEM_BACK_TO_CANVAS, 0, returned, QString());
        });
        playThread.join();
        ASSERT_TRUE(orvia::WaitPumping([&] { return document->GetCurrentScene() == returned->GetScene(); }, 10000))
            << "the canvas's scene is the returned one";
        const auto suspended = std::find(view.hints.begin(), view.hints.end(), kReturnSuspendHint);
        ASSERT_NE(suspended, view.hints.end());
        EXPECT_NE(std::find(suspended, view.hints.end(), orvia::hint::kOutputSwitching), view.hints.end())
            << "1615 after 0x10011";
        EXPECT_GT(log.Count("VLStatus", "The tracked plays were reset"), resets);
        EXPECT_EQ(log.Count("OSG", "Scene returned to canvas from inactive"), 0u) << "FB1 is the current output";

        // From a buffer that is not current: logged, the views not told 0x10011.
        auto* fb0 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(0));
        ASSERT_NE(fb0, nullptr);
        auto* other = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        ASSERT_GE(fb0->GetCanvasSceneManager()->AddScene(other, orvia::CSceneManager::kAddBackToCanvas, true), 0);
        view.hints.clear();
        window->SendOutputMessage(0, orvia::msg::UWM_ITEM_BACK_TO_CANVAS, 0, other, QString());
        ASSERT_TRUE(orvia::WaitPumping(
            [&] { return log.CountWritten("OSG", "Scene returned to canvas from inactive FB0") == 1; }, 10000));
        EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), kReturnSuspendHint), 0);

        // Gone from the canvas before the main window took it back: logged; a
        // canvas left without a message gets a new one and shows it.
        for (const bool emptied : {false, true}) {
            if (emptied)
                canvas->DeleteItems(false, nullptr);
            orvia::CPlayItem* kept = canvas->GetCurrentItem();
            EXPECT_EQ(kept == nullptr, emptied);
            orvia::CPlayItem gone(std::make_unique<CSceneGraph>(false));
            const size_t failures = log.CountWritten("OSG", "Could not add scene to canvas tree");
            view.hints.clear();
            window->SendOutputMessage(1, orvia::msg::UWM_ITEM_BACK_TO_CANVAS, 0, &gone, QString());
            ASSERT_TRUE(orvia::WaitPumping(
                [&] { return log.CountWritten("OSG", "Could not add scene to canvas tree") == failures + 1; }, 10000))
                << emptied;
            ASSERT_TRUE(orvia::WaitPumping(
                [&] {
                    return std::find(view.hints.begin(), view.hints.end(), orvia::hint::kOutputSwitching) !=
                           view.hints.end();
                },
                10000))
                << "1615: the canvas shows its message " << emptied;
            orvia::CPlayItem* shownNow = canvas->GetCurrentItem();
            ASSERT_NE(shownNow, nullptr) << emptied;
            if (!emptied) {
                EXPECT_EQ(shownNow, kept) << "the canvas goes on with its message";
            }
            EXPECT_EQ(document->GetCurrentScene(), shownNow->GetScene()) << emptied;
        }

        // Released by the output: deleted on this thread.
        auto* released = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        std::thread releasingThread([&] { EXPECT_TRUE(window->TakeReleasedItem(1, released)); });
        releasingThread.join();
        ASSERT_TRUE(orvia::WaitPumping([&] { return log.CountWritten("OSG", "Deleting scene") == 1; }, 10000));
        EXPECT_EQ(log.Count("Main", "caused exception"), 0u);
        document->RemoveView(&view);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
