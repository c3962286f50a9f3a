// The hardware sheet's outputs page without widgets: which boards each
// output, preview and video-input list offers, which entry is selected and
// which lists are enabled, and the role changes a choice makes (stereo
// pairs, previews cleared with their output), over the role table and the
// slots derived from it.

#include "ui/eventdialogs/BoardsPageModel.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace hardware_sheet_boards_test {

using orvia::ui::CBoardsPageModel;
using Boards = std::array<CBoardsPageModel::Board, CBoardsPageModel::kBoards>;

constexpr int32_t kOutput1 = CBoardsPageModel::kFirstOutput;
constexpr int32_t kOutput2 = CBoardsPageModel::kFirstOutput + 1;
constexpr int32_t kPreview1 = CBoardsPageModel::kFirstPreview;
constexpr uint32_t kFillKey = 0x10001;          // output, fill and key
constexpr uint32_t kFillKeyPreview = 0x10003;   // and a preview
constexpr uint32_t kFillKeyAndFill = 0x30001;   // fill-and-key and fill-only outputs
constexpr uint32_t kStereoEyes = 0x10301;       // stereo alone and as one eye

uint32_t Data(int32_t role, int32_t board)
{
    return static_cast<uint32_t>(role) << 16 | static_cast<uint32_t>(board);
}

Boards MakeBoards(uint32_t capabilities, int32_t count, bool withBuffers = true)
{
    Boards boards{};
    for (int32_t i = 0; i < count; ++i)
        boards[static_cast<size_t>(i)] = {QStringLiteral("Board %1").arg(i), capabilities, withBuffers};
    return boards;
}

QStringList Texts(const CBoardsPageModel::List& list)
{
    QStringList texts;
    for (const CBoardsPageModel::Choice& choice : list.choices)
        texts.append(choice.text);
    return texts;
}

QString Selected(const CBoardsPageModel::List& list)
{
    return list.selected >= 0 ? list.choices.at(static_cast<size_t>(list.selected)).text : QString();
}

class HardwareSheetBoards : public ::testing::Test
{
protected:
    void Hold(int32_t board, int32_t role, int32_t slot) { m_roles[static_cast<size_t>(board)] = {role, slot}; }
    void Fill(const Boards& boards, int32_t current = 0, bool stereo = false)
    {
        m_model.AssignSlotsFromRoles();
        m_model.FillLists(boards, current, stereo);
    }
    const CBoardsPageModel::List& List(int32_t position) const { return m_model.GetList(position); }

    orvia::BoardRoleTable m_roles{};
    CBoardsPageModel m_model{m_roles};
};

TEST_F(HardwareSheetBoards, OutputTwoIsEnabledOnceOneOutputRoleIsHeld)
{
    const Boards boards = MakeBoards(kFillKey, 2);
    Fill(boards);
    EXPECT_TRUE(List(kOutput1).enabled);
    EXPECT_FALSE(List(kOutput2).enabled) << "no output role yet";
    EXPECT_EQ(Texts(List(kOutput1)), (QStringList{"Disabled", "Board 0", "Board 1"}));
    EXPECT_EQ(Selected(List(kOutput1)), QStringLiteral("Disabled"));

    m_model.ChooseOutput(0, Data(orvia::kRoleAir, 0));
    m_model.FillLists(boards, 0, false);
    EXPECT_TRUE(List(kOutput2).enabled);
    EXPECT_EQ(Selected(List(kOutput1)), QStringLiteral("Board 0"));
    EXPECT_EQ(Texts(List(kOutput2)), (QStringList{"Disabled", "Board 1"})) << "board 0 is output 1's";
    EXPECT_EQ(m_roles[0].role, orvia::kRoleAir);
    EXPECT_TRUE(List(kPreview1).enabled) << "output 1 can have a preview";
    EXPECT_FALSE(List(kPreview1 + 1).enabled);
    EXPECT_EQ(Texts(List(kPreview1)), QStringList{"Disabled"}) << "no board here can preview";
}

TEST_F(HardwareSheetBoards, TheCurrentFrameBuffersListHasNoDisabledEntryAndKeepsItsState)
{
    Hold(0, orvia::kRoleAir, 0);
    Hold(1, orvia::kRoleAir, 1);
    Fill(MakeBoards(kFillKey, 2), 1);
    EXPECT_EQ(Texts(List(kOutput1)), QStringList{"Board 0"});
    EXPECT_EQ(Selected(List(kOutput1)), QStringLiteral("Board 0"));
    EXPECT_TRUE(List(kOutput1).enabled);
    EXPECT_EQ(Texts(List(kOutput2)), (QStringList{"Disabled", "Board 1"}));
}

