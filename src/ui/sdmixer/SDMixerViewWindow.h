#pragma once

// CSDMixerView: the SD mixer window. It records a mix of the SD board's
// video mixer and hands it to an SD mix object of the canvas's scene
// (CSDMixerPrimitive::SetMix), holds the list of mixer sources that stored
// mixes name by their index in it, and shows the field a started mix plays
// (the object's Trigger posts UWM_SD_MIX_TRIGGER here; the view then
// follows the object's field position until it ends or the object goes).
//
// The mix: three channels (a source, a level in percent, a switch, and a
// start and an end level), the key modes A and B (channel 1, 2 or 3, none,
// or the channel showing the fourth source), the field count, whether the
// levels fade from start to end over the fields, and whether the mix runs
// backwards. Recording gives the object those settings, empty field
// records and the header, then the object builds its fields from them.
//
// "New SD Mix" adds an SD mix object at the canvas's current frame, as long
// as the mix's fields (two a frame), and selects it; "Record" records into
// the selected SD mix object; "Load" shows the selected object's mix. The
// view is the scene's ISDMixerView while it lives (a tool window of the
// main window, Window > "SD &Mixer"). User-interface thread.

#include "platform/messaging/MessageReceiver.h"
#include "scene/ports/SDMixerView.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CNode;
class CSDMixerPrimitive;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace orvia {
class LivenessToken;
}

namespace orvia::ui {

class CSDMixerView : public QWidget, public orvia::ISDMixerView
{
public:
    static constexpr int32_t kChannels = 3;
    static constexpr int32_t kSources = 4;
    static constexpr int32_t kDefaultFields = 60;
    static constexpr int32_t kMostFields = 9999;
    static constexpr int32_t kFollowIntervalMs = 40;
    // The window's object name: the main window finds its one view by it.
    static constexpr const char* kObjectName = "SDMixerView";

    explicit CSDMixerView(QWidget* parent = nullptr);
    ~CSDMixerView() override;

    // ---- orvia::ISDMixerView ----
    int32_t SourceIndex(int32_t source) const override;
    int32_t SourceAt(int32_t index) const override;
    void PostTrigger(bool flag, CSDMixerPrimitive* mix) override;

    // The SD mix object of the canvas's selected node; null when the
    // selection is none.
    static CSDMixerPrimitive* SelectedMix();
    // A new SD mix object in the canvas's current scene, selected; null
    // without a canvas scene.
    CSDMixerPrimitive* NewMix();
    // The controls' mix into the object (its fields rebuilt); the canvas
    // document is marked changed.
    void RecordMix(CSDMixerPrimitive& mix);
    // The object's mix shown in the controls.
    void ShowMix(const CSDMixerPrimitive& mix);

    // The controls, for the window's users and tests.
    QComboBox* SourceBox(int32_t channel) const { return m_rows[static_cast<size_t>(channel)].source; }
    QSpinBox* LevelBox(int32_t channel) const { return m_rows[static_cast<size_t>(channel)].level; }
    QCheckBox* EnabledBox(int32_t channel) const { return m_rows[static_cast<size_t>(channel)].enabled; }
    QSpinBox* StartBox(int32_t channel) const { return m_rows[static_cast<size_t>(channel)].start; }
    QSpinBox* EndBox(int32_t channel) const { return m_rows[static_cast<size_t>(channel)].end; }
    QComboBox* ModeBox(int32_t which) const { return which == 0 ? m_modeA : m_modeB; }
    QSpinBox* FieldsBox() const { return m_fields; }
    QCheckBox* FadeBox() const { return m_fade; }
    QCheckBox* BackwardsBox() const { return m_backwards; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* RecordButton() const { return m_record; }
    QPushButton* LoadButton() const { return m_load; }
    // The label showing "Field %1 of %2" while a started mix plays (else
    // empty) has this object name.
    static constexpr const char* kPositionName = "SDMixerPosition";
    bool IsFollowing() const;

private:
    struct ChannelRow
    {
        QComboBox* source = nullptr;
        QSpinBox* level = nullptr;
        QCheckBox* enabled = nullptr;
        QSpinBox* start = nullptr;
        QSpinBox* end = nullptr;
    };

    void BuildControls();
    void OnRecord();
    void OnLoad();
    void OnNew();
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void Follow(CSDMixerPrimitive* mix);
    void UpdatePosition();

    std::vector<std::pair<QString, int32_t>> m_sourceList;
    std::array<ChannelRow, kChannels> m_rows;
    QComboBox* m_modeA = nullptr;
    QComboBox* m_modeB = nullptr;
    QSpinBox* m_fields = nullptr;
    QCheckBox* m_fade = nullptr;
    QCheckBox* m_backwards = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_load = nullptr;
    QLabel* m_position = nullptr;
    QTimer* m_followTimer = nullptr;
    CSDMixerPrimitive* m_followed = nullptr;
    std::shared_ptr<orvia::LivenessToken> m_followedNode;
    orvia::MessageReceiver m_receiver;
};

} // namespace orvia::ui
