#include "remote/VLPortManager.h"

#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "remote/ports/RemoteMainFrame.h"
#include "remote/SerialSettings.h"
#include "remote/TelnetServer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLThread.h"
#include "remote/WireText.h"

#include <cctype>
#include <cstdio>
#include <chrono>
#include <thread>

namespace {

constexpr auto kRestartPause = std::chrono::milliseconds(100);

// The main frame hears that the telnet socket closed.
void AnnounceSocketClosed()
{
    if (orvia::IRemoteMainFrame* frame = orvia::Service<orvia::IRemoteMainFrame>())
        frame->AnnounceSocketClosed();
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

CVLPortManager::CVLPortManager(CVLCmdProcess& processor) : m_processor(processor)
{
}

CVLPortManager::~CVLPortManager()
{
    StopAll();
}

void CVLPortManager::SetLabel(const std::string& label)
{
    std::lock_guard<std::mutex> guard(m_textLock);
    m_label = label;
}

std::string CVLPortManager::Label() const
{
    std::lock_guard<std::mutex> guard(m_textLock);
    return m_label;
}

std::string CVLPortManager::Diagnostic() const
{
    std::lock_guard<std::mutex> guard(m_textLock);
    return m_diagnostic;
}

CVLThread* CVLPortManager::Port(int32_t number) const
{
    return number == 1 || number == 2 ? m_ports[number - 1].get() : nullptr;
}

bool CVLPortManager::Start(const RemoteSettings& settings)
{
    m_settings = settings;
    m_processor.SetRecallKeys(settings.recallKeys, settings.recallKeysPort);
    if (settings.recallKeys != 0)
        CLogger::Instance().Log(1, "VLStatus", "RecallKeys enabled in registry. Port=%d", settings.recallKeysPort);
    m_processor.SetMachineCode(RemoteSettings::ValidMachineCode(settings.machineCode) ? settings.machineCode : -1);
    m_processor.SetRequestExternalData(settings.transmitXOnRead);
    m_processor.SetEmbeddedCommands(settings.embeddedCommands);
    m_processor.SetProEvents(settings.proEvents);
    m_processor.SetUnicodeIO(settings.unicode);
    m_processor.SetPlayDoneLimit(settings.playDoneLimitMs);
    return StartPorts(settings.serialPort, settings.telnet);
}

bool CVLPortManager::OpenPort(int32_t number, bool recallKeys, std::unique_ptr<CVLThread>& thread)
{
    thread = std::make_unique<CVLThread>(m_processor, number, recallKeys);
    std::string diagnostic;
    const std::optional<SerialSettings> line = SerialSettings::Parse(m_settings.portSettings[number - 1], &diagnostic);
    if (!line && !recallKeys) {
        CLogger::Instance().Log(7, "VLStatus", "%s", diagnostic.c_str());
        std::lock_guard<std::mutex> guard(m_textLock);
        m_diagnostic = diagnostic;
        m_label = diagnostic;
        thread.reset();
        return false;
    }
    if (!thread->Open(m_settings.portDevices[number - 1], line.value_or(SerialSettings::Keypad()))) {
        std::lock_guard<std::mutex> guard(m_textLock);
        m_diagnostic = thread->Diagnostic();
        m_label = m_diagnostic;
        thread.reset();
        return false;
    }
    return true;
}

bool CVLPortManager::StartPorts(int32_t port, bool telnet)
{
    SetLabel(std::string());
    if (!(port >= 0 && port <= RemoteSettings::kTelnetOnly) && !telnet) {
        const std::string text = "Comm port not specified correctly <" + std::to_string(port) + ">. Initialization failed.\n";
        CLogger::Instance().Log(7, "VLStatus", "%s", text.c_str());
        std::lock_guard<std::mutex> guard(m_textLock);
        m_diagnostic = text;
        return false;
    }
    m_processor.SetEnabled(false);
    StopPorts();
    bool enabled = false;
    const bool recallKeys = m_processor.RecallKeys() != 0;
    if (port == 1 || port == 2) {
        const int32_t number = recallKeys ? m_processor.RecallKeysPort() + 1 : port;
        std::unique_ptr<CVLThread>& slot = m_ports[number - 1];
        if (OpenPort(number, recallKeys, slot)) {
            slot->Start();
            CLogger::Instance().Log(1, "VLStatus", "VL Port %d assigned to thread", number);
            SetLabel("VL-" + std::to_string(number));
            enabled = true;
        }
    } else if (port == 3) {
        const bool first = OpenPort(1, recallKeys && m_processor.RecallKeysPort() == 0, m_ports[0]);
        const bool second = OpenPort(2, recallKeys && m_processor.RecallKeysPort() == 1, m_ports[1]);
        if (first && second) {
            m_ports[0]->Start();
            m_ports[1]->Start();
            CLogger::Instance().Log(1, "VLStatus", "VL Port 1 assigned to thread");
            CLogger::Instance().Log(1, "VLStatus", "VL Port 2 assigned to thread");
            SetLabel("VL-D");
            enabled = true;
        } else {
            m_ports[0].reset();
            m_ports[1].reset();
        }
    }
    if (port == RemoteSettings::kTelnetOnly || telnet) {
        const bool wasOpen = CloseTelnet();
        if (StartTelnet()) {
            SetLabel(port == RemoteSettings::kTelnetOnly || port < 1 ? "VL-T" : "VL-D");
            enabled = true;
        } else if (wasOpen) {
            AnnounceSocketClosed();
        }
    } else {
        StopTelnet();
    }
    m_processor.SetDiagnosticResponse(m_settings.diagnosticResponse);
    m_processor.SetEnabled(enabled);
    return enabled;
}

bool CVLPortManager::StartTelnet()
{
    m_telnet = std::make_unique<CTelnetServer>(m_processor);
    CTelnetServer::Options options;
    options.listenAddress = m_settings.listenAddress;
    options.port = static_cast<uint16_t>(m_settings.telnetPort);
    options.allowedHosts = m_settings.allowedHosts;
    options.allowedUsers = m_settings.allowedUsers;
    options.idleLimit = std::chrono::seconds(m_settings.telnetIdleLimitS);
    // "Synchronous Telnet": the sockets are served, and the commands run, on
    // this (the user-interface) thread; a thread without an event loop
    // cannot, and telnet then has its own thread.
    options.onCallingThread = m_settings.synchronousTelnet && CTelnetServer::CanServeOnCallingThread();
    if (m_settings.synchronousTelnet && !options.onCallingThread)
        CLogger::Instance().Log(3, "VLStatus", "Synchronous Telnet: this thread has no event loop, telnet runs on its own thread");
    std::string error;
    if (!m_telnet->Start(options, &error)) {
        m_telnet.reset();
        std::lock_guard<std::mutex> guard(m_textLock);
        m_diagnostic = error;
        return false;
    }
    return true;
}

bool CVLPortManager::Apply(const RemoteSettings& settings)
{
    const RemoteSettings previous = m_settings;
    m_settings = settings;
    m_processor.SetRecallKeys(settings.recallKeys, settings.recallKeysPort);
    if (RemoteSettings::ValidMachineCode(settings.machineCode))
        m_processor.SetMachineCode(settings.machineCode);
    m_processor.SetRequestExternalData(settings.transmitXOnRead);
    m_processor.SetEmbeddedCommands(settings.embeddedCommands);
    m_processor.SetUnicodeIO(settings.unicode);
    m_processor.SetPlayDoneLimit(settings.playDoneLimitMs);
    if (settings.serialPort == 0 && !settings.telnet) {
        StopAll();
        m_processor.SetEnabled(false);
        m_processor.LogSettings(true);
        return true;
    }
    const bool unchanged = previous.serialPort == settings.serialPort && previous.recallKeys == settings.recallKeys &&
                           previous.recallKeysPort == settings.recallKeysPort && previous.telnet == settings.telnet &&
                           previous.synchronousTelnet == settings.synchronousTelnet &&
                           previous.listenAddress == settings.listenAddress &&
                           previous.allowedHosts == settings.allowedHosts &&
                           previous.allowedUsers == settings.allowedUsers && previous.telnetPort == settings.telnetPort &&
                           previous.telnetIdleLimitS == settings.telnetIdleLimitS &&
                           previous.portSettings[0] == settings.portSettings[0] &&
                           previous.portSettings[1] == settings.portSettings[1] &&
                           previous.portDevices[0] == settings.portDevices[0] &&
                           previous.portDevices[1] == settings.portDevices[1];
    if (unchanged && m_processor.Enabled()) {
        m_processor.LogSettings(true);
        return true;
    }
    const bool started = StartPorts(settings.serialPort, settings.telnet);
    const bool serialAsked = settings.serialPort >= 1 && settings.serialPort <= 3;
    if (!started && serialAsked)
        CLogger::Instance().Log(7, "VLStatus", "Cannot initialize port! %s", Label().c_str());
    m_processor.LogSettings(true);
    return started || !serialAsked;
}

void CVLPortManager::StopPorts()
{
    bool stopped = false;
    for (std::unique_ptr<CVLThread>& port : m_ports) {
        if (port) {
            port->Stop();
            port.reset();
            stopped = true;
        }
    }
    if (stopped)
        std::this_thread::sleep_for(kRestartPause);
}

bool CVLPortManager::CloseTelnet()
{
    if (!m_telnet)
        return false;
    m_telnet->Stop();
    m_telnet.reset();
    return true;
}

void CVLPortManager::StopTelnet()
{
    if (CloseTelnet())
        AnnounceSocketClosed();
}

void CVLPortManager::StopAll()
{
    StopPorts();
    StopTelnet();
}

bool CVLPortManager::SendOn(const std::string& target, const std::string& bytes)
{
    const std::string lower = Lower(target);
    if (lower == "telnet")
        return m_telnet && m_telnet->Send(bytes.data(), bytes.size());
    if (lower.size() == 4 && lower.compare(0, 3, "com") == 0) {
        CVLThread* port = Port(lower[3] - '0');
        return port && port->Send(bytes.data(), bytes.size());
    }
    if (m_telnet && m_telnet->HasSession())
        return m_telnet->Send(bytes.data(), bytes.size());
    CVLThread* port = Port(1);
    return port && port->Send(bytes.data(), bytes.size());
}

TransmitPortChoice ChooseTransmitPort(const std::string& name)
{
    const std::string lower = Lower(name);
    TransmitPortChoice choice;
    if (lower == "telnet") {
        choice.kind = TransmitPortChoice::kTelnet;
    } else if (lower.compare(0, 3, "com") == 0) {
        choice.kind = TransmitPortChoice::kSerial;
        choice.serialPort = lower.size() == 4 ? lower[3] - '0' : 1;
    }
    return choice;
}

bool CVLPortManager::TransmitOnRemotePort(const std::string& portName, const std::string& text)
{
    const TransmitPortChoice choice = ChooseTransmitPort(portName);
    if (choice.kind == TransmitPortChoice::kTelnet && m_telnet)
        return m_telnet->Send(text.data(), text.size());
    if (choice.kind == TransmitPortChoice::kSerial) {
        if (CVLThread* port = Port(choice.serialPort))
            return port->Send(text.data(), text.size());
    }
    if (m_telnet && m_telnet->HasSession())
        return m_telnet->Send(text.data(), text.size());
    CVLThread* port = Port(1);
    return port && port->Send(text.data(), text.size());
}

bool CVLPortManager::TransmitTo(const std::string& target, const std::string& text)
{
    return SendOn(target, text + "\r\n");
}

bool CVLPortManager::SendTextOn(int32_t port, const std::string& text)
{
    const std::string target = port == 0 ? std::string("telnet") : "com" + std::to_string(port);
    return SendOn(target, orvia::vexlan::WireText(text, m_processor.UnicodeIO()));
}

bool CVLPortManager::SendExternalRequest()
{
    const int32_t port = m_processor.LastCommandPort();
    return m_processor.SendXCommand([this, port](const std::string& text) { return SendTextOn(port, text); });
}

bool CVLPortManager::SendReplyOn(int32_t port, const std::string& line)
{
    std::string text = line;
    orvia::vexlan::AppendChecksum(text);
    const std::string target = port == 0 ? std::string("telnet") : "com" + std::to_string(port);
    return SendOn(target, orvia::vexlan::WireText(text + "\r\n", m_processor.UnicodeIO()));
}

void CVLPortManager::SendCommand(const std::string& command)
{
    std::string line = command;
    orvia::vexlan::AppendChecksum(line);
    SendOn(std::string(), orvia::vexlan::WireText(line + "\r\n", m_processor.UnicodeIO()));
}

bool CVLPortManager::SendUpdateEvent(const std::string& name1, const std::string& name2, int32_t number)
{
    if (!m_processor.ProEvents())
        return false;
    std::string line = "*U\\@" + name1 + "\\" + name2 + "\\E" + std::to_string(number) + "\\\\";
    orvia::vexlan::AppendChecksum(line);
    const bool sent = SendOn(std::string(), orvia::vexlan::WireText(line + "\r\n", m_processor.UnicodeIO()));
    if (sent) {
        CLogger::Instance().Log(3, "VLStatus", "%s", line.c_str());
    }
    return sent;
}

bool CVLPortManager::SendProEvent(int32_t number, const std::string& name)
{
    if (!m_processor.ProEvents())
        return false;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    std::string line = "V\\" + std::string(digits) + "\\T\\" + name + "\\\\";
    orvia::vexlan::AppendChecksum(line);
    return SendOn(std::string(), orvia::vexlan::WireText(line + "\r\n", m_processor.UnicodeIO()));
}
