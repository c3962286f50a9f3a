// A scene that fails in a scene manager: whatever throws at each site of the
// manager is reported ("Scene Exception Error %c!", the buffer's error
// message, level 15 on "Main") and the scene's item is expelled: out of the
// play map at once, kept (not deleted) by the manager; the operator's notice
// (the main window's refresh, and the prompt when the item was there) comes
// from the message loop afterwards. A draw that throws expels its item
// without a notice, and the play goes on without it.

#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/FailingAllocation.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::RecordingFrameBuffer;

const QString kExpelledText =
    QStringLiteral("A problem was found with a scene previously sent to output\nThis scene has been deleted");

// An object that throws where a test arms it: while its scene's length is
// measured (HasLinkedAudio, asked by the static test) or while its text rows
// are published for an output (a text window's PublishRowData).
class ThrowingObject : public CPrimitive, public orvia::ITextWindowSceneRole
{
public:
    enum class Where { Nowhere, Length, Templates };
    ThrowingObject() { SetRenderPassMask(orvia::ptype::kMaskTextWindow); }
    bool HasLinkedAudio() override
    {
        if (where == Where::Length)
            throw std::runtime_error("length");
        return false;
    }
    int32_t GetWindowKind() const override { return kText; }
    void RefreshLinks() override {}
    bool HasEmbeddedNodes() const override { return false; }
    void CollectEmbeddedNodes(int32_t, CNodeList&) override {}
    CNode* GetLinkedNode() const override { return nullptr; }
    void DropLink() override {}
    void SetObjectTextureMode(bool) override {}
    void PublishRowData(bool) override
    {
        if (where == Where::Templates)
            throw std::runtime_error("templates");
    }
    void SetWindowsFlag(uint8_t) override {}
    void Stop() override {}
    std::atomic<Where> where{Where::Nowhere};
};

CPlayItem* ItemWith(ThrowingObject** object)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    *object = new ThrowingObject;
    auto* node = new CNode(*object, item->GetScene(), true);
    item->GetScene()->AddLink(node, nullptr, -1, true);
    return item;
}

// A buffer whose canvas selection can throw (a back-end's hook).
class FailingBuffer : public RecordingFrameBuffer
{
public:
    void OnCanvasItemSelected(CPlayItem* item) override
    {
        if (failSelection)
            throw std::runtime_error("selection");
        RecordingFrameBuffer::OnCanvasItemSelected(item);
    }
    size_t SceneNotices()
    {
        size_t count = 0;
        for (const auto& [message, text] : Messages())
            count += message == orvia::msg::UWM_SCENES_ADDED ? 1 : 0;
        return count;
    }
    bool failSelection = false;
};

// One row: what throws where, the site's letter, whether the item was in
// the play map when it threw (only then is the operator told it was
// deleted), whether the operation went on to file it (an add goes on from
// a length it could not measure), whether the site names its item (a site
// without one expels nothing and tells no one), and whether the throw is
// an allocation refused (the only thing that fails in some sites).
struct Site
{
    const char* what;
    char letter;
    bool wasFiled;
    bool filedAfter;
    bool namesItem;
    bool outOfMemory;
    // Makes the failure happen on `fb` with `item` (and its object); false
    // when the operation reported it failed.
    std::function<bool(FailingBuffer& fb, CPlayItem* item, ThrowingObject& object)> fail;
};

