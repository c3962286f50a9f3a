#pragma once

// CImageEffectDlg: the settings dialog of an image effect of the kinds that
// break up, wrap or wave a picture and of those that slide, zoom, fold,
// roll, turn or wipe it (Static has CStaticEffectDlg), on a working copy of the effect's
// record: the "Effect Control" group ("Enable", "Reverse Play", "Fade",
// "Ease" with "Options", "Effect Length"), the kind's controls
// (ImageEffectControls) and what some kinds add:
// - Bulge: "Set Attributes for" First Frame / Last Frame, which the
//   "Radius" and "Position:" controls edit, "Bulge Inward", "Apply
//   Keyframe" (the radius and position into the working copy), "Apply All"
//   (the working copy into the effect) and "Embed Effect Data on Save"
//   (ticked on opening; the effect stores its prepared fields while it is);
// - Globe: "Apply", the only way its changes reach the effect;
// - Flipboard: "Back Image" none, a graphic file, or an object of the scene
//   (its 2D images not made by an effect);
// - Assemble: the method is one or more axes or "Alpha Build", the rotation
//   one or more axes or "None"; the last checked of either cannot be
//   unchecked, and each axis's sides are shown while it is checked.
//
// Live (as the kind's page beside the canvas): every change is committed
// into the working copy and, when the copy then differs from the effect's
// record, applied to the effect, whose keys are written again; Globe and
// Bulge wait for their buttons. Modal (Configure): OK commits, and the
// effect takes the working copy. User-interface thread only.

#include "ui/effectdialogs/DialogRunner.h"
#include "ui/effectdialogs/ImageEffectControls.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace orvia {
class CEffectParams2D;
class CImageEffect;
}

namespace orvia::ui {

class CEaseControls;
class CTimeCode;

class CImageEffectDlg : public QDialog
{
public:
    using FileChooser = std::function<QString()>;

    CImageEffectDlg(CImageEffect* effect, bool live, float framesPerSecond, DialogRunner runner, QWidget* parent);
    ~CImageEffectDlg() override;

    // Opens the dialog modally on the effect; on OK the effect takes the
    // working copy and its keys are written again. Whether OK ended it.
    static bool Configure(CImageEffect& effect, float framesPerSecond, DialogRunner runner, QWidget* parent);

    const CEffectParams2D& GetParams() const { return *m_working; }
    // How "&Graphic" picks a file (a file dialog unless given).
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    QCheckBox* EnableBox() const { return m_enable; }
    QCheckBox* FadeBox() const { return m_fade; }
    QCheckBox* EaseBox() const { return m_easeBox; }
    QPushButton* OptionsButton() const { return m_options; }
    CTimeCode* LengthField() const { return m_length; }
    // The widget of kind control `index` (a check box, spin box, slider or
    // the radio group's first button) and a radio group's buttons.
    QWidget* Control(size_t index) const;
    QButtonGroup* Radios(size_t index) const;
    QPushButton* ApplyButton() const { return m_apply; }
    QButtonGroup* BulgeFrames() const { return m_bulgeFrames; }
    QButtonGroup* BackImage() const { return m_backImage; }

    void accept() override;

private:
    struct Bound
    {
        ImageEffectControl control;
        QWidget* widget = nullptr;
        QButtonGroup* group = nullptr;
    };

    void BuildCommon(QVBoxLayout& layout, float framesPerSecond);
    void BuildKind(QVBoxLayout& layout);
    void BuildBulge(QVBoxLayout& layout);
    void BuildBackImage(QVBoxLayout& layout);
    void Fill();
    void Commit();
    bool DiffersFromEffect() const;
    void ApplyToEffect();
    void OnChanged(int index);
    void ApplyAssembleRules(int index);
    void ShowDependents();
    int32_t Value(const Bound& bound) const;
    void SetValue(Bound& bound, int32_t value);
    // Bulge
    void ShowBulgeFrame();
    void ApplyKeyframe();
    // Flipboard
    void OnBackImageChosen(int choice);
    bool LoadBackGraphic(const QString& file);
    bool ChooseBackObject();

    CImageEffect* m_effect; // not owned
    bool m_live;
    DialogRunner m_runner;
    std::unique_ptr<CEffectParams2D> m_working;
    std::vector<Bound> m_controls;
    bool m_filling = false;
    QCheckBox* m_enable = nullptr;
    QCheckBox* m_reverse = nullptr;
    QCheckBox* m_fade = nullptr;
    QCheckBox* m_easeBox = nullptr;
    QPushButton* m_options = nullptr;
    CEaseControls* m_ease = nullptr;
    CTimeCode* m_length = nullptr;
    QPushButton* m_apply = nullptr;
    // Bulge
    QButtonGroup* m_bulgeFrames = nullptr;
    QSpinBox* m_radius = nullptr;
    QButtonGroup* m_position = nullptr;
    QCheckBox* m_inward = nullptr;
    QCheckBox* m_embed = nullptr;
    // Flipboard
    QButtonGroup* m_backImage = nullptr;
    int m_lastBackImage = 0;
    FileChooser m_chooseFile;
};

} // namespace orvia::ui
