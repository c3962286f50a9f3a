#pragma once

// CTimeCode: the time-code field of the dialogs (the effect dialogs'
// durations): a frame count shown and typed as a time code "HH:MM:SS:FF" at
// a frame rate (29.97 until one is given; a drop rate counts in whole frames
// of its nearest rate). A bare number typed is a frame count.
//
// Driven through its dispatch ids (CControlDispatch):
//   1  property short  the short form: 1 leaves out zero hours, minutes, seconds
//   2  property long   the time code as a frame count
//   3  property short  a flag word, kept for its callers
//   4  property float  frames per second
//   5  method -> short the hours      6 method -> short the frames part
//   7  method (BOOL)   enable; the standard Enabled (-514) follows
//   8  method (long)   the frame count
//   9  method (long, short) the frame count at a whole frame rate

#include "ui/controls/ControlDispatch.h"

#include <QSpinBox>

#include <cstdint>

namespace orvia::ui {

class CTimeCode : public QSpinBox, public CControlDispatch
{
public:
    static constexpr int32_t kMostFrames = 9999999;

    explicit CTimeCode(QWidget* parent);

    Variant GetControlProperty(DISPID id) const override;
    bool SetControlProperty(DISPID id, const Variant& value) override;
    Variant InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments) override;

    // The wrapper operations: each is the call of its id.
    void SetFrameRate(float framesPerSecond) { SetControlProperty(4, Variant::FromR4(framesPerSecond)); }
    float GetFrameRate() const { return static_cast<float>(GetControlProperty(4).Real()); }
    void SetFrames(int32_t frames) { SetControlProperty(2, Variant::FromI4(frames)); }
    int32_t GetFrames() const { return static_cast<int32_t>(GetControlProperty(2).Int64()); }
    void SetEnabledValue(bool on) { InvokeControlMethod(7, {Variant::FromBool(on)}); }

    // The text of a frame count at a whole frame rate, and back; false for
    // text that is neither a time code nor a number.
    static QString FramesToText(int32_t frames, int32_t rate);
    static bool TextToFrames(const QString& text, int32_t rate, int32_t* frames);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

private:
    void ApplyFrameRate(float framesPerSecond);
    // The text of a frame count in the field's form.
    QString Text(int32_t frames) const;

    int32_t m_rate = 30;
    float m_framesPerSecond = 29.97f;
    bool m_shortForm = false;
    int16_t m_flag = 0;
};

} // namespace orvia::ui