TEST(SceneExpel, EachSiteReportsItsLetterAndExpelsItsItem)
{
    const Site sites[] = {
        {"the length measured on an add", 'L', false, true, true, false,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject& object) {
             object.where = ThrowingObject::Where::Length;
             return fb.GetOutputSceneManager()->AddScene(item, 0x2, true) >= 0;
         }},
        {"the canvas selection of an add", 'S', false, false, true, false,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject&) {
             fb.failSelection = true;
             return fb.GetCanvasSceneManager()->AddScene(item, CSceneManager::kAddBackToCanvas, true) >= 0;
         }},
        {"what is asked of a filed item", 'F', true, false, true, false,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject&) {
             CSceneManager& output = *fb.GetOutputSceneManager();
             EXPECT_GE(output.AddScene(item, 0x2, true), 0);
             return output.WithItemLocked(item, [](CPlayItem&) { throw std::runtime_error("asked"); });
         }},
        {"the templates readied for a start", 'B', true, false, true, false,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject& object) {
             CSceneManager& output = *fb.GetOutputSceneManager();
             EXPECT_GE(output.AddScene(item, 0x2, true), 0);
             object.where = ThrowingObject::Where::Templates;
             return output.StartOutput();
         }},
        // Out of memory as the item is filed: it never reaches the play map.
        {"the entry of an add to the play map", 'A', false, false, true, true,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject&) {
             orvia::test::FailNextAllocation refused;
             const bool added = fb.GetOutputSceneManager()->AddToPlayMap(item, nullptr);
             EXPECT_TRUE(refused.Failed());
             return added;
         }},
        // The item keeps its old entry until its new one is made: still
        // filed when it fails, so it is expelled and the operator told.
        {"the new entry of a priority change", 'Y', true, false, true, true,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject&) {
             CSceneManager& output = *fb.GetOutputSceneManager();
             EXPECT_GE(output.AddScene(item, 0x2, true), 0);
             orvia::test::FailNextAllocation refused;
             const bool moved = output.ChangeScenePriority(item, 7);
             EXPECT_TRUE(refused.Failed());
             return moved;
         }},
        // Out of the play map already when its log line fails: removed, the
        // caller has it back, and nobody is told of a deletion.
        {"the log line of a removal", 'M', false, false, true, true,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject&) {
             CSceneManager& output = *fb.GetOutputSceneManager();
             EXPECT_GE(output.AddScene(item, 0x2, true), 0);
             {
                 orvia::test::FailNextAllocation refused;
                 output.RemoveScene(item);
                 EXPECT_TRUE(refused.Failed());
             }
             EXPECT_EQ(item->GetSceneManager(), nullptr);
             return false;
         }},
        // The list of what goes cannot be made: nothing is deleted, the
        // item plays on, and no item is named.
        {"the list of a deletion", 'D', true, true, false, true,
         [](FailingBuffer& fb, CPlayItem* item, ThrowingObject&) {
             CSceneManager& output = *fb.GetOutputSceneManager();
             EXPECT_GE(output.AddScene(item, 0x2, true), 0);
             orvia::test::FailNextAllocation refused;
             output.DeleteItems(false, nullptr);
             EXPECT_TRUE(refused.Failed());
             return true;
         }},
    };
    bool notRun = false;
    for (const Site& site : sites) {
        SCOPED_TRACE(site.what);
        if (site.outOfMemory && !orvia::test::CanFailAllocations()) {
            notRun = true;
            continue;
        }
        orvia::test::LogCapture log;
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        FailingBuffer fb;
        ThrowingObject* object = nullptr;
        CPlayItem* item = ItemWith(&object);
        const bool answered = site.fail(fb, item, *object);
        object->where = ThrowingObject::Where::Nowhere;
        fb.failSelection = false;

        const QString text = QString::asprintf("Scene Exception Error %c!", site.letter);
        EXPECT_EQ(fb.GetErrorMessage(), text);
        EXPECT_EQ(log.Count("Main", text.toStdString()), 1u);
        CSceneManager* holder = site.letter == 'S' ? fb.GetCanvasSceneManager() : fb.GetOutputSceneManager();
        EXPECT_EQ(answered, site.filedAfter);
        EXPECT_EQ(holder->ContainsItem(item), site.filedAfter) << "off the play map at once";
        EXPECT_EQ(holder->GetCurrentItem() == item, site.filedAfter);
        // The notice waits for the message loop: nothing yet.
        EXPECT_EQ(fb.SceneNotices(), 0u);
        EXPECT_EQ(prompts.Count(), 0u);
        orvia::PumpMessages();
        EXPECT_EQ(fb.SceneNotices(), site.namesItem ? 1u : 0u);
        ASSERT_EQ(prompts.Count(), site.wasFiled && site.namesItem ? 1u : 0u);
        if (!site.namesItem) {
            // Expels nothing: the item stays where it was.
            EXPECT_EQ(holder->GetExpelledCount(), 0u);
        } else if (site.wasFiled) {
            EXPECT_EQ(prompts.Records()[0].text, kExpelledText);
            // Kept by the manager, not deleted: its scene is still there.
            EXPECT_EQ(holder->GetExpelledCount(), 1u);
            EXPECT_NE(item->GetScene(), nullptr);
            EXPECT_EQ(item->GetSceneManager(), holder);
        } else {
            // Not filed when it threw: nothing kept; the caller of a failed
            // add keeps the item.
            EXPECT_EQ(holder->GetExpelledCount(), 0u);
            if (!site.filedAfter)
                delete item;
        }
    }
    if (notRun)
        GTEST_SKIP() << "the out-of-memory rows need a build that can refuse an allocation (not a sanitized one)";
}

