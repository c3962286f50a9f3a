#pragma once

// CAnimationPreferencesPage: the "Animation Settings" page of the
// preferences dialog: the length and interpolation of new animations, the
// preview frame, the prompt to play, autoplay on read, whether clips honour
// their pause at start (the "Settings" value; "Prompt to play" is offered
// only while some frame buffer asks before it plays), the performance
// meter, quaternions for new messages, the streaming preload and how a key
// pause is released ("Message", "Current FB", "All FBs") and whether the key
// releases a GPI pause.
//
// The length shows as the stored length minus one frame and is saved plus
// one, up to the longest animation (30 minutes at the canvas frame rate,
// rounded to whole frames per second): a longer one is reported ("Maximum
// animation length is %d minutes"), the control goes back to that limit and
// the stored length stays. The streaming preload takes at least 1 frame and
// is stored as at least 2. The canvas render mode ("Normal", "Fast",
// "Fast/Fix Key") is a hidden list that keeps the stored mode. The default
// movie preload (0 to 127 frames, in a thread or in the media service's
// process) belongs to the movie subsystem (ui::IMovieDefaults): offered only
// while its media service runs, and handed to it when the dialog closes
// with OK (ApplyOnOk). User-interface thread only.

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace orvia {

class CPreferences;

class CAnimationPreferencesPage : public QWidget
{
public:
    explicit CAnimationPreferencesPage(const CPreferences& preferences, QWidget* parent = nullptr);

    void Save(CPreferences& preferences) const;
    // The dialog closed with OK: the movie preload goes to the movie subsystem.
    void ApplyOnOk() const;

    QSpinBox* Length() const { return m_length; }
    QRadioButton* Interpolation(int index) const { return m_interpolation[index]; }
    QCheckBox* AutoPlayOnRead() const { return m_autoPlay; }
    QCheckBox* PromptToPlay() const { return m_promptToPlay; }
    QCheckBox* ClipsHonorPauseAtStart() const { return m_clipsPause; }
    QSpinBox* StreamingPreload() const { return m_preload; }
    QComboBox* PauseRelease() const { return m_pauseRelease; }
    QComboBox* RenderMode() const { return m_renderMode; }
    QSpinBox* MoviePreloadFrames() const { return m_moviePreload; }
    QRadioButton* MoviePreloadInThread() const { return m_movieThread; }
    QRadioButton* MoviePreloadInProcess() const { return m_movieProcess; }
    // The longest length the page stores at the canvas frame rate.
    static int32_t LongestLength(float framesPerSecond);

private:
    QSpinBox* m_length = nullptr;
    QRadioButton* m_interpolation[3] = {};
    QCheckBox* m_preview = nullptr;
    QCheckBox* m_promptToPlay = nullptr;
    QCheckBox* m_autoPlay = nullptr;
    QCheckBox* m_clipsPause = nullptr;
    QCheckBox* m_meter = nullptr;
    QCheckBox* m_quaternions = nullptr;
    QSpinBox* m_preload = nullptr;
    QComboBox* m_pauseRelease = nullptr;
    QCheckBox* m_gpiRelease = nullptr;
    QComboBox* m_renderMode = nullptr;
    QSpinBox* m_moviePreload = nullptr;
    QRadioButton* m_movieThread = nullptr;
    QRadioButton* m_movieProcess = nullptr;
    float m_framesPerSecond = 0.0f;
};

} // namespace orvia
