#pragma once

// A board tools panel over recorded squeeze boards, a message folder of its
// own and a clock that only counts: the ground of the squeezeback window tests.

#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "output/squeeze/RecordedSqueezeBoards.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "ui/sdboard/BlixPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {

class SqueezeToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Blix Tools"));
        boards = new RecordedSqueezeBoards;
        panel = MakePanel();
    }

    std::unique_ptr<ui::CBlixPanel> MakePanel()
    {
        ui::CBlixPanel::Environment environment;
        environment.sleep = [this](int32_t ms) { sleeps.push_back(ms); };
        environment.boardBusy = [this](int32_t board) -> std::optional<bool> {
            ++busyReads;
            if (board < 0 || board >= static_cast<int32_t>(busy.size()))
                return std::nullopt;
            return busy[static_cast<size_t>(board)];
        };
        // The panel hands out the recorded boards once; later windows get copies.
        environment.boards = [this]() -> std::unique_ptr<ISqueezeBoardAccess> {
            if (boards) {
                std::unique_ptr<ISqueezeBoardAccess> first(boards);
                recorded = boards;
                boards = nullptr;
                return first;
            }
            return std::make_unique<RecordedSqueezeBoards>(*recorded);
        };
        environment.messageFolder = [this] { return folder.path(); };
        return std::make_unique<ui::CBlixPanel>(nullptr, std::move(environment));
    }

    // Writes a record into the working file of the folder.
    void WriteRecord(int32_t board, int32_t slot, SqueezeSettings record)
    {
        ASSERT_TRUE(CSqueezeFiles::WriteSettings(panel->SettingsPath(), board, slot, record, nullptr));
    }

    TempDir folder;
    std::vector<int32_t> sleeps;
    std::vector<bool> busy{false, false, false};
    int32_t busyReads = 0;
    RecordedSqueezeBoards* boards = nullptr;
    RecordedSqueezeBoards* recorded = nullptr;
    std::unique_ptr<ui::CBlixPanel> panel;
};

} // namespace orvia::test
