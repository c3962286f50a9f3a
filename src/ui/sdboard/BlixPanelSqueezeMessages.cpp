// The board tools panel's squeeze message files: a whole squeezeback set
// saved as a message, and read back as the working set.

#include "ui/sdboard/BlixPanel.h"

#include "output/sdboard/squeeze/SqueezeMessageFile.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"

#include <cstring>

namespace orvia::ui {

void CBlixPanel::LoadAllSettings(std::span<SqueezeSettings, kSqueezeCells> records)
{
    bool failed = false;
    for (int32_t board = 0; board < kSqueezeBoards; ++board)
        for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
            SqueezeSettings& record = records[static_cast<size_t>(SqueezeCell(board, slot))];
            if (!failed && LoadSqueezeSettings(board, slot, record) && LoadSqueezeGraphic(slot, Graphic(slot)))
                continue;
            failed = true;
            std::memset(&record, 0, sizeof record);
        }
}

int32_t CBlixPanel::LoadSqueezeMessage(const QString& path)
{
    auto cells = std::make_unique<std::array<SqueezeSettings, kSqueezeCells>>();
    const std::array<SqueezeGraphic*, kSqueezeSlots> graphics = Graphics();
    // Each record read goes at once into the working files.
    const int32_t result = CSqueezeMessageFile::Load(
        path.toStdString(), *cells, graphics,
        [&](int32_t board, int32_t slot) { SaveSqueezeSettings(board, slot, (*cells)[static_cast<size_t>(SqueezeCell(board, slot))]); },
        [&](int32_t slot) { SaveSqueezeGraphic(slot, Graphic(slot)); });
    if (result != CSqueezeMessageFile::kLoaded)
        return result;
    RefreshQuickTool();
    ShowQuickTool(true);
    return result;
}

bool CBlixPanel::SaveSqueezeMessage(const QString& path)
{
    auto cells = std::make_unique<std::array<SqueezeSettings, kSqueezeCells>>();
    LoadAllSettings(*cells);
    return CSqueezeMessageFile::Save(path.toStdString(), *cells, Graphics());
}

} // namespace orvia::ui
