// The editing-system mode from the command line (headless): start-up
// installs the maker of play-range rings, and the output's play of the
// canvas message's range fills the ring it makes, each slot tagged
// (field << 16) | frame, for the editing host to take in order.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "media/playrange/PlayRangePixelRing.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PlayRangeRing.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kEditingRingMode = 33;
constexpr int32_t kEditingRingSlots = 15;


TEST(EditingModePlayRange, APlayRangeFillsTheRingStartUpMakesWithTaggedSlots)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"-VARORIZIR", "--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        orvia::IPlayRangeRingFactory* factory = orvia::Service<orvia::IPlayRangeRingFactory>();
        ASSERT_NE(factory, nullptr) << "start-up installs the ring maker";
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        ASSERT_NE(fb1->GetOutputSceneManager(), nullptr);
        std::unique_ptr<orvia::IPlayRangeRing> made = factory->Make();
        auto* ring = dynamic_cast<orvia::CPlayRangePixelRing*>(made.get());
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(ring->Create(fb1->GetWidth(), fb1->GetHeight(), 4, kEditingRingMode, kEditingRingSlots));
        const int32_t written = fb1->GetOutputSceneManager()->PlayRange(*ring, 0, 2);
        ASSERT_GT(written, 0) << "the canvas message's frames";
        std::vector<uint32_t> tags;
        uint32_t tag = 0;
        while (uint8_t* slot = ring->GetFull(0, &tag)) {
            tags.push_back(tag);
            EXPECT_EQ(ring->PutEmpty(slot), orvia::S_OK);
        }
        ASSERT_EQ(static_cast<int32_t>(tags.size()), written);
        // Frames 0 and 1 in order, each tagged with its field (0 for a
        // progressive output, 1 or 2 for the fields of an interlaced one).
        EXPECT_EQ(tags.front() & 0xFFFFu, 0u);
        EXPECT_EQ(tags.back() & 0xFFFFu, 1u);
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_LE(tags[i] >> 16, 2u) << "slot " << i;
            if (i > 0) {
                EXPECT_GE(tags[i] & 0xFFFFu, tags[i - 1] & 0xFFFFu) << "slot " << i;
            }
        }
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
