// The multi-effect control dialog and the synchronised outputs under it:
// the order and frames a transfer draws its members at, the flag words of
// their drawing, a group's stop (Escape, no time-out) and the dialog's
// frame slider offscreen over two outputs.

#include "ui/sdboard/MultiFxDlg.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/sync/SyncPlay.h"
#include "output/sync/SyncXfer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ModifierKeys.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CSyncPlay;
using orvia::CSyncXfer;
using orvia::SyncData;
using orvia::SyncEffectEntry;
using orvia::SyncXferData;

SyncXferData MultiFxRecord(CFrameBuffer* output, int32_t key, int32_t offset, const SyncEffectEntry* entry = nullptr)
{
    SyncXferData record;
    record.frameBuffer = output;
    record.orderKey = key;
    record.startOffset = offset;
    record.entry = entry;
    return record;
}

// Sets slot `slot` of the dialog through its controls.
void MultiFxChooseSlot(QWidget& dialog, int32_t slot, int32_t offset, bool loop, int32_t length)
{
    const QString number = QString::number(slot);
    dialog.findChild<QCheckBox*>(QStringLiteral("FB ") + number)->setChecked(true);
    dialog.findChild<QSpinBox*>(QStringLiteral("Offset ") + number)->setValue(offset);
    dialog.findChild<QCheckBox*>(QStringLiteral("Loop ") + number)->setChecked(loop);
    dialog.findChild<QSpinBox*>(QStringLiteral("Length ") + number)->setValue(length);
}

TEST(MultiFxSync, MembersWithTheSameKeyDrawOnlyTheFirst)
{
    CFrameBuffer first(nullptr), second(nullptr), third(nullptr);
    const CSyncXfer transfer({MultiFxRecord(&third, 5, 0), MultiFxRecord(&first, 1, 0), MultiFxRecord(&second, 1, 0)});
    ASSERT_EQ(transfer.Members().size(), 2u);
    EXPECT_EQ(transfer.Members()[0].frameBuffer, &first) << "ascending keys, the first of key 1";
    EXPECT_EQ(transfer.Members()[1].frameBuffer, &third);
    for (CFrameBuffer* output : {&first, &second, &third})
        output->StopPlayThreads();
}

