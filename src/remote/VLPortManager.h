#pragma once

// CVLPortManager: the remote interface's connections: up to two serial port
// threads and the telnet server. It starts and stops them from the settings
// and sends text that does not answer a command (texts from automation, the
// text windows' update events) on a chosen connection. Replies to commands
// go back on the connection each command came on, not through here.
//
// Start, Apply and Stop are called from one thread (the application's).

#include "remote/RemoteSettings.h"
#include "text/ports/RemoteControlLink.h"

#include <memory>
#include <mutex>
#include <string>

class CVLCmdProcess;
class CVLThread;
class CTelnetServer;

// The connection a text from automation goes out on, chosen by the setting
// "VLTransmit Port" (letter case aside): "telnet" the telnet server; a name
// that starts with "com" the serial port of its fourth character when it is
// exactly four characters long, else serial port 1; anything else no
// choice (the default connection).
struct TransmitPortChoice
{
    enum Kind { kDefault, kTelnet, kSerial };
    Kind kind = kDefault;
    int32_t serialPort = 0;
};
TransmitPortChoice ChooseTransmitPort(const std::string& name);

class CVLPortManager : public orvia::IRemoteControlLink
{
public:
    explicit CVLPortManager(CVLCmdProcess& processor);
    ~CVLPortManager() override;
    CVLPortManager(const CVLPortManager&) = delete;
    CVLPortManager& operator=(const CVLPortManager&) = delete;

    // The start of the interface: the settings go to the processor, then the
    // connections they ask for are opened. True when one is open.
    bool Start(const RemoteSettings& settings);
    // (Re)starts the connections: `serialPort` as "SerialPort", `telnet` as
    // "EnableTelnet". True when one is open.
    bool StartPorts(int32_t serialPort, bool telnet);
    // Applies changed settings: connections restart only when their settings
    // changed. True unless a requested serial port failed to open.
    bool Apply(const RemoteSettings& settings);
    void StopPorts();
    // Closes the telnet server; when one was open, the main frame hears that
    // the socket closed (IRemoteMainFrame::AnnounceSocketClosed), so that an
    // automation wait ends. A restart that opens it again announces nothing.
    void StopTelnet();
    void StopAll();

    // Sends `text` (with CR LF added) on "telnet" or "com<n>"; other targets
    // use the telnet session, else port 1.
    bool TransmitTo(const std::string& target, const std::string& text);
    // A text from automation, unchanged, on the connection `portName`
    // chooses (ChooseTransmitPort); when that connection is not open, on
    // the telnet session when there is one, else on serial port 1. True
    // when a connection took it.
    bool TransmitOnRemotePort(const std::string& portName, const std::string& text);
    // A reply sent after its command has ended: `line` with its checksum and
    // CR LF on connection `port` (0 the telnet session, n serial port n).
    bool SendReplyOn(int32_t port, const std::string& line);
    // A finished text (checksum and CR LF included) on connection `port`.
    bool SendTextOn(int32_t port, const std::string& text);
    // The processor's X command (the request for external data) on the
    // connection of the last command; true when it went out.
    bool SendExternalRequest();
    // IRemoteControlLink: a command text with its checksum and CR LF.
    void SendCommand(const std::string& command) override;
    // The unsolicited event lines, sent only while "Xmit Pro Events" is set:
    // "*U\@<name1>\<name2>\E<number>\\" (a text was replaced) and
    // "V\<number, two digits>\T\<name>\\" (a transition fired). True when sent.
    bool SendUpdateEvent(const std::string& name1, const std::string& name2, int32_t number);
    bool SendProEvent(int32_t number, const std::string& name);

    // "VL-1", "VL-2", "VL-D", "VL-T", or the last port error text.
    std::string Label() const;
    std::string Diagnostic() const;
    CVLThread* Port(int32_t number) const;
    CTelnetServer* Telnet() const { return m_telnet.get(); }
    const RemoteSettings& Settings() const { return m_settings; }

private:
    bool OpenPort(int32_t number, bool recallKeys, std::unique_ptr<CVLThread>& thread);
    bool StartTelnet();
    // Closes the telnet server without a word; true when one was open.
    bool CloseTelnet();
    bool SendOn(const std::string& target, const std::string& bytes);
    void SetLabel(const std::string& label);

    CVLCmdProcess& m_processor;
    RemoteSettings m_settings;
    std::unique_ptr<CVLThread> m_ports[2];
    std::unique_ptr<CTelnetServer> m_telnet;
    // Guards the label and the diagnostic text.
    mutable std::mutex m_textLock;
    std::string m_label;
    std::string m_diagnostic;
};
