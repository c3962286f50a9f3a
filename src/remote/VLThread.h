#pragma once

// CVLThread: one open serial port and the thread that reads it. In command
// mode every byte goes to the command processor with this port's own command
// buffer, and replies to those commands come back on this port. In recall
// keypad mode the bytes are key presses of the keypad (CRecallKeypad).
//
// Stop wakes the thread, waits for it and closes the port; writes from other
// threads (replies of tracked plays) are serialised by the write lock.

#include "platform/threads/Guarded.h"
#include "remote/CommandBuffer.h"
#include "remote/SerialPort.h"
#include "remote/VLConnection.h"
#include "remote/WakeSignal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CVLCmdProcess;
class CRecallKeypad;

class CVLThread : public IVLConnection
{
public:
    CVLThread(CVLCmdProcess& processor, int32_t portNumber, bool recallKeys);
    ~CVLThread() override;
    CVLThread(const CVLThread&) = delete;
    CVLThread& operator=(const CVLThread&) = delete;

    // Opens the port; false with the diagnostic text set.
    bool Open(const std::string& device, const SerialSettings& settings);
    // Starts the reading thread (the port must be open).
    void Start();
    // Ends the thread and closes the port.
    void Stop();

    bool Send(const char* data, size_t length) override;
    std::string Label() const override;
    bool Closing() const override { return m_closing; }

    int32_t PortNumber() const { return m_portNumber; }
    bool IsRecallKeypad() const { return m_recallKeys; }
    bool IsRunning() const { return m_running; }
    std::string Diagnostic() const;
    // The open port's descriptor (-1 when closed).
    int Descriptor() const { return m_port.Descriptor(); }
    // How long the keypad shows "Initializing..." before it takes keys.
    void SetKeypadStartDelay(std::chrono::milliseconds delay) { m_keypadDelay = delay; }

private:
    void Run();
    void RunRecallKeys();
    // Waits until the port has bytes (true) or the thread must end.
    bool WaitForInput(std::chrono::milliseconds limit);
    // Logs the line errors since the last look; when they left nothing to
    // read the port is answered "0000400b".
    void ReportLineErrors(bool readSomething);
    void SetDiagnostic(const std::string& text);

    CVLCmdProcess& m_processor;
    const int32_t m_portNumber;
    const bool m_recallKeys;
    CSerialPort m_port;
    CCommandBuffer m_buffer;
    orvia::vexlan::CLineErrorMonitor m_lineErrors; // the reading thread's
    std::unique_ptr<CRecallKeypad> m_keypad;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    // Set by Stop: the command running on this port gives up its waits.
    std::atomic<bool> m_closing{false};
    // Wakes the reading thread when it must end.
    CWakeSignal m_wake;
    std::chrono::milliseconds m_keypadDelay{2000};
    // Guards writes to the port.
    std::mutex m_writeLock;
    // The port's last diagnostic text (set by the reading thread, read by any).
    orvia::Guarded<std::string> m_diagnostic;
};
