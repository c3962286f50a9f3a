#pragma once

// CPlayListTimeCodeOffset: the time-code dialog of a playlist, in two
// modes: "Timecodes Relative To" (line time codes count from the take,
// "Play", or from a start time) and "Timecode Offset" (a time code added
// or taken off, "Positive" or "Negative"). Its text starts as
// "00:00:00:00"; frames are kept below the video standard's rate.

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;

namespace orvia::playlist {

class CPlayListTimeCodeOffset : public QDialog
{
public:
    CPlayListTimeCodeOffset(QWidget* parent, bool offsetMode, int32_t wholeRate);

    // Relative-to mode: opens on "Start Time" with a time-code text, else "Play".
    void SetText(const std::string& text, bool startTime);
    std::string Text() const;
    bool IsStartTime() const;
    bool IsPositive() const;

    // "HH:MM:SS:FF" with frames below the rate.
    static bool IsTimeCodeText(const std::string& text, int32_t wholeRate);

private:
    QLineEdit* m_edit = nullptr;
    QRadioButton* m_play = nullptr;
    QRadioButton* m_startTime = nullptr;
    QRadioButton* m_positive = nullptr;
    QRadioButton* m_negative = nullptr;
    int32_t m_rate = 30;
};

} // namespace orvia::playlist
