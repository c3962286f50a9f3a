#pragma once

// CPlayListField: one cell of a playlist line: its text (UTF-8 bytes,
// drawn and edited as UTF-16), whether it is selected and enabled, the
// editor its line gives it in place of its column's, a word the line-editing
// rules keep, and the Effect cell's opaque 40-byte effect block (every byte
// 0xFF until a file or a copy sets it; stored and copied, never read).

#include "playlist/lines/ColumnInfo.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvia::playlist {

struct CPlayListField
{
    static constexpr std::size_t kEffectWords = 10;
    using EffectBlock = std::array<uint32_t, kEffectWords>;

    std::string text;
    bool selected = false;
    bool enabled = true;
    CellEditor editor = CellEditor::Column;
    int32_t extra = 0;
    EffectBlock effectBlock = FreshEffectBlock();

    static constexpr EffectBlock FreshEffectBlock()
    {
        EffectBlock block{};
        block.fill(0xFFFFFFFFu);
        return block;
    }
};

} // namespace orvia::playlist
