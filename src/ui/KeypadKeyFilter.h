#pragma once

// CKeypadKeyFilter: hands the main frame every key press of the program's
// windows before they translate it (orvia::CMainFrame::PreTranslateKeyDown):
// the numeric keypad's Enter reads the current message number, its digits,
// minus and decimal point bring the canvas view's frame forward. The press
// goes on to its window either way. Installed on the application, so that
// it sees the press whichever window has the focus; a press that travels on
// to a parent widget is handed over once.
//
// User-interface thread only.

#include <QObject>

#include <cstdint>

class QKeyEvent;

namespace orvia {

class CMainFrame;

class CKeypadKeyFilter : public QObject
{
public:
    explicit CKeypadKeyFilter(CMainFrame& frame) : m_frame(frame) {}

    // The virtual-key code the main frame knows a press by (the keypad's
    // keys as the keypad's codes, both Enter keys as 13) and whether it is
    // the keypad's Enter; 0 for any other key.
    static int32_t VirtualKeyOf(const QKeyEvent& event, bool* extended);
    int32_t GetReadCount() const { return m_reads; }
    // One press, seen once (the key router calls it for the presses it sees).
    void OnKeyPress(const QKeyEvent& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMainFrame& m_frame;
    const QEvent* m_lastEvent = nullptr;
    uint64_t m_lastTimestamp = 0;
    int32_t m_reads = 0;
};

} // namespace orvia
