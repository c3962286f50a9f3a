#pragma once

// CBoardsPageModel: what the hardware sheet's "Configure Outputs" page
// shows and changes, without its widgets. It works on the caller's role
// table (eight entries: role word and slot) and keeps the page's eight slots
// (output 1, output 2, preview 1, preview 2, video inputs 1 to 4: a board
// index or -1). The slots are the truth between an init and an apply; the
// table follows them through SyncSlotIndices.
//
// The lists' item data is (role word << 16) | board index; "Disabled"
// carries 0x0000FFFF (role 0).

#include "output/manager/FrameBufferRoles.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::ui {

class CBoardsPageModel
{
public:
    static constexpr int32_t kBoards = 8;
    static constexpr int32_t kOutputSlots = 2;
    static constexpr int32_t kPreviewSlots = 2;
    static constexpr int32_t kInputSlots = 4;
    static constexpr int32_t kLists = 8;
    // Slot (list) positions.
    static constexpr int32_t kFirstOutput = 0;
    static constexpr int32_t kFirstPreview = 2;
    static constexpr int32_t kFirstInput = 4;
    static constexpr uint32_t kDisabledData = 0x0000FFFFu;

    // What the manager tells of one board index.
    struct Board
    {
        QString name;
        uint32_t capabilities = 0;
        bool hasFrameBuffer = false;
    };
    struct Choice
    {
        QString text;
        uint32_t data = 0;
    };
    struct List
    {
        std::vector<Choice> choices;
        int32_t selected = -1;
        bool enabled = false;
    };

    explicit CBoardsPageModel(BoardRoleTable& roles);

    // The slots from the role table (a later board wins a shared slot; an
    // entry of another kind loses its slot), and back.
    void AssignSlotsFromRoles();
    void SyncSlotIndices();
    // Fills the eight lists. `currentNumber`: the manager's current
    // frame-buffer number; its output list gets no "Disabled" and keeps its
    // enable state. `stereo`: stereo outputs are possible at all.
    void FillLists(const std::array<Board, kBoards>& boards, int32_t currentNumber, bool stereo);

    // An output list's choice other than a stereo eye (UncoupleStereoPair
    // first); a preview list's choice.
    void ChooseOutput(int32_t slot, uint32_t data);
    void ChoosePreview(int32_t slot, uint32_t data);
    // The role part of coupling board `board` of output slot `slot` with
    // the other output slot's board: left and right eye roles, the right
    // eye's preview slot cleared. False (nothing changed) when `slot` is not
    // an output slot or the other one is empty.
    bool CoupleRoles(int32_t slot, int32_t board, bool left);
    // The other output slot's board turns from 3D_RIGHT back to AIR.
    void UncoupleStereoPair(int32_t slot);
    void ClearPreviewSlot(int32_t slot);

    // The legacy board setup of the control panel (and the registry value
    // "Board Setup"): the role words of entries 0 to 3, twelve -1, the slot
    // fields of entries 0 to 3.
    std::array<int32_t, 20> LegacyBoardSetup() const;

    static int32_t BoardOf(uint32_t data) { return static_cast<int32_t>(data & 0xFFFFu); }
    static int32_t RoleOf(uint32_t data) { return static_cast<int32_t>(data >> 16); }

    int32_t Slot(int32_t position) const { return m_slots[static_cast<size_t>(position)]; }
    const List& GetList(int32_t position) const { return m_lists[static_cast<size_t>(position)]; }
    const BoardRoleTable& Roles() const { return m_roles; }

private:
    void FillOutputChoices(int32_t board, const Board& facts, bool stereo, bool bothPresent);
    void FillPreviewChoices(int32_t board, const Board& facts);
    void FillInputChoices(int32_t board, const Board& facts);
    void Add(int32_t position, QString text, uint32_t role, int32_t board, bool select);
    bool HoldsOutputRole(int32_t board) const;
    int32_t RoleNumber(int32_t board) const;

    BoardRoleTable& m_roles;
    std::array<int32_t, kLists> m_slots{};
    std::array<List, kLists> m_lists{};
};

} // namespace orvia::ui
