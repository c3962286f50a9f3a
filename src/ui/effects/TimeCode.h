#pragma once

// CTimeCode: the duration field of the effect dialogs: a frame count shown
// and typed as a time code "HH:MM:SS:FF" at a frame rate (29.97 until one
// is given; a drop rate counts in whole frames of its nearest rate). A bare
// number typed is a frame count.

#include <QSpinBox>

#include <cstdint>

namespace orvia::ui {

class CTimeCode : public QSpinBox
{
public:
    static constexpr int32_t kMostFrames = 9999999;

    explicit CTimeCode(QWidget* parent);

    void SetFrameRate(float framesPerSecond);
    void SetFrames(int32_t frames);
    int32_t GetFrames() const { return value(); }

    // The text of a frame count at a whole frame rate, and back; false for
    // text that is neither a time code nor a number.
    static QString FramesToText(int32_t frames, int32_t rate);
    static bool TextToFrames(const QString& text, int32_t rate, int32_t* frames);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

private:
    int32_t m_rate = 30;
};

} // namespace orvia::ui
