#pragma once

// CPauseDlg: "Pause Options": where a pause stops an animated object (at a
// key frame before or after it, "In" / "Out"; for text at a row, or at the
// centre of the last character with a count), what releases it
// ("Keystroke", "Timeout" with its time code, "GPI" with the input pin,
// "Replay"), and the ease of the pause key ("&Ease").
//
// The caller fills the record before running the dialog and reads it
// after OK. Opened from the "Animation" page (an owner that takes every
// change at once: SetOwnerApply) the dialog offers "Replay" and applies
// live; the GPI list holds the usable input pins of every GPI device
// ("%02d : %s", pin number and name). While the dialog is open every node
// of the canvas's current scene remembers its frame; when it closes the
// nodes go back there, so that previews leave no trace.
//
// BuildPauseText gives the words that describe a pause. User-interface
// thread only.

#include "document/ports/TimeView.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class CSceneGraph;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

namespace orvia::ui {

class CTimeCode;

class CPauseDlg : public QDialog, public orvia::ITimeView
{
public:
    // Places.
    static constexpr int32_t kAtFrame = 0;
    static constexpr int32_t kBefore = 1;
    static constexpr int32_t kAtWordBegin = 2;
    static constexpr int32_t kAtWordEnd = 3;
    static constexpr int32_t kAtWindowFull = 4;
    static constexpr int32_t kAfter = 5;
    static constexpr int32_t kAtCenterLast = 6;
    // Releases.
    static constexpr int32_t kKeystroke = 1;
    static constexpr int32_t kTimeout = 2;
    static constexpr int32_t kGpi = 3;
    static constexpr int32_t kReplay = 4;
    static constexpr double kMostValue = 960.0;

    struct Record
    {
        int32_t place = kAfter;
        float value = 0.0f;
        int32_t release = kKeystroke;
        int32_t frames = 0;
        int32_t gpi = -1;
        float frameRate = 29.97f;
        bool isText = false;
        // The object's animation kind: 1 or 2 crawl or roll, 3 and 6 type-on.
        int32_t kind = 0;
        int32_t easeKind = -1;
        int32_t easeValue = 0;
        bool isTemplate = false;
    };

    CPauseDlg(QWidget* owner, const Record& record);
    ~CPauseDlg() override;

    // The "Animation" page's handler of every applied change.
    void SetOwnerApply(std::function<void(const CPauseDlg&)> apply);

    const Record& GetRecord() const { return m_record; }

    // The description: "Pause for " and the release, "\r\n", the place.
    // Release 0 (or one not known) reads "No Pause" alone before the line
    // break. `frames` is the time-out or the GPI pin number.
    static QString BuildPauseText(int32_t place, int32_t release, int32_t frames, float frameRate, int32_t kind,
                                  bool isTemplate);

    // orvia::ITimeView: the dialog follows the canvas's frame rate.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    void SetFrameRate(float framesPerSecond) override;

    // The operator's choices, as the controls make them.
    void ChoosePlace(int index);
    void ChooseIn();
    void ChooseOut();
    void ChooseRelease(int32_t release);
    void ChooseGpi(int index);
    void EditValue(const QString& text);
    void OnEase();

    QComboBox* PlaceList() const { return m_place; }
    QRadioButton* InButton() const { return m_in; }
    QRadioButton* OutButton() const { return m_out; }
    QDoubleSpinBox* ValueEdit() const { return m_value; }
    QPushButton* EaseButton() const { return m_ease; }
    QRadioButton* ReleaseButton(int32_t release) const { return m_release[release - kKeystroke]; }
    CTimeCode* TimeoutField() const { return m_timeout; }
    QComboBox* GpiList() const { return m_gpiList; }

private:
    void FillPlaces();
    void FillGPIList();
    void ShowPlace();
    void ShowRelease();
    void ApplyAndPreview();

    Record m_record;
    std::function<void(const CPauseDlg&)> m_ownerApply;
    CSceneGraph* m_scene = nullptr;
    bool m_live = false;
    QComboBox* m_place = nullptr;
    QRadioButton* m_in = nullptr;
    QRadioButton* m_out = nullptr;
    QDoubleSpinBox* m_value = nullptr;
    QPushButton* m_ease = nullptr;
    QRadioButton* m_release[4] = {};
    CTimeCode* m_timeout = nullptr;
    QComboBox* m_gpiList = nullptr;
};

} // namespace orvia::ui
