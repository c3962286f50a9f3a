// The canvas as the ITV event and SD mix objects ask about it, in the
// program with its windows (Qt's offscreen platform): whether the canvas
// view's frame buffer plays, the frame rate, the scene the view shows, and
// the display options an SD mix hands the view; an ITV event and an SD mix
// in the shown scene asking through it as the play loop runs them.

#include "app/OrviaApp.h"
#include "document/CurrentTime.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/control/SDMixerPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/TimelineControlHost.h"
#include "support/app/InProcessProgram.h"
#include "support/scene/FakeTimelineControl.h"
#include "views/MfcglView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

class CanvasTimelineControl : public orvia::test::InProcessProgramTest
{
};

TEST_F(CanvasTimelineControl, TheTimelineObjectsSeeTheCanvasViewAndItsFrameBuffer)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ITimelineControlHost* host = orvia::Service<orvia::ITimelineControlHost>();
    ASSERT_NE(host, nullptr);

    EXPECT_EQ(host->GetShownScene(), view->GetCurrentScene());
    EXPECT_NE(host->GetShownScene(), nullptr);
    EXPECT_DOUBLE_EQ(host->GetFramesPerSecond(), App().GetCurrentTime().GetFramesPerSecond());
    EXPECT_FALSE(host->IsFrameBufferPlaying());
    view->SetPlayState(true);
    EXPECT_TRUE(host->IsFrameBufferPlaying()) << "the view's frame buffer plays";
    view->SetPlayState(false);
    EXPECT_FALSE(host->IsFrameBufferPlaying());

    host->SetMixDisplayOptions(true, false);
    EXPECT_EQ(view->GetMixDisplayOptions(), std::make_pair(true, false));
    host->SetMixDisplayOptions(false, true);
    EXPECT_EQ(view->GetMixDisplayOptions(), std::make_pair(false, true));

    // An ITV event sends its event of the frame while the view plays and
    // only shows it otherwise.
    orvia::test::FakeITVEventView itvView;
    const orvia::ScopedService<orvia::IITVEventView> itvService(&itvView);
    CITVEventPrimitive itv;
    CITVEvent event;
    event.displayName = "Vote now";
    itv.SetEventAt(event, 0);
    int32_t frame = 0;
    itv.OnFrame(nullptr, &frame, nullptr);
    EXPECT_EQ(itvView.shownFrames, std::vector<int32_t>{0});
    EXPECT_TRUE(itvView.sent.empty()) << "the view does not play";
    view->SetPlayState(true);
    itv.OnFrame(nullptr, &frame, nullptr);
    EXPECT_EQ(itvView.sentFrames, std::vector<int32_t>{0}) << "the view plays";
    view->SetPlayState(false);

    // An SD mix of the shown scene hands the view its display options as
    // its field goes to the board (the SD board's simulated mixer library).
    orvia::test::FakeSDMixerLibrary board;
    const orvia::ScopedService<orvia::ISDMixerLibrary> boardService(&board);
    CSceneGraph* scene = view->GetCurrentScene();
    auto* mix = new CSDMixerPrimitive;
    orvia::SDMixEffectHeader header{};
    header[CSDMixerPrimitive::kHeaderFlags] = CSDMixerPrimitive::kFlagFirstDisplayOption;
    CSDMixerPrimitive::MixSettings settings;
    settings.playBlock[CSDMixerPrimitive::kPlayFieldCount] = 2;
    mix->SetMix(header, std::vector<orvia::SDMixFieldRecord>(2), settings);
    auto* node = new CNode(mix, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    ASSERT_LE(node->GetStartFrame(), 0);
    ASSERT_GE(node->GetEndFrame(), 0);
    mix->SetFrameGates(true, false);
    mix->OnFrame(nullptr, &frame, nullptr);
    EXPECT_EQ(view->GetMixDisplayOptions(), std::make_pair(true, false));
    EXPECT_EQ(board.sentFields.size(), 1u);
}

} // namespace