TEST(MultiFxSync, EachMemberShowsTheGroupsFrameLessItsOffset)
{
    const SyncEffectEntry looping{1, 50, {}, {}};
    const SyncEffectEntry once{0, 50, {}, {}};
    struct Case
    {
        int32_t offset;
        const SyncEffectEntry* entry;
        int32_t frame;
        int32_t shown;
    };
    const Case cases[] = {
        {10, nullptr, 4, 0},  // not started yet: its first frame
        {0, &looping, 80, 50}, // a looping effect holds at its length
        {0, &once, 80, 80},    // one that does not loop is not held
        {10, &once, 25, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSyncXfer::MemberFrame(MultiFxRecord(nullptr, 0, c.offset, c.entry), c.frame), c.shown)
            << c.offset << " " << c.frame;
}

TEST(MultiFxSync, TheFirstOfSeveralClearsTheViewAndTheLaterOnlyItsDepth)
{
    EXPECT_EQ(CSyncXfer::DrawFlags(1, 0), 12u);
    const std::vector<uint32_t> three{CSyncXfer::DrawFlags(3, 0), CSyncXfer::DrawFlags(3, 1), CSyncXfer::DrawFlags(3, 2)};
    EXPECT_EQ(three, (std::vector<uint32_t>{14, 13, 13}));
}

TEST(MultiFxSync, ATransferSetsEveryMembersFrameAndSwitchesItsEffectOnlyForTheDrawing)
{
    CFrameBuffer first(nullptr), second(nullptr);
    bool enabled = false;
    std::vector<bool> switched;
    const SyncEffectEntry entry{1, 30, [&] { return enabled; }, [&](bool on) {
                                    enabled = on;
                                    switched.push_back(on);
                                }};
    CSyncXfer transfer({MultiFxRecord(&first, 0, 0, &entry), MultiFxRecord(&second, 1, 10)});
    EXPECT_TRUE(transfer.Transfer(45));
    EXPECT_EQ(first.GetCurrentFrame(), 30);
    EXPECT_EQ(second.GetCurrentFrame(), 35);
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
    EXPECT_FALSE(CSyncXfer({}).Transfer(0)) << "no member";
    for (CFrameBuffer* output : {&first, &second})
        output->StopPlayThreads();
}

// Escape pressed while the group is waited for; the members end their
// plays once their stop requests are seen.
struct MultiFxEscape : orvia::IModifierKeys
{
    bool IsCtrlHeld() const override { return false; }
    bool TakeEscapePress() override
    {
        ++asked;
        if (asked == 1)
            return true;
        for (CFrameBuffer* output : outputs)
            if (output->IsStopRequested())
                output->SetPlaying(false);
        return false;
    }
    std::vector<CFrameBuffer*> outputs;
    int asked = 0;
};

TEST(MultiFxSync, EscapeWhileWaitingStopsEveryMemberAndWaitsUntilNonePlays)
{
    CFrameBuffer first(nullptr), second(nullptr);
    MultiFxEscape keys;
    keys.outputs = {&first, &second};
    orvia::ScopedService<orvia::IModifierKeys> installed(&keys);
    for (CFrameBuffer* output : keys.outputs)
        output->SetPlaying(true);
    CSyncPlay group({SyncData{&first, 0, 0}, SyncData{&second, 1, 0}});
    EXPECT_TRUE(group.WaitForMembers(CSyncPlay::kNoTimeLimit));
    EXPECT_TRUE(group.IsStopped());
    EXPECT_TRUE(group.StopEvent().IsSet());
    for (CFrameBuffer* output : keys.outputs) {
        EXPECT_TRUE(output->IsStopRequested());
        EXPECT_FALSE(output->IsPlaying());
        output->StopPlayThreads();
    }
    EXPECT_FALSE(group.IsWaiting());
}

TEST(MultiFxSync, AStopWithoutTimeOutNeitherWaitsNorEndsTheGroup)
{
    CFrameBuffer output(nullptr);
    output.SetPlaying(true);
    CSyncPlay group({SyncData{&output, 0, 0}});
    EXPECT_FALSE(group.WaitForReady(100, false)) << "nothing arms a group";
    EXPECT_TRUE(group.Stop(0));
    EXPECT_TRUE(output.IsStopRequested());
    EXPECT_TRUE(output.IsPlaying()) << "not waited for";
    EXPECT_TRUE(group.EventName("Stop").startsWith(QStringLiteral("Sync ")));
    EXPECT_TRUE(group.EventName("Stop").endsWith(QStringLiteral(" Stop")));
    EXPECT_FALSE(group.WaitForMembers(50)) << "the group is still there and its member still plays";
    output.SetPlaying(false);
    output.StopPlayThreads();
}

TEST(MultiFxDlg, TheFrameSliderDrawsEveryChosenOutputAtItsOffset)
{
    orvia::test::WidgetApplication();
    CFrameBuffer first(nullptr), second(nullptr);
    orvia::ui::CMultiFxDlg dialog(nullptr, [&](int32_t slot) -> CFrameBuffer* {
        return slot == 1 ? &first : slot == 3 ? &second : nullptr;
    });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MultiFX Control"));
    EXPECT_EQ(dialog.MultiFxDialog(), &dialog);
    MultiFxChooseSlot(dialog, 1, 0, false, 100);
    MultiFxChooseSlot(dialog, 3, 20, true, 40);
    MultiFxChooseSlot(dialog, 2, 0, false, 100); // no output in slot 2
    ASSERT_EQ(dialog.TransferRecords().size(), 2u);
    auto* slider = dialog.findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    slider->setValue(70);
    EXPECT_EQ(first.GetCurrentFrame(), 70);
    EXPECT_EQ(second.GetCurrentFrame(), 40) << "70 - 20, held at its looping length";
    slider->setValue(10);
    EXPECT_EQ(second.GetCurrentFrame(), 0);
    EXPECT_FALSE(dialog.IsRunning());
    for (CFrameBuffer* output : {&first, &second})
        output->StopPlayThreads();
}

} // namespace
