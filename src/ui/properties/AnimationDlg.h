#pragma once

// CAnimationDlg: the "Animation" page of the properties window. It edits the
// timing of one object of the current scene: its start frame, end frame and
// duration, and for animated text (a text window that crawls, rolls or
// types on; a 3D template that does) the speed of that animation, as a speed
// number on the fixed scale (SpeedNumberToRate) or as a rate: pixels or
// scanlines per frame, characters per second, or for a 3D crawl or roll
// units per frame with the speed in percent of its clip bound per frame.
// One radio button chooses the field the operator edits; the others follow
// it. "Apply" writes the timing into the object, "Apply All" into every
// object of the scene (objects with a parent keep their timing, which their
// parents give them), "Reset" reads the object again. The options switch the
// object's pause on and off ("Options..." opens the pause dialog), and the
// soft and random reveal of type-on text.
//
// The properties view hands the page the selection (SelectNode) on every
// canvas change; the canvas's frame rate comes through the current time
// (orvia::ITimeView). User-interface thread only.

#include "document/ports/TimeView.h"
#include "ui/PropertyPage.h"
#include "ui/dialogs/PauseDlg.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class C3DTemplate;
class CNode;
class CSceneGraph;
class CTimelineDoc;
class CWindow2D;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace orvia::ui {
class CSpinEdit;
class CTimeCode;
} // namespace orvia::ui

class CAnimationDlg : public QWidget, public orvia::ui::IPropertyPage, public orvia::ITimeView
{
public:
    // The field the operator edits.
    enum EditMode : int32_t
    {
        kEditStart = 0,
        kEditEnd = 1,
        kEditDuration = 2,
        kEditSpeed = 3,
        kEditRate = 4,
        kEditModeCount = 5
    };
    static constexpr float kDefaultFrameRate = 29.97f;
    // Canvas frame rates outside (1, 600) count as the default.
    static constexpr float kLeastFrameRate = 1.0f;
    static constexpr float kMostFrameRate = 600.0f;
    // A text window's rate this close to a whole number is that number.
    static constexpr double kWholeRateTolerance = 0.005;
    // The frames before a soft type-on's end where its ease key sits.
    static constexpr int32_t kSoftEaseFrames = 4;
    // The views' hints: the timeline's frames changed; a node changed.
    static constexpr uint32_t kHintFramesChanged = 3;
    static constexpr uint32_t kHintNodeChanged = 19;

