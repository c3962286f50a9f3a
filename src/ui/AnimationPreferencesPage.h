#pragma once

// CAnimationPreferencesPage: the "Animation Settings" page of the
// preferences dialog: the length and interpolation of new animations, the
// preview frame, the prompt to play, autoplay on read, whether clips honour
// their pause at start (the "Settings" value), the performance
// meter, quaternions for new messages, the streaming preload and how a key
// pause is released ("Message", "Current FB", "All FBs") and whether the key
// releases a GPI pause.
//
// The length shows as the stored length minus one frame and is saved plus
// one; the streaming preload takes at least 1 frame and is stored as at
// least 2. The movie preload and the render mode are not offered: the movie
// subsystem is not built and the render mode's list is hidden. User-interface
// thread only.

#include <QWidget>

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

    QSpinBox* Length() const { return m_length; }
    QRadioButton* Interpolation(int index) const { return m_interpolation[index]; }
    QCheckBox* AutoPlayOnRead() const { return m_autoPlay; }
    QCheckBox* ClipsHonorPauseAtStart() const { return m_clipsPause; }
    QSpinBox* StreamingPreload() const { return m_preload; }
    QComboBox* PauseRelease() const { return m_pauseRelease; }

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
};

} // namespace orvia
