// The board tools panel's squeeze message files: a whole squeezeback set
// saved as a message, and read back as the working set.

#include "ui/sdboard/BlixPanel.h"

#include "output/sdboard/squeeze/SqueezeMessageFile.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"

#include <cstring>

namespace orvia::ui {

void CBlixPanel::LoadAllSettings(std::span<SqueezeSettings, kSqueezeCells> records)
{
    // A settings record that cannot be read zeroes it and every later one
    // (one message box for a missing file). A missing graphics file only
    // leaves the graphics empty: the settings are read all the same, so that
    // they are not written back as zeros.
    bool settingsFailed = false;
    bool graphicsFailed = false;
    for (int32_t board = 0; board < kSqueezeBoards; ++board)
        for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
            SqueezeSettings& record = records[static_cast<size_t>(SqueezeCell(board, slot))];
            if (settingsFailed || !LoadSqueezeSettings(board, slot, record)) {
                settingsFailed = true;
                std::memset(&record, 0, sizeof record);
            }
            if (!graphicsFailed && !LoadSqueezeGraphic(slot, Graphic(slot))) {
                graphicsFailed = true;
                std::memset(&Graphic(slot), 0, sizeof(SqueezeGraphic));
            }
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