    explicit CAnimationDlg(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CAnimationDlg() override;

    void OnSetActive() override;
    // The selection changed: the list holds the scene's selected node (the
    // current scene when `scene` is null), which the page shows.
    void SelectNode(CSceneGraph* scene);
    // orvia::ITimeView: the canvas's frame rate for the fields.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    void SetFrameRate(float framesPerSecond) override;
    float FrameRate() const { return m_frameRate; }

    // The object list: every node of the current scene, the selected one chosen.
    void RefillObjectList();
    // The chosen object's kind shapes the fields, labels and options.
    void OnObjectChanged();
    // "Reset": the fields from the object.
    void RefreshFromNode();
    void ChooseEditMode(int32_t mode);
    int32_t EditModeNow() const { return m_editMode; }
    // "Apply" (all false) and "Apply All".
    void Apply(bool all);
    // "Pause", "Options...", "Soft", "Random" as the operator clicks them.
    void OnPause(bool on);
    void OnPauseOptions();
    void OnSoft(bool on);
    void OnRandom(bool on);
    // The pause dialog's choice for the object (live while it is open, and on OK).
    void ApplyPauseOptions(const orvia::ui::CPauseDlg::Record& record);

    CNode* CurrentNode() const;
    QComboBox* ObjectList() const { return m_objects; }
    QRadioButton* ModeButton(int32_t mode) const { return m_modes[mode]; }
    orvia::ui::CTimeCode* StartField() const { return m_start; }
    orvia::ui::CTimeCode* EndField() const { return m_end; }
    orvia::ui::CTimeCode* DurationField() const { return m_duration; }
    orvia::ui::CSpinEdit* SpeedField() const { return m_speed; }
    orvia::ui::CSpinEdit* RateField() const { return m_rate; }
    QLabel* SpeedLabel() const { return m_speedLabel; }
    QLabel* RateLabel() const { return m_rateLabel; }
    QGroupBox* OptionsGroup() const { return m_options; }
    QCheckBox* ProportionalBox() const { return m_proportional; }
    QCheckBox* PauseBox() const { return m_pause; }
    QPushButton* PauseOptionsButton() const { return m_pauseOptions; }
    QPlainTextEdit* PauseDescription() const { return m_pauseText; }
    // The description as written, lines ending "\r\n".
    const QString& PauseDescriptionText() const { return m_pauseDescription; }
    QCheckBox* SoftBox() const { return m_soft; }
    QCheckBox* RandomBox() const { return m_random; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* ApplyAllButton() const { return m_applyAll; }
    QPushButton* ResetButton() const { return m_reset; }

private:
    void BuildControls();
    void ConnectControls();
    CWindow2D* TextWindow() const;
    C3DTemplate* Template() const;
    int32_t AnimationKind() const;
    bool IsAnimated() const;
    bool IsTypeOn() const;
    // A 3D template that crawls or rolls: speed in percent of its clip bound.
    bool UsesSpeedPercent() const;
    void ConfigureSpeedFields();
    void ShowLabels();
    void ShowOptions();

    // Field coupling.
    void DurationFromEnds();
    void OnDurationChanged();
    void OnSpeedChanged();
    void OnRateChanged();
    void SpeedToRate();
    void RateToSpeed();
    void RateFromDuration();
    void DurationFromRate();
    void SetSpeedValue(double speed);
    void SetRateValue(double rate);
    void SetDurationValue(int32_t duration);
    void SetEndValue(int32_t end);

    void ReadFields();
    void ApplyToNode(CNode& node, bool keepTiming);
    void SetSoftEaseKey(CNode& node, int32_t end, bool set);
    // After a pause change: the timing recomputed, the views told.
    void AfterPauseChange(CNode& node);
    void UpdatePauseText();
    void NotifyDocument(uint32_t hint, CNode* node);

    CTimelineDoc* m_document;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    int32_t m_durationFrames = 0;
    double m_speedNumber = 0.0;
    double m_rateValue = 0.0;
    float m_frameRate = kDefaultFrameRate;
    int32_t m_editMode = kEditStart;
    bool m_textWindowSelected = false;
    bool m_templateSelected = false;
    // How the speed field is set up: -1 not yet, 0 speed numbers, 1 percent.
    int32_t m_speedFieldKind = -1;
    bool m_updating = false;
    bool m_registered = false;

    QComboBox* m_objects = nullptr;
    QRadioButton* m_modes[kEditModeCount] = {};
    orvia::ui::CTimeCode* m_start = nullptr;
    orvia::ui::CTimeCode* m_end = nullptr;
    orvia::ui::CTimeCode* m_duration = nullptr;
    orvia::ui::CSpinEdit* m_speed = nullptr;
    orvia::ui::CSpinEdit* m_rate = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_rateLabel = nullptr;
    QCheckBox* m_proportional = nullptr;
    QGroupBox* m_options = nullptr;
    QCheckBox* m_pause = nullptr;
    QPushButton* m_pauseOptions = nullptr;
    QPlainTextEdit* m_pauseText = nullptr;
    QString m_pauseDescription;
    QCheckBox* m_easeIn = nullptr;
    QCheckBox* m_easeOut = nullptr;
    QCheckBox* m_soft = nullptr;
    QCheckBox* m_random = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_applyAll = nullptr;
    QPushButton* m_reset = nullptr;
};
