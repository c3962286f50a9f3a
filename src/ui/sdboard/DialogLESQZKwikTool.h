#pragma once

// CDialogLESQZKwikTool: the on-air player of the squeezeback set ("SQZ Kwik
// Tool"): the ten slot names with an IN and an OUT button each, "Set Primary
// Video" and "Designer". It plays slots from its own copy of the settings,
// reread from "SqueezeBack.ini" on every refresh, and is the target of the
// squeezeback GPIs and of play requests for the output numbers 11 to 30.
// The board tools panel owns the one instance; closing it only hides it.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace orvia {
class ISqueezeBoardAccess;
}

namespace orvia::ui {

class CBlixPanel;

class CDialogLESQZKwikTool : public QDialog
{
public:
    // Play states of the lights.
    static constexpr int32_t kStateNone = -1, kStateIn = 0, kStateOut = 1, kStatePrimary = 2;
    static constexpr int32_t kIdlePollMs = 100, kIdleTimeoutMs = 20000;
    static constexpr int32_t kFirstPlayIn = 11, kLastPlayIn = 20, kFirstPlayOut = 21, kLastPlayOut = 30;

    CDialogLESQZKwikTool(CBlixPanel& panel, int32_t pictureLines);
    ~CDialogLESQZKwikTool() override;

    static bool IsSqueezeOutputNumber(int32_t number) { return number >= kFirstPlayIn && number <= kLastPlayOut; }

    // Makes the window (hidden): the records from the working file, the
    // graphics into the panel, the boards of the four tabs.
    void Open();
    // Rereads the 40 records from `path` (none: the message folder's
    // "SqueezeBack.ini"); false at the first failure.
    bool Refresh(const std::optional<std::string>& path = std::nullopt);
    // Takes a slot (0 to 9) in or out on every board it is active on.
    void PlaySqueeze(bool out, int32_t slot, bool sendPlay, bool repaintNow);
    // A play request for output 11 to 30: true when it named a slot.
    bool OnPlayRequest(int32_t number);
    // A squeezeback GPI: every slot whose IN (then OUT) number it is.
    void OnGpi(int32_t number);
    void SetPrimaryVideo();
    // The squeezeback dialog tells what it played.
    void SetPlayed(int32_t slot, int32_t state);
    void UpdateLights();

    int32_t CurrentSlot() const { return m_currentSlot; }
    int32_t PlayState() const { return m_playState; }
    const SqueezeSettings& Record(int32_t tab, int32_t slot) const
    {
        return m_records[static_cast<size_t>(SqueezeCell(tab, slot))];
    }
    // The colour of a light (0 to 9 the slots, 10 "Set Primary Video").
    QColor LightColour(int32_t light) const;
    static constexpr int32_t kPrimaryLight = kSqueezeSlots;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void PlayButton(bool out, int32_t slot);

    CBlixPanel& m_panel;
    int32_t m_currentSlot = -1;
    int32_t m_playState = kStateNone;
    int32_t m_pictureLines;
    int32_t m_gpiTab = 0;
    std::unique_ptr<ISqueezeBoardAccess> m_boards;
    std::array<SqueezeSettings, kSqueezeCells> m_records{};
    std::array<QLabel*, kSqueezeSlots + 1> m_lights{};
    std::array<QLineEdit*, kSqueezeSlots> m_names{};
};

} // namespace orvia::ui
