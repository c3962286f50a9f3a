#pragma once

// RemoteSettings: the remote interface's settings, kept in the settings
// store's key "VLemulation" (all numbers are 32-bit values):
//
//   "SerialPort"                 -1   0 none, 1 first port, 2 second, 3 both, 4 telnet only
//   "MachineCode"                -1   machine ID lower-case commands carry (-1 any; -1 to 99)
//   "RecallKeys"                 0    a serial port drives the recall keypad
//   "RecallKeysComPort"          1    0 first port, 1 second: the keypad's port
//   "EnableTelnet"               0    1 also starts the telnet server
//   "Unicode I/O"                0
//   "Transmit X On Read"         0
//   "Support Embedded Commands"  1
//   "Synchronous Telnet"         1
//   "Xmit Pro Events"            0
//   "VCmd Diagnostic Response"   0
//
// and, for this machine:
//
//   "Telnet Listen Address"      "127.0.0.1"  the address telnet listens on
//   "Telnet Allowed Hosts"       ""           peers besides loopback that may connect
//   "Telnet Allowed Users"       ""           users (names or uids) besides Orvia's own
//                                             whose programs on this machine may connect
//   "Telnet Port"                23
//   "Telnet Idle Limit"          600          s a silent session is kept (0: for ever)
//   "Play Done Wait Limit"       30000        ms a command waits for a frame buffer's play
//   "Message Roots"              ""           folders besides "MESSAGES" (semicolons
//                                             between them) the M command may choose
//   "COM1:", "COM2:"             "9600,n,8,1" the ports' line settings
//   "COM1 Device", "COM2 Device" "/dev/ttyS0", "/dev/ttyS1"
//
// Yes/no values count as set only when they equal 1.

#include <cstdint>
#include <string>

class CRegistryStore;

struct RemoteSettings
{
    static constexpr const char* kKey = "VLemulation";
    static constexpr int32_t kTelnetOnly = 4;

    int32_t serialPort = -1;
    int32_t machineCode = -1;
    int32_t recallKeys = 0;
    int32_t recallKeysPort = 1;
    bool telnet = false;
    bool unicode = false;
    bool transmitXOnRead = false;
    bool embeddedCommands = true;
    bool synchronousTelnet = true;
    bool proEvents = false;
    bool diagnosticResponse = false;

    std::string listenAddress = "127.0.0.1";
    std::string allowedHosts;
    std::string allowedUsers;
    std::string messageRoots;
    int32_t telnetPort = 23;
    uint32_t telnetIdleLimitS = 600;
    uint32_t playDoneLimitMs = 30000;
    std::string portSettings[2] = {"9600,n,8,1", "9600,n,8,1"};
    std::string portDevices[2] = {"/dev/ttyS0", "/dev/ttyS1"};

    // Whether a machine code may be used (-1 to 99).
    static bool ValidMachineCode(int32_t code) { return code >= -1 && code <= 99; }

    // Reads the settings (creating the key when missing); values that are
    // missing keep their defaults, a machine code out of range reads as -1.
    static RemoteSettings Read(CRegistryStore& store);
    // Writes the values the configuration dialog edits; false when
    // "SerialPort" cannot be written or the machine code is out of range.
    bool Write(CRegistryStore& store) const;
};
