// Several threads add, take, swap, look up and delete scenes on one frame
// buffer while its output play thread plays them. Run under the thread
// sanitizer (the tsan preset) it must report nothing; anywhere it must end
// with every item accounted for and the play thread joined.

#include "output/scenes/SceneManager.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

class QuietFrameBuffer : public RecordingFrameBuffer
{
public:
    // The play calls this class's hooks: it ends before this class goes.
    ~QuietFrameBuffer() override { StopPlayThreads(); }
    void NotifyMainWindow(uint32_t, CPlayItem*, const QString&) override {}
    void NotifyViews(uint32_t, CPlayItem*) override {}
};

TEST(SceneManagerStressTest, PlayWhileOthersAddTakeSwapAndDelete)
{
    QuietFrameBuffer fb;
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));

    std::atomic<bool> stop{false};
    std::atomic<int> adds{0};
    std::atomic<int> takes{0};
    std::atomic<int> swaps{0};
    std::atomic<int> deletes{0};
    std::vector<std::thread> threads;

    threads.emplace_back([&] { // adds to both sides
        std::mt19937 random(1);
        while (!stop.load()) {
            const int32_t priority = static_cast<int32_t>(random() % 6);
            const QString path = QStringLiteral("/msgs/%1.orv").arg(adds.load(), 8, 10, QLatin1Char('0'));
            if (random() % 2) {
                output.AddScene(NewItem(priority, path), 0, false);
            } else {
                CPlayItem* item = NewItem(priority, path);
                if (canvas.AddScene(item, 0x200, true) < 0) {
                    delete item;
                }
            }
            adds.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    threads.emplace_back([&] { // takes the canvas item to air
        while (!stop.load()) {
            if (fb.Take(false, &canvas, &output) == 0) {
                takes.fetch_add(1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(700));
        }
    });
    threads.emplace_back([&] { // swaps in both directions
        bool toCanvas = false;
        while (!stop.load()) {
            CSceneManager& to = toCanvas ? canvas : output;
            CSceneManager& from = toCanvas ? output : canvas;
            if (to.TransferScenes(&from, true)) {
                swaps.fetch_add(1);
            }
            toCanvas = !toCanvas;
            std::this_thread::sleep_for(std::chrono::microseconds(900));
        }
    });
    threads.emplace_back([&] { // takes items off the output and deletes them
        std::mt19937 random(2);
        while (!stop.load()) {
            std::vector<CPlayItem*> items;
            output.GetPlayMapItems(items);
            if (!items.empty()) {
                CPlayItem* item = items[random() % items.size()];
                if (output.TakeOut(item)) {
                    delete item;
                    deletes.fetch_add(1);
                }
            }
            if (random() % 50 == 0) {
                output.CancelAll();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    threads.emplace_back([&] { // looks items up on both sides
        int n = 0;
        while (!stop.load()) {
            const QString text = QString::number(n++ % 64);
            output.FindItem(text, n % 5);
            canvas.FindItem(text, n % 5);
            output.GetNextItem();
            canvas.GetPrevItem();
            output.AnyItemRunning();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    // Four seconds of churn at least; on a loaded machine on until every
    // kind of change has been made (within a bound that only a hang reaches).
    const auto start = std::chrono::steady_clock::now();
    const auto everyKindMade = [&] {
        return adds.load() > 100 && takes.load() > 0 && swaps.load() > 0 && deletes.load() > 0 &&
               output.GetPlayedFrames() > 0;
    };
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(4) ||
           (!everyKindMade() && std::chrono::steady_clock::now() - start < std::chrono::seconds(120))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop.store(true);
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GT(adds.load(), 100);
    EXPECT_GT(takes.load(), 0);
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(deletes.load(), 0);
    EXPECT_GT(output.GetPlayedFrames(), 0);
    // The frame buffer's destructor ends the play thread before the items go.
}

} // namespace
