#pragma once

// CStaticEffectDlg: "Static Effect Configuration", the settings dialog of
// the Static image effect, on a working copy of its record: the "Effect
// Control" group ("Enable", "Reverse Play", "Fade", "Ease" with "Options",
// "Effect Length") and the "Preview" group, whose trackbar runs over the
// effect's length and labels its position "Frame: %d". Every change shows
// the effect at that frame on the canvas (CImageEffect::PreviewFrame, at the
// position over the length; the canvas moves there while "Preview" is
// ticked) after the changed settings reached the effect. OK keeps the
// working copy, Cancel gives the effect back the record it had.
// User-interface thread only.

#include "ui/effectdialogs/DialogRunner.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace orvia {
class CEffectParams2D;
class CImageEffect;
}

namespace orvia::ui {

class CEaseControls;
class CTimeCode;

class CStaticEffectDlg : public QDialog
{
public:
    CStaticEffectDlg(CImageEffect& effect, float framesPerSecond, DialogRunner runner, QWidget* parent);
    ~CStaticEffectDlg() override;

    // Opens the dialog modally on the effect, which is configuring while it
    // is open; on OK the effect keeps the working copy and its keys are
    // written again. Whether OK ended it.
    static bool Configure(CImageEffect& effect, float framesPerSecond, DialogRunner runner, QWidget* parent);

    const CEffectParams2D& GetParams() const { return *m_working; }
    QCheckBox* EnableBox() const { return m_enable; }
    QCheckBox* ReverseBox() const { return m_reverse; }
    QCheckBox* FadeBox() const { return m_fade; }
    CTimeCode* LengthField() const { return m_length; }
    QSlider* Trackbar() const { return m_trackbar; }
    QLabel* FrameLabel() const { return m_frameLabel; }
    QCheckBox* PreviewBox() const { return m_preview; }

private:
    void Build(float framesPerSecond);
    void Fill();
    void Commit();
    bool DiffersFromEffect() const;
    void OnChanged();

    CImageEffect& m_effect;
    DialogRunner m_runner;
    std::unique_ptr<CEffectParams2D> m_working;
    bool m_filling = false;
    QCheckBox* m_enable = nullptr;
    QCheckBox* m_reverse = nullptr;
    QCheckBox* m_fade = nullptr;
    QCheckBox* m_easeBox = nullptr;
    QPushButton* m_options = nullptr;
    CEaseControls* m_ease = nullptr;
    CTimeCode* m_length = nullptr;
    QSlider* m_trackbar = nullptr;
    QLabel* m_frameLabel = nullptr;
    QCheckBox* m_preview = nullptr;
};

} // namespace orvia::ui