TEST_F(HardwareSheetBoards, AFillAndKeyBoardInUseHidesTheNextBoard)
{
    struct Case
    {
        const char* what;
        uint32_t capabilities;
        int32_t role;
        bool nextListed;
    };
    const Case cases[] = {
        {"both outputs, unflagged role", kFillKeyAndFill, orvia::kRoleAir, false},
        {"both outputs, DOWNSTREAM role", kFillKeyAndFill, orvia::kRoleAir | orvia::kRoleDownstream, true},
        {"fill and key only", kFillKey, orvia::kRoleAir, true},
        {"both outputs, no role", kFillKeyAndFill, orvia::kRoleUnused, true},
    };
    for (const Case& c : cases) {
        orvia::BoardRoleTable roles{};
        roles[0] = {c.role, 0};
        CBoardsPageModel model(roles);
        model.AssignSlotsFromRoles();
        Boards boards = MakeBoards(kFillKey, 3);
        boards[0].capabilities = c.capabilities;
        model.FillLists(boards, 0, false);
        EXPECT_EQ(Texts(model.GetList(kOutput2)).contains(QStringLiteral("Board 1")), c.nextListed) << c.what;
        EXPECT_TRUE(Texts(model.GetList(kOutput2)).contains(QStringLiteral("Board 2"))) << c.what;
    }
}

TEST_F(HardwareSheetBoards, StereoEyeEntriesNeedBothOutputSlotsAndTheStereoFlag)
{
    struct Case
    {
        const char* what;
        bool secondHeld;
        bool buffers;
        bool stereo;
        QStringList output1;
    };
    const Case cases[] = {
        {"pair possible", true, true, true,
         {"Disabled", "Board 0", "Board 0 Stereoscopic", "Board 0 Stereoscopic (Left)", "Board 0 Stereoscopic (Right)"}},
        {"no stereo flag", true, true, false, {"Disabled", "Board 0"}},
        {"second slot empty", false, true, true, {"Disabled", "Board 0", "Board 0 Stereoscopic", "Board 1",
                                                  "Board 1 Stereoscopic"}},
        {"no frame buffers", true, false, true, {"Disabled", "Board 0", "Board 0 Stereoscopic"}},
    };
    for (const Case& c : cases) {
        orvia::BoardRoleTable roles{};
        roles[0] = {orvia::kRoleAir, 0};
        if (c.secondHeld)
            roles[1] = {orvia::kRoleAir, 1};
        CBoardsPageModel model(roles);
        model.AssignSlotsFromRoles();
        model.FillLists(MakeBoards(kStereoEyes, 2, c.buffers), 0, c.stereo);
        EXPECT_EQ(Texts(model.GetList(kOutput1)), c.output1) << c.what;
    }
}

TEST_F(HardwareSheetBoards, ARightEyeShowsItsEntryInADisabledList)
{
    Hold(0, orvia::kRole3DLeft, 0);
    Hold(1, orvia::kRole3DRight, 1);
    Fill(MakeBoards(kStereoEyes, 2), 0, true);
    EXPECT_EQ(Selected(List(kOutput1)), QStringLiteral("Board 0 Stereoscopic (Left)"));
    EXPECT_TRUE(List(kOutput1).enabled);
    EXPECT_EQ(Selected(List(kOutput2)), QStringLiteral("Board 1 Stereoscopic (Right)"));
    EXPECT_FALSE(List(kOutput2).enabled);
}

