#pragma once

// CAVIKeyDelay: the modeless "AVI Properties" dialog of the clip control
// panel. While the clip plays it adjusts the clip's key delay and audio
// delay (frames, -1000 to 1000) and its loop frame, each change handed to
// the panel at once; for the board's clip player it also chooses the codec
// (MPEG-2 or DV, stored as "AVIFormat" "Type") and the player latency
// ("Matrox" "Delay", 0 to 2000). On a device that keeps its own clip
// settings (the clip server's DDR) it shows only the delays and the loop
// frame and is titled "Clip Properties". Cancel gives the panel back the
// values the dialog started with. The dialog deletes itself when it closes.

#include <QDialog>

#include <cstdint>

class CClipFileView;
class QRadioButton;
class QLabel;

namespace orvia::ui {
class CSpinEdit;
class CTimeCode;
} // namespace orvia::ui

class CAVIKeyDelay : public QDialog
{
public:
    static constexpr int32_t kTemplateId = 423;
    static constexpr int32_t kDelayLimit = 1000;
    static constexpr int32_t kLatencyLimit = 2000;
    static constexpr int32_t kCodecMpeg2 = 0;
    static constexpr int32_t kCodecDv = 1;

    CAVIKeyDelay(int32_t keyDelay, int32_t audioDelay, int32_t loopFrame, CClipFileView* view);

    // Makes the controls over the panel and fills them (the dialog start).
    void Create();

    void accept() override;
    void reject() override;

    // The operator's changes (each control's change event).
    void OnKeyDelayChange(double value);
    void OnAudioDelayChange(double value);
    void OnLoopFrameChange(int32_t frames);
    void OnLatencyChange(double value);

    int32_t Latency() const { return m_latency; }
    bool IsDvChosen() const;
    void ChooseCodec(int32_t codec);
    bool HasCodecChoice() const { return m_codecShown; }

private:
    void ApplyDelays();
    bool OffersCodecChoice() const;

    int32_t m_keyDelay;
    int32_t m_audioDelay;
    int32_t m_loopFrame;
    int32_t m_latency = 0;
    const int32_t m_startKeyDelay;
    const int32_t m_startAudioDelay;
    const int32_t m_startLoopFrame;
    int32_t m_storedCodec = kCodecMpeg2;
    bool m_codecShown = false;
    CClipFileView* m_view;
    orvia::ui::CSpinEdit* m_keyDelayEdit = nullptr;
    orvia::ui::CSpinEdit* m_audioDelayEdit = nullptr;
    orvia::ui::CTimeCode* m_loopFrameEdit = nullptr;
    orvia::ui::CSpinEdit* m_latencyEdit = nullptr;
    QLabel* m_latencyLabel = nullptr;
    QLabel* m_codecLabel = nullptr;
    QRadioButton* m_mpeg2 = nullptr;
    QRadioButton* m_dv = nullptr;
};
