// The document's modified flag marks the canvas message of the current
// frame buffer, which its view title shows.

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputBoardSettings.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ModifiedMark, TheDocumentsFlagMarksTheCurrentCanvasMessage)
{
    auto document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
    document->GetFrameBufferMgr()->StartFrameBuffers();
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(buffer, nullptr);
    orvia::CPlayItem* item = buffer->GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsModified());
    document->SetModified(true);
    EXPECT_TRUE(item->IsModified());
    EXPECT_TRUE(buffer->GetViewTitle().startsWith(QStringLiteral("Msg: *  ")));
    // Another scene's change leaves this message alone.
    CSceneGraph other(false);
    document->SetModified(false, &other);
    EXPECT_TRUE(item->IsModified());
    document->SetModified(false, item->GetScene());
    EXPECT_FALSE(item->IsModified());
    document->GetFrameBufferMgr()->DeleteAll();
}

// A board's settings give the buffer its second output offset; an edit of
// the canvas makes both offsets stale, so marking it modified clears them,
// and clearing the mark keeps them.
TEST(ModifiedMark, AnEditClearsTheBuffersOutputOffsets)
{
    auto document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
    document->GetFrameBufferMgr()->StartFrameBuffers();
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(buffer, nullptr);
    orvia::CFrameBuffer::BoardSettings settings;
    settings.offsetB = -3;
    buffer->ApplyBoardSettings(settings);
    EXPECT_TRUE(buffer->SetOffsetA(12));
    EXPECT_EQ(buffer->GetOffsetA(), 12);
    EXPECT_EQ(buffer->GetOffsetB(), -3);
    document->SetModified(false);
    EXPECT_EQ(buffer->GetOffsetA(), 12);
    EXPECT_EQ(buffer->GetOffsetB(), -3);
    document->SetModified(true);
    EXPECT_EQ(buffer->GetOffsetA(), 0);
    EXPECT_EQ(buffer->GetOffsetB(), 0);
    document->GetFrameBufferMgr()->DeleteAll();
}

} // namespace
