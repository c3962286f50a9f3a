// The open playlist's hold on clip plays: clips are left alone while its
// run reads a message to cue them, only cued while it cues its next line's
// clip, and play as asked otherwise or once the panel has gone.

#include "playlist/take/PlayListClipGate.h"
#include "support/playlist/PlayListRunHarness.h"

#include <gtest/gtest.h>

namespace playlist_clip_gate_test {

using orvia::ClipPlayAnswer;
using orvia::playlist::CPlayListClipGate;
using orvia::playlist::PlayListRunState;

TEST(PlayListClipGate, TheRunsReadAndCueHoldClipPlaysBack)
{
    CPlayListClipGate gate;
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::Play);
    auto state = std::make_shared<PlayListRunState>();
    gate.Attach(state);
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::Play);
    state->clipPlayMode.store(PlayListRunState::kClipCueOnly);
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::CueOnly);
    state->cueRead.store(true);
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::Skip);
    // Another panel's detach leaves this one attached; its own ends the hold.
    PlayListRunState other;
    gate.Detach(&other);
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::Skip);
    gate.Detach(state.get());
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::Play);
    // A state that has gone holds nothing back.
    gate.Attach(state);
    state.reset();
    EXPECT_EQ(gate.AnswerPlay(), ClipPlayAnswer::Play);
}

// The cue-clip pass puts the buffer at its first frame with clip plays
// only cued, and lets them play again afterwards.
TEST(PlayListClipGate, TheCuePassCuesClipsOnly)
{
    orvia::test::PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "Delay", "00:00:00:00", "2");
    run.SetLine(2, "End", "", "");
    run.clipExists = true;
    orvia::playlist::PlayListStartBlock block = run.Block(0, true);
    block.cueClip = true;
    ASSERT_TRUE(run.Run(block));
    ASSERT_FALSE(run.clipModesAtCue.empty());
    for (const int32_t mode : run.clipModesAtCue)
        EXPECT_EQ(mode, PlayListRunState::kClipCueOnly);
    EXPECT_EQ(run.State().clipPlayMode.load(), PlayListRunState::kClipPlayNormal);
}

} // namespace playlist_clip_gate_test
