#include "remote/VLThread.h"

#include "core/crash/CrashHandler.h"
#include "platform/log/Logger.h"
#include "remote/RecallKeypad.h"
#include "remote/VLCmdProcess.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr size_t kPortReadSize = 16384;
constexpr auto kPollStep = std::chrono::milliseconds(1000);

} // namespace

CVLThread::CVLThread(CVLCmdProcess& processor, int32_t portNumber, bool recallKeys)
    : m_processor(processor), m_portNumber(portNumber), m_recallKeys(recallKeys)
{
}

CVLThread::~CVLThread()
{
    Stop();
}

bool CVLThread::Open(const std::string& device, const SerialSettings& settings)
{
    std::string error;
    const SerialSettings used = m_recallKeys ? SerialSettings::Keypad() : settings;
    if (!m_port.Open(device, used, m_recallKeys, &error)) {
        SetDiagnostic(std::to_string(727) + ": CreateFile failed <Not able to open " + device + ">, error=<" + error + ">\n");
        CLogger::Instance().Log(7, "VLStatus", "%s", Diagnostic().c_str());
        CLogger::Instance().Log(7, "VLStatus", "COMM %d initialization failed.\n", m_portNumber);
        return false;
    }
    CLogger::Instance().Log(1, "VLStatus", "Comm port %d initialized: baud=%d, parity=%d, size=%d, stopbits=%d, FlowCtrl=<%d>\n",
                            m_portNumber, used.baud, used.parity, used.dataBits, used.stopBits, used.flow);
    m_running = true;
    return true;
}

void CVLThread::Start()
{
    if (!m_port.IsOpen() || m_thread.joinable())
        return;
    if (m_recallKeys)
        m_keypad = std::make_unique<CRecallKeypad>(m_processor, *this);
    m_thread = std::thread([this] {
        CCrashHandler::InstallThreadHandlers();
        if (m_recallKeys)
            RunRecallKeys();
        else
            Run();
    });
}

void CVLThread::Stop()
{
    m_closing = true;
    m_running = false;
    m_wake.Raise();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> guard(m_writeLock);
    m_port.Close();
}

bool CVLThread::WaitForInput(std::chrono::milliseconds limit)
{
    pollfd fds[2] = {{m_port.Descriptor(), POLLIN, 0}, {m_wake.Descriptor(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(limit.count()));
    if (!m_running)
        return false;
    if (ready > 0 && (fds[0].revents & (POLLERR | POLLNVAL)) != 0) {
        // A port that went away: wait a step rather than spin.
        ::poll(&fds[1], 1, static_cast<int>(limit.count()));
        return false;
    }
    return ready > 0 && (fds[0].revents & (POLLIN | POLLHUP)) != 0;
}

void CVLThread::Run()
{
    std::string bytes(kPortReadSize, '\0');
    while (m_running) {
        if (!WaitForInput(kPollStep)) {
            ReportLineErrors(false);
            continue;
        }
        bool readSomething = false;
        for (;;) {
            const ptrdiff_t got = m_port.Read(bytes.data(), bytes.size());
            if (got <= 0) {
                if (got < 0)
                    CLogger::Instance().Log(15, "VLStatus", "Read error on COM port %d", m_portNumber);
                break;
            }
            readSomething = true;
            m_processor.Receive(bytes.data(), static_cast<size_t>(got), m_buffer, this);
            if (static_cast<size_t>(got) < bytes.size())
                break;
        }
        ReportLineErrors(readSomething);
    }
}

void CVLThread::ReportLineErrors(bool readSomething)
{
    orvia::vexlan::LineErrorCounts counts;
    if (!m_port.ReadLineErrors(&counts))
        return;
    const uint32_t mask = m_lineErrors.Update(counts);
    if (mask == 0)
        return;
    CLogger::Instance().Log(15, "VLStatus", "%s", orvia::vexlan::LineErrorReport(mask).c_str());
    if (!readSomething) {
        static constexpr char kErrorReply[] = "0000400b\r\n";
        Send(kErrorReply, sizeof kErrorReply - 1);
    }
}

void CVLThread::RunRecallKeys()
{
    m_keypad->Begin();
    const auto until = std::chrono::steady_clock::now() + m_keypadDelay;
    while (m_running && std::chrono::steady_clock::now() < until) {
        pollfd wake {m_wake.Descriptor(), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        ::poll(&wake, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    }
    m_keypad->EndStart();
    std::string bytes(kPortReadSize, '\0');
    while (m_running) {
        if (!WaitForInput(kPollStep))
            continue;
        const ptrdiff_t got = m_port.Read(bytes.data(), bytes.size());
        for (ptrdiff_t i = 0; i < got; ++i)
            m_keypad->OnKey(bytes[static_cast<size_t>(i)]);
    }
}

bool CVLThread::Send(const char* data, size_t length)
{
    std::lock_guard<std::mutex> guard(m_writeLock);
    if (m_port.Write(data, length))
        return true;
    CLogger::Instance().Log(7, "VLStatus", "%d: COMM Write error: %zu bytes not sent\n", 1245, length);
    return false;
}

std::string CVLThread::Label() const
{
    return "VL-" + std::to_string(m_portNumber);
}

std::string CVLThread::Diagnostic() const
{
    return m_diagnostic.Get();
}

void CVLThread::SetDiagnostic(const std::string& text)
{
    m_diagnostic.Set(text);
}
