#include "remote/RemoteSettings.h"

#include "platform/registry/RegistryStore.h"

namespace {

const QString kKeyName = QString::fromLatin1(RemoteSettings::kKey);

int32_t Number(const CRegistryStore& store, const char* name, int32_t defaultValue)
{
    return static_cast<int32_t>(store.GetDword(kKeyName, QString::fromLatin1(name), static_cast<uint32_t>(defaultValue)));
}

bool YesNo(const CRegistryStore& store, const char* name, bool defaultValue)
{
    return Number(store, name, defaultValue ? 1 : 0) == 1;
}

std::string Text(const CRegistryStore& store, const char* name, const std::string& defaultValue)
{
    return store.GetString(kKeyName, QString::fromLatin1(name), QString::fromStdString(defaultValue)).toStdString();
}

bool Put(CRegistryStore& store, const char* name, int32_t value)
{
    return store.SetDword(kKeyName, QString::fromLatin1(name), static_cast<uint32_t>(value));
}

} // namespace

RemoteSettings RemoteSettings::Read(CRegistryStore& store)
{
    store.CreateKey(kKeyName);
    RemoteSettings settings;
    settings.serialPort = Number(store, "SerialPort", settings.serialPort);
    const int32_t machineCode = Number(store, "MachineCode", -1);
    settings.machineCode = ValidMachineCode(machineCode) ? machineCode : -1;
    settings.recallKeys = Number(store, "RecallKeys", settings.recallKeys);
    settings.recallKeysPort = Number(store, "RecallKeysComPort", settings.recallKeysPort);
    settings.telnet = YesNo(store, "EnableTelnet", settings.telnet);
    settings.unicode = YesNo(store, "Unicode I/O", settings.unicode);
    settings.transmitXOnRead = YesNo(store, "Transmit X On Read", settings.transmitXOnRead);
    settings.embeddedCommands = YesNo(store, "Support Embedded Commands", settings.embeddedCommands);
    settings.synchronousTelnet = YesNo(store, "Synchronous Telnet", settings.synchronousTelnet);
    settings.proEvents = YesNo(store, "Xmit Pro Events", settings.proEvents);
    settings.diagnosticResponse = YesNo(store, "VCmd Diagnostic Response", settings.diagnosticResponse);
    settings.listenAddress = Text(store, "Telnet Listen Address", settings.listenAddress);
    settings.allowedHosts = Text(store, "Telnet Allowed Hosts", settings.allowedHosts);
    settings.allowedUsers = Text(store, "Telnet Allowed Users", settings.allowedUsers);
    settings.messageRoots = Text(store, "Message Roots", settings.messageRoots);
    settings.telnetPort = Number(store, "Telnet Port", settings.telnetPort);
    settings.telnetIdleLimitS = static_cast<uint32_t>(
        Number(store, "Telnet Idle Limit", static_cast<int32_t>(settings.telnetIdleLimitS)));
    settings.playDoneLimitMs = static_cast<uint32_t>(Number(store, "Play Done Wait Limit", 30000));
    for (int i = 0; i < 2; ++i) {
        const std::string port = "COM" + std::to_string(i + 1);
        settings.portSettings[i] = Text(store, (port + ":").c_str(), settings.portSettings[i]);
        settings.portDevices[i] = Text(store, (port + " Device").c_str(), settings.portDevices[i]);
    }
    return settings;
}

bool RemoteSettings::Write(CRegistryStore& store) const
{
    if (!ValidMachineCode(machineCode) || !Put(store, "SerialPort", serialPort))
        return false;
    Put(store, "RecallKeysComPort", recallKeysPort);
    Put(store, "RecallKeys", recallKeys);
    Put(store, "MachineCode", machineCode);
    Put(store, "EnableTelnet", telnet ? 1 : 0);
    Put(store, "Unicode I/O", unicode ? 1 : 0);
    Put(store, "Transmit X On Read", transmitXOnRead ? 1 : 0);
    Put(store, "Support Embedded Commands", embeddedCommands ? 1 : 0);
    return true;
}
