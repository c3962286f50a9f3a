#include "remote/RecallKeypad.h"

#include "platform/services/ServiceSlot.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"

#include <cstdio>

namespace {

constexpr size_t kLineWidth = 20;


orvia::IRemoteMainFrame* MainFrame()
{
    return orvia::Service<orvia::IRemoteMainFrame>();
}

// Raises the keys-from-remote flag for one key.
class KeyFromRemote
{
public:
    explicit KeyFromRemote(orvia::IRemoteMainFrame& mainFrame) : m_mainFrame(mainFrame) { m_mainFrame.SetKeysFromRemote(true); }
    ~KeyFromRemote() { m_mainFrame.SetKeysFromRemote(false); }
    KeyFromRemote(const KeyFromRemote&) = delete;
    KeyFromRemote& operator=(const KeyFromRemote&) = delete;

private:
    orvia::IRemoteMainFrame& m_mainFrame;
};

} // namespace

CRecallKeypad::CRecallKeypad(CVLCmdProcess& processor, IVLConnection& display)
    : m_processor(processor), m_display(display)
{
}

void CRecallKeypad::Begin()
{
    m_number = 0;
    m_frameBuffer = 1;
    m_errorShown = m_newEntry = m_onAir = m_loaded = false;
    ClearLine(1);
    ClearLine(2);
    ShowLine(2, "Initializing...");
    OnKey('0');
}

void CRecallKeypad::EndStart()
{
    ClearLine(2);
}

std::string CRecallKeypad::FirstLine() const
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_number);
    char line[64];
    std::snprintf(line, sizeof line, "FB:%1d%c   MSG:%-8s", m_frameBuffer, m_onAir ? '*' : ' ', number);
    return line;
}

void CRecallKeypad::ShowLine(int line, const std::string& text)
{
    std::string bytes = {'\xFE', '\x47', '\x01', static_cast<char>(line)};
    std::string shown = text.substr(0, kLineWidth);
    shown.resize(kLineWidth, ' ');
    bytes += shown;
    m_display.Send(bytes.data(), bytes.size());
}

void CRecallKeypad::ClearLine(int line)
{
    ShowLine(line, std::string());
}

void CRecallKeypad::ShowFirstLine()
{
    ShowLine(1, FirstLine());
}

void CRecallKeypad::ShowError(const std::string& text)
{
    ShowLine(2, text);
    m_errorShown = true;
}

void CRecallKeypad::Digit(int digit)
{
    if (m_newEntry) {
        m_number = 0;
        m_newEntry = false;
    }
    const int64_t next = static_cast<int64_t>(m_number) * 10 + digit;
    m_number = next > kMaxNumber ? 0 : static_cast<int32_t>(next);
    ShowFirstLine();
}

void CRecallKeypad::OnKey(char key)
{
    orvia::IRemoteMainFrame* mainFrame = MainFrame();
    if (!mainFrame)
        return;
    if (m_errorShown) {
        ClearLine(2);
        m_errorShown = false;
    }
    m_onAir = mainFrame->IsOnAir();
    if (key >= '0' && key <= '9') {
        Digit(key - '0');
        return;
    }
    switch (key) {
    case 'J':
        m_number = 0;
        Digit(0);
        break;
    case 'A':
        if (orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>())
            buffers->ReleasePause(buffers->CurrentNumber());
        break;
    case 'B':
        mainFrame->TransferSceneToOutput();
        ShowFirstLine();
        break;
    case 'C':
        m_frameBuffer = m_frameBuffer == 1 ? 2 : 1;
        mainFrame->SelectFrameBuffer(m_frameBuffer);
        ShowFirstLine();
        break;
    case 'D': {
        orvia::RemoteReadRequest request;
        request.frameBuffer = m_frameBuffer;
        request.value3 = -1;
        mainFrame->PostReadRequest(request);
        break;
    }
    case 'E':
        if (mainFrame->IsKeypadMessageLoaded())
            mainFrame->ClearKeypadMessage();
        mainFrame->EraseActiveOutput();
        break;
    case 'F': ReadKey(true); break;
    case 'G': ReadKey(false); break;
    case 'H': PlayKey(); break;
    case 'I': AirKey(); break;
    default: break;
    }
}

// F (read into the frame buffer, unloading what was loaded) and G (load).
void CRecallKeypad::ReadKey(bool readKey)
{
    orvia::IRemoteMainFrame& mainFrame = *MainFrame();
    {
        KeyFromRemote keyFromRemote(mainFrame);
        if (readKey) {
            if (mainFrame.IsKeypadMessageLoaded() && mainFrame.IsKeypadLoadReady() && m_loaded)
                mainFrame.UnloadKeypadMessage();
            // The number is the read's start.
            if (!mainFrame.RemoteReadPrevious(m_number)) {
                ShowError("Invalid Message");
            } else if (mainFrame.IsKeypadMessageLoaded()) {
                ShowLine(2, "Loading Message");
                m_loaded = mainFrame.KeypadLoadSucceeded();
                ClearLine(2);
            }
        } else if (!mainFrame.RemoteReadNext(m_number)) {
            ShowError("Invalid Message");
            m_loaded = false;
        }
    }
    // The keypad shows the message the main frame read.
    if (const int32_t last = m_processor.LastLoadedNumber(); last >= 0 && last <= kMaxNumber)
        m_number = last;
    m_newEntry = true;
    if (!m_errorShown)
        ShowFirstLine();
}

// H: read and play this number, then step to the next one.
void CRecallKeypad::PlayKey()
{
    orvia::IRemoteMainFrame& mainFrame = *MainFrame();
    {
        KeyFromRemote keyFromRemote(mainFrame);
        orvia::RemotePlayRecord record;
        record.path = m_processor.BuildMessagePath(std::to_string(m_number));
        record.frameBuffer = m_onAir ? m_frameBuffer : 0;
        record.display = true;
        if (mainFrame.ReadAndPlay(record, false) == 0)
            ShowError("Invalid Message");
        else if (m_number < kMaxNumber)
            ++m_number;
    }
    m_newEntry = true;
    if (!m_errorShown)
        ShowFirstLine();
}

void CRecallKeypad::AirKey()
{
    orvia::IRemoteMainFrame& mainFrame = *MainFrame();
    if (m_onAir) {
        mainFrame.EraseAllOutputs();
        mainFrame.EraseActiveOutput();
        mainFrame.EditSceneOnOutput();
        m_onAir = false;
    } else {
        mainFrame.ToggleLiveRendering();
        m_onAir = true;
    }
    ShowFirstLine();
}
