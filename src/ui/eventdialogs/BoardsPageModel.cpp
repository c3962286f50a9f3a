#include "ui/eventdialogs/BoardsPageModel.h"

#include <utility>

namespace orvia::ui {

namespace {

constexpr uint32_t kPreviewFillOnlyRole = 0x8002u;
constexpr uint32_t kInputFillOnlyRole = 0x8008u;
constexpr size_t kLegacyRoleWords = 4;
constexpr size_t kLegacySlotWordsAt = 16;
constexpr int32_t kLegacyUnusedWord = -1;

const QString& DisabledText()
{
    static const QString text = QStringLiteral("Disabled");
    return text;
}

} // namespace

CBoardsPageModel::CBoardsPageModel(BoardRoleTable& roles) : m_roles(roles)
{
    m_slots.fill(-1);
    // The page shows the output lists enabled until a fill says otherwise.
    for (int32_t n = 0; n < kOutputSlots; ++n)
        m_lists[static_cast<size_t>(kFirstOutput + n)].enabled = true;
}

int32_t CBoardsPageModel::RoleNumber(int32_t board) const
{
    return StripRoleFlags(m_roles[static_cast<size_t>(board)].role);
}

bool CBoardsPageModel::HoldsOutputRole(int32_t board) const
{
    return IsOutputRole(m_roles[static_cast<size_t>(board)].role);
}

void CBoardsPageModel::AssignSlotsFromRoles()
{
    m_slots.fill(-1);
    for (int32_t i = 0; i < kBoards; ++i) {
        BoardSetupEntry& entry = m_roles[static_cast<size_t>(i)];
        const int32_t kind = StripRoleFlags(entry.role);
        // Unsigned, so that -1 names no slot.
        const auto slot = static_cast<uint32_t>(entry.slot);
        if (IsOutputRole(kind)) {
            if (slot < kOutputSlots)
                m_slots[kFirstOutput + slot] = i;
        } else if (kind == kRolePreview) {
            if (slot < kPreviewSlots)
                m_slots[kFirstPreview + slot] = i;
        } else if (kind == kRoleSdChannel) {
            if (slot < kInputSlots)
                m_slots[kFirstInput + slot] = i;
        } else {
            entry.slot = -1;
        }
    }
}

void CBoardsPageModel::SyncSlotIndices()
{
    for (BoardSetupEntry& entry : m_roles)
        entry.slot = -1;
    for (int32_t position = 0; position < kLists; ++position) {
        const int32_t board = m_slots[static_cast<size_t>(position)];
        if (board < 0 || board >= kBoards)
            continue;
        const int32_t first = position >= kFirstInput ? kFirstInput : position >= kFirstPreview ? kFirstPreview : kFirstOutput;
        m_roles[static_cast<size_t>(board)].slot = position - first;
    }
}

void CBoardsPageModel::Add(int32_t position, QString text, uint32_t role, int32_t board, bool select)
{
    List& list = m_lists[static_cast<size_t>(position)];
    list.choices.push_back({std::move(text), role << 16 | static_cast<uint32_t>(board)});
    if (select)
        list.selected = static_cast<int32_t>(list.choices.size()) - 1;
}

void CBoardsPageModel::FillLists(const std::array<Board, kBoards>& boards, int32_t currentNumber, bool stereo)
{
    int32_t outputs = 0;
    int32_t previewable = 0;
    for (int32_t i = 0; i < kBoards && outputs < kOutputSlots; ++i) {
        if (!HoldsOutputRole(i))
            continue;
        ++outputs;
        previewable += RoleNumber(i) != kRole3DRight ? 1 : 0;
    }
    for (int32_t n = 1; n <= kOutputSlots; ++n) {
        List& list = m_lists[static_cast<size_t>(kFirstOutput + n - 1)];
        list.choices.clear();
        list.selected = -1;
        if (n != currentNumber) {
            list.choices.push_back({DisabledText(), kDisabledData});
            list.selected = 0;
            list.enabled = n - 1 < outputs + 1;
        }
    }
    bool bothPresent = true;
    for (int32_t n = 0; n < kOutputSlots; ++n) {
        const int32_t board = m_slots[static_cast<size_t>(kFirstOutput + n)];
        bothPresent = bothPresent && board >= 0 && board < kBoards && boards[static_cast<size_t>(board)].hasFrameBuffer;
    }
    for (int32_t position = kFirstPreview; position < kLists; ++position) {
        List& list = m_lists[static_cast<size_t>(position)];
        list.choices = {{DisabledText(), kDisabledData}};
        list.selected = 0;
        list.enabled = position >= kFirstInput || position - kFirstPreview < previewable;
    }
    for (int32_t i = 0; i < kBoards; ++i) {
        const Board& facts = boards[static_cast<size_t>(i)];
        const int32_t kind = RoleNumber(i);
        FillOutputChoices(i, facts, stereo, bothPresent);
        FillPreviewChoices(i, facts);
        FillInputChoices(i, facts);
        // A fill-and-key board in use carries its key on the next board's channel.
        const bool inUse = kind != kRoleUnused && kind != kRoleNone;
        const uint32_t both = kBoardFillKeyOut | kBoardFillOnlyOut;
        if (inUse && !IsRoleFlagged(m_roles[static_cast<size_t>(i)].role) && (facts.capabilities & both) == both)
            ++i;
    }
}

void CBoardsPageModel::FillOutputChoices(int32_t board, const Board& facts, bool stereo, bool bothPresent)
{
    const int32_t kind = RoleNumber(board);
    const uint32_t c = facts.capabilities;
    if (kind == kRolePreview || (c & kBoardCanOutput) == 0 || kind == kRoleSdChannel)
        return;
    for (int32_t n = 0; n < kOutputSlots; ++n) {
        const int32_t position = kFirstOutput + n;
        const bool held = m_slots[static_cast<size_t>(position)] == board;
        if ((HoldsOutputRole(board) && !held) || (c & kBoardFillKeyOut) == 0)
            continue;
        Add(position, facts.name, kRoleAir, board, kind == kRoleAir && held);
        if ((c & kBoardStereoAlone) != 0 && stereo)
            Add(position, facts.name + QStringLiteral(" Stereoscopic"), kRole3D, board, kind == kRole3D && held);
        if ((c & kBoardStereoEye) != 0 && stereo && bothPresent) {
            Add(position, facts.name + QStringLiteral(" Stereoscopic (Left)"), kRole3DLeft, board,
                kind == kRole3DLeft && held);
            Add(position, facts.name + QStringLiteral(" Stereoscopic (Right)"), kRole3DRight, board,
                kind == kRole3DRight && held);
            if (kind == kRole3DRight && held)
                m_lists[static_cast<size_t>(position)].enabled = false;
        }
    }
}

void CBoardsPageModel::FillPreviewChoices(int32_t board, const Board& facts)
{
    const int32_t kind = RoleNumber(board);
    const uint32_t c = facts.capabilities;
    if (HoldsOutputRole(board) || (c & kBoardCanPreview) == 0 || kind == kRoleSdChannel)
        return;
    for (int32_t n = 0; n < kPreviewSlots; ++n) {
        const int32_t position = kFirstPreview + n;
        const bool held = m_slots[static_cast<size_t>(position)] == board;
        if (kind == kRolePreview && !held)
            continue;
        const bool select = kind == kRolePreview && held;
        if ((c & kBoardFillKeyOut) != 0 && (c & kBoardFillOnlyOut) == 0)
            Add(position, facts.name + QStringLiteral(" (Fill/Key)"), kRolePreview, board, select);
        if ((c & kBoardFillOnlyOut) != 0)
            Add(position, facts.name + QStringLiteral(" (Fill)"), kPreviewFillOnlyRole, board, select);
    }
}

void CBoardsPageModel::FillInputChoices(int32_t board, const Board& facts)
{
    const int32_t kind = RoleNumber(board);
    const uint32_t c = facts.capabilities;
    if ((c & (kBoardKeyedInput | kBoardFillOnlyInput)) == 0 || HoldsOutputRole(board) || kind == kRolePreview)
        return;
    const bool flagged = IsRoleFlagged(m_roles[static_cast<size_t>(board)].role);
    for (int32_t n = 0; n < kInputSlots; ++n) {
        const int32_t position = kFirstInput + n;
        const bool held = m_slots[static_cast<size_t>(position)] == board;
        if (kind == kRoleSdChannel && !held)
            continue;
        if ((c & kBoardKeyedInput) != 0)
            Add(position, facts.name + QStringLiteral(" (Fill / Key)"), kRoleSdChannel, board,
                kind == kRoleSdChannel && !flagged && held);
        if ((c & kBoardFillOnlyInput) != 0)
            Add(position, facts.name + QStringLiteral(" (Fill)"), kInputFillOnlyRole, board,
                kind == kRoleSdChannel && flagged && held);
    }
}

void CBoardsPageModel::ClearPreviewSlot(int32_t slot)
{
    if (slot < 0 || slot >= kPreviewSlots)
        return;
    int32_t& held = m_slots[static_cast<size_t>(kFirstPreview + slot)];
    if (held >= 0 && held < kBoards)
        m_roles[static_cast<size_t>(held)].role = kRoleUnused;
    held = -1;
}

void CBoardsPageModel::UncoupleStereoPair(int32_t slot)
{
    if (slot < 0 || slot >= kOutputSlots)
        return;
    const int32_t other = m_slots[static_cast<size_t>(kFirstOutput + (1 - slot))];
    if (other >= 0 && other < kBoards && RoleNumber(other) == kRole3DRight)
        m_roles[static_cast<size_t>(other)].role = kRoleAir;
}

void CBoardsPageModel::ChooseOutput(int32_t slot, uint32_t data)
{
    if (slot < 0 || slot >= kOutputSlots)
        return;
    UncoupleStereoPair(slot);
    int32_t& held = m_slots[static_cast<size_t>(kFirstOutput + slot)];
    if (held >= 0 && held < kBoards)
        m_roles[static_cast<size_t>(held)].role = kRoleUnused;
    const int32_t role = RoleOf(data);
    const int32_t board = BoardOf(data);
    if (StripRoleFlags(role) == kRoleUnused || board >= kBoards) {
        held = -1;
        ClearPreviewSlot(slot);
        return;
    }
    held = board;
    m_roles[static_cast<size_t>(board)].role = role;
}

void CBoardsPageModel::ChoosePreview(int32_t slot, uint32_t data)
{
    if (slot < 0 || slot >= kPreviewSlots)
        return;
    int32_t& held = m_slots[static_cast<size_t>(kFirstPreview + slot)];
    if (held >= 0 && held < kBoards)
        m_roles[static_cast<size_t>(held)].role = kRoleUnused;
    const int32_t role = RoleOf(data);
    const int32_t board = BoardOf(data);
    if (role == kRoleUnused || board >= kBoards) {
        held = -1;
        return;
    }
    held = board;
    m_roles[static_cast<size_t>(board)].role = role;
}

bool CBoardsPageModel::CoupleRoles(int32_t slot, int32_t board, bool left)
{
    if (slot < 0 || slot >= kOutputSlots || board < 0 || board >= kBoards)
        return false;
    const int32_t otherSlot = 1 - slot;
    const int32_t other = m_slots[static_cast<size_t>(kFirstOutput + otherSlot)];
    if (other < 0 || other >= kBoards)
        return false;
    const int32_t leftEye = left ? board : other;
    const int32_t rightEye = left ? other : board;
    m_roles[static_cast<size_t>(leftEye)].role = kRole3DLeft;
    m_roles[static_cast<size_t>(rightEye)].role = kRole3DRight;
    ClearPreviewSlot(left ? otherSlot : slot);
    return true;
}

std::array<int32_t, 20> CBoardsPageModel::LegacyBoardSetup() const
{
    std::array<int32_t, 20> words{};
    words.fill(kLegacyUnusedWord);
    for (size_t i = 0; i < kLegacyRoleWords; ++i) {
        words[i] = m_roles[i].role;
        words[kLegacySlotWordsAt + i] = m_roles[i].slot;
    }
    return words;
}

} // namespace orvia::ui
