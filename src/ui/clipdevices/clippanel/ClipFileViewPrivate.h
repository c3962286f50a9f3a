#pragma once

// The clip control panel's state (ClipFileView.h), included only by its own
// files.

#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "ui/clipdevices/clippanel/ClipPanelShared.h"

#include "devices/ClipDevicePlays.h"
#include "platform/prompt/PromptRequest.h"
#include "scene/primitive/ClipData.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <map>

class CAVIKeyDelay;
class CColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orvia::ui {
class CSpinEdit;
class CTimeCode;
} // namespace orvia::ui


struct ClipFileViewState
{
    orvia::devices::CDeviceRegistry* devices = nullptr;
    orvia::devices::CClipDevicePlays* plays = nullptr;
    CClipFileView::Host host;
    ClipPanelShared* shared = nullptr;

    std::map<int32_t, QWidget*> controls;
    QComboBox* deviceList = nullptr;
    QPushButton* configure = nullptr;
    QLabel* channelLabel = nullptr;
    orvia::ui::CSpinEdit* channel = nullptr;
    orvia::ui::CTimeCode* position = nullptr;
    orvia::ui::CTimeCode* inField = nullptr;
    orvia::ui::CTimeCode* outField = nullptr;
    QPushButton* record = nullptr;
    QSlider* shuttle = nullptr;
    CColorButton* scrub = nullptr;
    QLabel* clipLabel = nullptr;
    QLineEdit* clipIdEdit = nullptr;
    QPushButton* load = nullptr;
    QCheckBox* playToEndBox = nullptr;
    QCheckBox* loopBox = nullptr;
    QLineEdit* fileStemEdit = nullptr;
    QTimer positionTimer;

    int32_t selectedPort = -1;
    bool timerRunning = false;
    bool recording = false;
    bool recordArmed = false;
    bool playing = false;
    bool stopAtOut = false;
    int32_t inPoint = 0;
    int32_t outPoint = 0;
    bool playToEnd = false;
    bool loop = false;
    bool audio = true;
    bool video = true;
    QString clipId;
    bool clipServerState = false;
    int32_t shuttlePosition = 0;
    CClipData clip;
    QString selectedName;
    orvia::devices::CAllHardware* device = nullptr;
    int32_t keyDelay = 0;
    int32_t audioDelay = 0;
    int32_t loopFrame = 0;
    int32_t channelValue = 1;
    int32_t boardCount = 1;
    QString deviceLabel;
    QString fileStem;
    QPointer<CAVIKeyDelay> properties;
    int32_t recordIcon = CClipFileView::kIconRecordOff;
    // Playing on the audio device: its end is the end of the clip.
    bool watchingAudio = false;
    bool destroyed = false;

    void SetLoadStatus(orvia::devices::ClipLoadStatus status)
    {
        if (plays)
            plays->SetLoadStatus(status);
    }
    // The panel put a clip on its device or stopped it: the main frame's
    // record of the board's last clip no longer holds.
    void ForgetLastCuedClip()
    {
        if (plays)
            plays->ForgetLastCuedClip();
    }
    orvia::devices::ClipLoadStatus LoadStatus() const
    {
        return plays ? plays->GetLoadStatus() : orvia::devices::ClipLoadStatus::Stale;
    }
};

// A message box of the panel.
void ClipPanelMessage(const QString& text, orvia::PromptIcon icon);
