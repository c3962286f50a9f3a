#pragma once

// CDlgKORPreload: the modal "Message Preload Time" dialog: the preload of
// the current message (frames rendered ahead into the output before its
// play starts) in a time-code control at the output's frame rate, beside
// the least preload the current output needs ("Minimum preload for current
// FB", "%d frames"). The minimum is only shown: a smaller value is taken.
// Made for one use on the stack of the command that opens it.

#include <QDialog>

#include <cstdint>

namespace orvia::ui {
class CTimeCode;
}
class QLineEdit;

class CDlgKORPreload : public QDialog
{
public:
    explicit CDlgKORPreload(QWidget* parent);

    // Set before the dialog opens (OnInitDialog shows them).
    void SetPreload(int32_t frames) { m_preload = frames; }
    // 0 leaves the time-code control at its own rate.
    void SetFrameRate(float framesPerSecond) { m_frameRate = framesPerSecond; }
    void SetMinimumPreload(int32_t frames) { m_minimumPreload = frames; }
    // The value shown, and after OK the value edited.
    int32_t GetPreload() const { return m_preload; }

    // The fields into the controls.
    void OnInitDialog();
    // OK: the preload becomes the control's frame count.
    void accept() override;

private:
    orvia::ui::CTimeCode* m_timeCode = nullptr;
    QLineEdit* m_minimum = nullptr;
    int32_t m_preload = 0;
    float m_frameRate = 0.0f;
    int32_t m_minimumPreload = 2;
};
