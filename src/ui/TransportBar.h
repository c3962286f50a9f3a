#pragma once

// CTransportBar: the canvas frame's "Transport Control" bar (id
// ID_VIEW_TRANSPORT_BAR): go to the beginning, a frame and a second back, Play (checked while the
// canvas plays), Stop, a second and a frame forward, go to the end, and the
// frame counter (the time-code field, control id 1206) at the output's
// frame rate.
//
// The steps are the bar's own: the canvas's current frame moves (never
// below frame 0), the counter shows it, and the step is recorded into a
// macro being recorded. Play, Stop and "Go to end" go to the canvas view
// as its commands. The image set follows the view's transport state: 0 a
// still scene, 1 a scene with animation, 2 playing (the steps wait and
// Play is checked).
//
// It is the transport bar the outputs' frame clocks post their frames to
// (orvia::ITransportBar) while it lives: a posted frame is shown on the
// bar's thread. It follows the program's current time as one of its time
// views (orvia::ITimeView, registered with CCurrentTime while it lives): a
// new current frame moves the counter, a new frame rate sets the counter's
// rate, and the rate it starts with is the one the time gives its views.
// User-interface thread only, except PostFrame.

#include "document/ports/TimeView.h"
#include "output/ports/FrameCounterDisplay.h"

#include <QToolBar>

#include <cstdint>
#include <functional>

class CMfcglView;
class CModifyAnimLengthDlg;
class QAction;
class QMenu;

namespace orvia::ui {
class CTimeCode;
}

class CTransportBar : public QToolBar, public orvia::ITransportBar, public orvia::ITimeView
{
public:
    static constexpr uint32_t kTimeCodeControlId = 1206;
    static constexpr int32_t kImagesStill = 0;
    static constexpr int32_t kImagesAnimated = 1;
    static constexpr int32_t kImagesPlaying = 2;

    CTransportBar(CMfcglView* view, QWidget* parent);
    ~CTransportBar() override;
    CTransportBar(const CTransportBar&) = delete;
    CTransportBar& operator=(const CTransportBar&) = delete;

    void SetImageSet(int32_t set);
    int32_t GetImageSet() const { return m_imageSet; }
    // The counter shows the frame.
    void SetFrame(int32_t frame);
    int32_t GetFrame() const;
    void SetFrameRate(float framesPerSecond) override;
    float GetFrameRate() const;
    orvia::ui::CTimeCode* TimeCode() const { return m_timeCode; }
    // The frame counter's menu (its right button): "Modify Animation
    // &Length..." (ID_MODIFY_ANIMATION_LENGTH), which runs the animation
    // length dialog on the canvas view's current scene.
    QMenu* CounterMenu() const { return m_counterMenu; }
    void ModifyAnimationLength();
    // Answers the animation length dialog in place of the operator (tests):
    // given the dialog as it opens, true presses OK.
    void SetModifyLengthAnswer(std::function<bool(CModifyAnimLengthDlg&)> answer)
    {
        m_modifyLengthAnswer = std::move(answer);
    }
    QAction* Button(uint32_t command) const;

    // The counter shows the frame and the canvas moves there.
    void GoToFrame(int32_t frame);
    void GoToStart();
    // The counter shows the canvas scene's animation length (its largest end
    // frame; 0 without a scene) and the canvas moves there.
    void GoToEnd();
    // A step of the transport (a frame or a second of frames, forward or
    // back), recorded; false for a command that is not a step.
    bool Step(uint32_t command);
    static bool IsStep(uint32_t command);

    // orvia::ITransportBar: shown when the loop turns.
    void PostFrame(int32_t frame) override;

    // orvia::ITimeView: the program's current frame changed.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;

protected:
    // A click on the bar that moves it (the operator drags it to another
    // place) redraws the whole canvas once the bar has moved.
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void AddButton(uint32_t command, const char* text);
    void OnButton(uint32_t command);

    CMfcglView* m_view;
    orvia::ui::CTimeCode* m_timeCode = nullptr;
    QMenu* m_counterMenu = nullptr;
    std::function<bool(CModifyAnimLengthDlg&)> m_modifyLengthAnswer;
    int32_t m_imageSet = -1;
    bool m_inTimeViews = false;
    bool m_clicked = false; // pressed since the bar last moved
};
