// CFrameBufferMgr: the role table as the hardware sheet reads and applies
// it, and what the sheet's settings page asks of a board kind.

#include "output/manager/FrameBufferMgr.h"

#include "output/sdboard/FrameBufferKor.h"

#include <algorithm>

namespace orvia {

namespace {

// Settings-page rows by board family.
constexpr uint32_t kSdBoardRows = 0x7FE;        // signal rows, video-in layer and "Auto"
constexpr uint32_t kHdBoardRows = 0x7FFE;       // all, with "Advanced >>" and the program-in rows
constexpr uint32_t kAdvancedOnlyRows = 0x800;   // "Advanced >>"
constexpr uint32_t kSdReferenceMask = 0xF;      // reference, video in, video 2 in, free run
constexpr uint32_t kHdReferenceMask = 0x1F;     // and the tri-level reference
constexpr uint32_t kSdBoardProductCode = 2816;
constexpr uint32_t kHdBoardProductCode = 3072;
constexpr uint32_t kEffectsBoardProductCode = 2522222773u;
constexpr int32_t kStereoEffectsBoards = 2;

bool IsSdBoardProductCode(int32_t code)
{
    return code == 2816 || code == 2384 || code == 2304 || code == 2048;
}

} // namespace

void CFrameBufferMgr::GetRoles(BoardRoleTable& table) const
{
    std::array<bool, 2> outputSlotTaken{};
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = {m_table[i].role, m_table[i].channel};
        const bool outputRole = IsOutputRole(m_table[i].role);
        if (outputRole && m_table[i].channel >= 0 && m_table[i].channel < 2)
            outputSlotTaken[static_cast<size_t>(m_table[i].channel)] = true;
    }
    // An output the board search made without a stored role plays as an
    // output: it reads as AIR on the next free output slot, so that an
    // apply of the table keeps it rather than deleting it.
    for (size_t i = 0; i < table.size(); ++i) {
        if (StripRoleFlags(table[i].role) != kRoleUnused || !FindFrameBufferById(static_cast<int32_t>(i)))
            continue;
        const auto free = std::find(outputSlotTaken.begin(), outputSlotTaken.end(), false);
        table[i].role = kRoleAir;
        table[i].slot = free == outputSlotTaken.end() ? -1 : static_cast<int32_t>(free - outputSlotTaken.begin());
        if (free != outputSlotTaken.end())
            *free = true;
    }
}

bool CFrameBufferMgr::ApplyRoles(BoardRoleTable& table)
{
    std::array<int32_t, 16> pairs{};
    for (size_t i = 0; i < table.size(); ++i) {
        pairs[i * 2] = table[i].role;
        pairs[i * 2 + 1] = table[i].slot;
    }
    const bool changed = ApplyRoleTable(pairs);
    PairStereoOutputs();
    GetRoles(table);
    return changed;
}

uint32_t CFrameBufferMgr::GetControlMask(int32_t index) const
{
    int32_t kind = 0;
    if (!GetBoardKindAndIndex(index, &kind, nullptr))
        return 0;
    switch (kind) {
    case kKindSd:
    case kKindSdLight: {
        // The board's own rows where its frame buffer is there, else those of its model.
        if (const auto* board = dynamic_cast<const CFrameBufferKor*>(FindFrameBufferById(index)))
            return board->GetControlMask();
        uint32_t code = 0;
        GetProductCode(index, &code);
        return CFrameBufferKor::ControlMaskFor(static_cast<int32_t>(code), kSdBoardRows);
    }
    case kKindHd: return kHdBoardRows;
    case kKindEffects:
    case kKindExternal:
    case kKindGpu: return kAdvancedOnlyRows; // a GPU output's: its display's panel or modes
    default: return 0;
    }
}

bool CFrameBufferMgr::OffersSDStandards(int32_t kind)
{
    return kind == kKindSd || kind == kKindSdLight || kind == kKindHd || kind == kKindEffects || kind == kKindExternal;
}

bool CFrameBufferMgr::OffersHDStandards(int32_t kind)
{
    return kind == kKindHd || kind == kKindEffects || kind == kKindExternal;
}

bool CFrameBufferMgr::OffersCanvasStandard(int32_t kind)
{
    return kind == kKindVirtual || kind == kKindGpu || kind == kKindCanvas;
}

int32_t CFrameBufferMgr::GetReferenceMask(int32_t productCode)
{
    if (IsSdBoardProductCode(productCode))
        return static_cast<int32_t>(kSdReferenceMask);
    if (productCode == static_cast<int32_t>(kHdBoardProductCode))
        return static_cast<int32_t>(kHdReferenceMask);
    return 0;
}

bool CFrameBufferMgr::GetProductCode(int32_t index, uint32_t* code) const
{
    int32_t kind = 0;
    if (!code || !GetBoardKindAndIndex(index, &kind, nullptr) || kind == 0)
        return false;
    int32_t mode = 0;
    if (GetOutputModeCode(index, &mode)) {
        *code = static_cast<uint32_t>(mode);
        return true;
    }
    if (kind == kKindSd || kind == kKindSdLight) {
        // The board's own model where its frame buffer reads it.
        const auto* board = dynamic_cast<const CFrameBufferKor*>(FindFrameBufferById(index));
        int32_t model = 0;
        *code = board && board->GetProductCode(&model) ? static_cast<uint32_t>(model) : kSdBoardProductCode;
        return true;
    }
    if (kind == kKindEffects) {
        *code = kEffectsBoardProductCode;
        return true;
    }
    return false;
}

bool CFrameBufferMgr::IsStereoAvailable() const
{
    const auto effects = std::count_if(m_table.begin(), m_table.begin() + kOutputEntries,
                                       [](const OutputEntry& e) { return e.boardKind == kKindEffects; });
    return effects >= kStereoEffectsBoards;
}

} // namespace orvia
