#pragma once

// CRecallKeypad: the recall keypad on a serial port: a device with a
// two-line, 20-character display that sends one byte per key. The operator
// keys a message number, reads it into frame buffer 1 or 2, takes it to air
// and switches frame buffers; the display shows the frame buffer and the
// number.
//
// Display lines are written as FE 47, column 1, line (1 or 2), then exactly
// 20 characters. Line 1 is "FB:%1d%c   MSG:%-8s" (frame buffer, "*" when on
// air, the number); line 2 shows a text padded with blanks.
//
// Every action goes to the main frame (IRemoteMainFrame); keys run on the
// keypad port's thread, one at a time.

#include <cstdint>
#include <string>

class CVLCmdProcess;
class IVLConnection;

class CRecallKeypad
{
public:
    static constexpr int32_t kMaxNumber = 99999999;

    CRecallKeypad(CVLCmdProcess& processor, IVLConnection& display);

    // The start: the state reset, both lines cleared, "Initializing..." on
    // line 2 and the key "0".
    void Begin();
    // The end of the start: line 2 cleared.
    void EndStart();
    // One key byte.
    void OnKey(char key);

    int32_t Number() const { return m_number; }
    int32_t FrameBuffer() const { return m_frameBuffer; }
    // Line 1 as it is shown now.
    std::string FirstLine() const;

private:
    void ShowLine(int line, const std::string& text);
    void ClearLine(int line);
    void ShowFirstLine();
    void ShowError(const std::string& text);
    void Digit(int digit);
    void ReadKey(bool readKey);
    void PlayKey();
    void AirKey();

    CVLCmdProcess& m_processor;
    IVLConnection& m_display;
    int32_t m_number = 0;
    int32_t m_frameBuffer = 1;
    bool m_errorShown = false;
    bool m_newEntry = false;
    bool m_onAir = false;
    bool m_loaded = false;
};