TEST_F(HardwareSheetBoards, CouplingMakesTheEyesAndChangingTheLeftEyeUndoesIt)
{
    Hold(0, orvia::kRoleAir, 0);
    Hold(1, orvia::kRoleAir, 1);
    Hold(2, orvia::kRolePreview, 1);
    m_model.AssignSlotsFromRoles();
    ASSERT_TRUE(m_model.CoupleRoles(0, 0, true));
    EXPECT_EQ(m_roles[0].role, orvia::kRole3DLeft);
    EXPECT_EQ(m_roles[1].role, orvia::kRole3DRight);
    EXPECT_EQ(m_roles[2].role, orvia::kRoleUnused) << "the right eye's preview goes";
    EXPECT_EQ(m_model.Slot(CBoardsPageModel::kFirstPreview + 1), -1);

    m_model.ChooseOutput(0, Data(orvia::kRoleAir, 0));
    EXPECT_EQ(m_roles[0].role, orvia::kRoleAir);
    EXPECT_EQ(m_roles[1].role, orvia::kRoleAir) << "the right eye is an output again";

    CBoardsPageModel lone(m_roles);
    EXPECT_FALSE(lone.CoupleRoles(0, 0, true)) << "slots not derived: the other output is empty";
    EXPECT_FALSE(m_model.CoupleRoles(2, 0, true)) << "not an output slot";
}

TEST_F(HardwareSheetBoards, DisablingAnOutputClearsItsPreview)
{
    Hold(0, orvia::kRoleAir, 0);
    const Boards boards = MakeBoards(kFillKeyPreview, 3);
    Fill(boards);
    EXPECT_TRUE(List(kPreview1).enabled);
    EXPECT_EQ(Texts(List(kPreview1)), (QStringList{"Disabled", "Board 1 (Fill/Key)", "Board 2 (Fill/Key)"}));
    m_model.ChoosePreview(0, Data(orvia::kRolePreview, 2));
    m_model.FillLists(boards, 0, false);
    EXPECT_EQ(Selected(List(kPreview1)), QStringLiteral("Board 2 (Fill/Key)"));
    EXPECT_EQ(m_roles[2].role, orvia::kRolePreview);

    m_model.ChooseOutput(0, CBoardsPageModel::kDisabledData);
    EXPECT_EQ(m_roles[0].role, orvia::kRoleUnused);
    EXPECT_EQ(m_roles[2].role, orvia::kRoleUnused);
    EXPECT_EQ(m_model.Slot(kOutput1), -1);
    EXPECT_EQ(m_model.Slot(kPreview1), -1);
    m_model.FillLists(boards, 0, false);
    EXPECT_FALSE(List(kPreview1).enabled) << "no output to preview";
}

TEST_F(HardwareSheetBoards, SlotsComeFromTheRolesAndGoBack)
{
    Hold(0, orvia::kRoleAir, 1);
    Hold(3, orvia::kRoleAir, 1);  // a later board wins the slot
    Hold(4, orvia::kRoleNone, 0); // loses its slot
    Hold(5, orvia::kRoleSdChannel, 3);
    Hold(6, orvia::kRolePreview, -1);
    m_model.AssignSlotsFromRoles();
    EXPECT_EQ(m_model.Slot(kOutput2), 3);
    EXPECT_EQ(m_model.Slot(kOutput1), -1);
    EXPECT_EQ(m_model.Slot(CBoardsPageModel::kFirstInput + 3), 5);
    EXPECT_EQ(m_roles[4].slot, -1);
    m_model.SyncSlotIndices();
    EXPECT_EQ(m_roles[0].slot, -1) << "the slot is board 3's";
    EXPECT_EQ(m_roles[3].slot, 1);
    EXPECT_EQ(m_roles[5].slot, 3);
    EXPECT_EQ(m_roles[6].slot, -1);

    const std::array<int32_t, 20> words = m_model.LegacyBoardSetup();
    EXPECT_EQ(words[0], orvia::kRoleAir);
    EXPECT_EQ(words[3], orvia::kRoleAir);
    EXPECT_EQ(words[4], -1);
    EXPECT_EQ(words[15], -1);
    EXPECT_EQ(words[16], -1);
    EXPECT_EQ(words[19], 1);
}

TEST_F(HardwareSheetBoards, VideoInputEntriesFollowTheKeyFlag)
{
    Hold(0, orvia::kRoleSdChannel | orvia::kRoleDownstream, 0);
    Fill(MakeBoards(0xC0000, 1));
    const CBoardsPageModel::List& input = List(CBoardsPageModel::kFirstInput);
    EXPECT_EQ(Texts(input), (QStringList{"Disabled", "Board 0 (Fill / Key)", "Board 0 (Fill)"}));
    EXPECT_EQ(Selected(input), QStringLiteral("Board 0 (Fill)"));
    EXPECT_EQ(Texts(List(CBoardsPageModel::kFirstInput + 1)), QStringList{"Disabled"}) << "the board is input 1's";
}

} // namespace hardware_sheet_boards_test