TEST(SceneExpel, ExpellingAnItemThatIsNotFiledFindsNothing)
{
    orvia::test::LogCapture log;
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    FailingBuffer fb;
    CPlayItem* stray = orvia::test::NewItem();
    // With the notice: the main window refreshes, nobody is told of a deletion.
    EXPECT_FALSE(fb.GetOutputSceneManager()->ExpelScene(stray, true));
    EXPECT_EQ(fb.SceneNotices(), 1u);
    EXPECT_EQ(prompts.Count(), 0u);
    // Without: the log says it failed.
    EXPECT_FALSE(fb.GetOutputSceneManager()->ExpelScene(stray, false));
    const auto lines = log.LevelLines("OSG");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().second.find("ExpelScene => "), std::string::npos);
    EXPECT_NE(lines.back().second.find(" Output Failed"), std::string::npos);
    // A site without an item expels nothing.
    EXPECT_EQ(fb.GetOutputSceneManager()->GetExpelledCount(), 0u);
    delete stray;
}

// The kept item goes with its manager, or leaves the manager's keeping when
// it is deleted or filed elsewhere first.
TEST(SceneExpel, AKeptItemIsDeletedOnceWhoeverGoesFirst)
{
    FailingBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* deleted = orvia::test::NewItem();
    CPlayItem* refiled = orvia::test::NewItem();
    CPlayItem* kept = orvia::test::NewItem();
    for (CPlayItem* item : {deleted, refiled, kept})
        ASSERT_GE(output.AddScene(item, 0x2, true), 0);
    for (CPlayItem* item : {deleted, refiled, kept})
        EXPECT_TRUE(output.ExpelScene(item, false));
    EXPECT_EQ(output.GetExpelledCount(), 3u);
    delete deleted;
    EXPECT_EQ(output.GetExpelledCount(), 2u);
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(refiled, CSceneManager::kAddBackToCanvas, true), 0);
    EXPECT_EQ(output.GetExpelledCount(), 1u);
    // `kept` goes with the output's manager, `refiled` with the canvas's.
}

// A buffer whose draw of a marked item throws, every frame.
class ThrowingDrawOutput : public orvia::test::TimedOutput
{
public:
    ThrowingDrawOutput() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 1 << 30) {}
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        if (&item == failing.load()) {
            ++throws;
            throw std::runtime_error("draw");
        }
        return TimedOutput::RenderItem(item, frame, field, firstPass);
    }
    std::atomic<CPlayItem*> failing{nullptr};
    std::atomic<int> throws{0};
};

TEST(SceneExpel, AMessageWhoseDrawThrowsLeavesThePlayAtOnce)
{
    orvia::test::LogCapture log;
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    ThrowingDrawOutput fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* good = orvia::test::NewAnimatedPlayItem();
    CPlayItem* bad = orvia::test::NewAnimatedPlayItem();
    ASSERT_GE(output.AddScene(good, 0x6000, true), 0);
    ASSERT_GE(output.AddScene(bad, 0x6000, true), 0);
    fb.failing = bad;
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !output.ContainsItem(bad); }));
    const int64_t frames = fb.GetRecord().frames;
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return fb.GetRecord().frames > frames + 5; }));
    EXPECT_EQ(fb.throws.load(), 1) << "it fails once, not every frame";
    EXPECT_TRUE(output.ContainsItem(good)) << "the other message plays on";
    EXPECT_EQ(fb.GetErrorMessage(), QStringLiteral("Scene Exception Error R!"));
    EXPECT_EQ(log.Count("Main", "Scene Exception Error R!"), 1u);
    EXPECT_EQ(output.GetExpelledCount(), 1u);
    fb.SetCancelRequested(true);
    ASSERT_TRUE(output.FinishPlay(60000));
    orvia::PumpMessages();
    // No notice for a draw: the log line only.
    for (const auto& record : prompts.Records())
        EXPECT_NE(record.text, kExpelledText);
    bool logged = false;
    for (const auto& [level, line] : log.LevelLines("OSG"))
        logged = logged || (line.find("ExpelScene => ") != std::string::npos && line.find("Succeeded") != std::string::npos);
    EXPECT_TRUE(logged);
}

} // namespace
