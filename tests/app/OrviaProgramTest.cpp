// Runs the orvia program itself: headless start-up in order, the start-up log
// lines, the registration switches, the single-instance rule, a file argument
// of any characters, and a clean stop on SIGTERM that records the clean exit.

#include "GroupMessage.h"
#include "AutomationBusClient.h"
#include "app/SoftwareRendererThreads.h"
#include "core/crash/CrashTriggers.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/ipc/NamedEvent.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "remote/VLChecksum.h"
#include "support/LogTail.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kProgram = orvia::test::buildDir() + "/bin/orvia";

// A child running orvia with its standard output on a pipe.
struct Child
{
    pid_t pid = -1;
    int out = -1;
};

// `environment` holds NAME=value settings the child runs with; with
// `errorsToo` its standard error goes to the same pipe.
Child Start(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
            bool errorsToo = false)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        if (errorsToo)
            dup2(fds[1], STDERR_FILENO);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kProgram.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads the child's output until `text` appears, the pipe closes or 60 s pass.
std::string ReadUntil(int fd, const std::string& text)
{
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    return output;
}

std::string LogsFolder()
{
    return std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs";
}

// Writes the settings file the program reads: logging on, plus `extra`
// lines of the product key's "Preference" section and any further sections.
// Each case starts here, so the logs of the cases before it are cleared: the
// cases of this suite share one process and its folders.
void WriteSettings(const std::string& preference = {}, const std::string& sections = {})
{
    std::filesystem::remove_all(LogsFolder());
    std::ofstream reg(std::getenv("ORVIA_REGISTRY"), std::ios::trunc);
    reg << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
        << "\"ENABLE LOGGING\"=dword:00000001\r\n"
        << preference << "\r\n"
        << sections;
}

std::string Settings()
{
    return orvia::test::readFile(std::getenv("ORVIA_REGISTRY"));
}

// Every log file of the program so far.
std::string Logs()
{
    const std::string logs = LogsFolder();
    std::string all;
    if (!std::filesystem::exists(logs))
        return all;
    for (const auto& entry : std::filesystem::directory_iterator(logs))
        all += orvia::test::readFile(entry.path().string());
    return all;
}

const char* const kReady = "waits for SIGINT or SIGTERM";

int WaitExit(pid_t pid)
{
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(OrviaProgram, VersionPrintsAndExits)
{
    Child child = Start({"--version"});
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, "\n");
    EXPECT_NE(out.find("Orvia "), std::string::npos) << out;
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
}

TEST(OrviaProgram, HeadlessStartsInOrderAndRecordsTheCleanExitOnSigterm)
{
    WriteSettings();
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, kReady);
    ASSERT_NE(out.find(kReady), std::string::npos) << out;
    EXPECT_NE(out.find("OpenGL renderer: "), std::string::npos) << out;
    // The splash texts, in the order of the start-up steps.
    size_t at = 0;
    for (const char* text : {"Searching for Plugins...", "Reading hardware settings from registry...",
                             "Searching for Clip Devices...", "Initializing User Interface...", "Initializing Vexlan...",
                             "Checking for off-screen windows..."}) {
        const size_t found = out.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after offset " << at << " in\n" << out;
        at = found;
    }
    EXPECT_EQ(Settings().find("OrviaStatus"), std::string::npos) << "no exit recorded while it runs";

    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);

    const std::string logs = Logs();
    EXPECT_NE(logs.find("Logger Initialized - Orvia "), std::string::npos) << logs;
    EXPECT_NE(logs.find("OS version "), std::string::npos) << logs;
    EXPECT_NE(logs.find("Command line = --HEADLESS"), std::string::npos);
    EXPECT_NE(logs.find("Splash: Initializing Vexlan..."), std::string::npos);
    EXPECT_NE(logs.find("LockSTL enabled"), std::string::npos) << "scene locking is on by default";
    EXPECT_LT(logs.find("Hardware initialization completed"), logs.find("Splash: Initializing Vexlan..."))
        << "the board search runs before the remote interface starts";
    const std::string settings = Settings();
    EXPECT_NE(settings.find("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\OrviaStatus]\r\n\"Exit\"=dword:00000001"),
              std::string::npos)
        << settings;
}

TEST(OrviaProgram, LockStlZeroSwitchesSceneLockingOff)
{
    WriteSettings({}, "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings]\r\n\"LockSTL\"=dword:00000000\r\n");
    Child child = Start({"--headless"});
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_NE(Logs().find("LockSTL disabled"), std::string::npos);
}

// The software renderer's drawing threads (named "llvmpipe-<n>") of a
// running program: how many different ones it has.
size_t SoftwareRendererThreads(pid_t pid)
{
    std::set<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::string name = orvia::test::readFile((task.path() / "comm").string());
        name.erase(std::remove(name.begin(), name.end(), '\n'), name.end());
        if (name.rfind("llvmpipe-", 0) == 0)
            names.insert(name);
    }
    return names.size();
}

// The program chooses the software renderer's drawing threads before
// OpenGL starts: the setting's number, its default without one (none: each
// frame is drawn by the thread that draws it), and the user's own
// LP_NUM_THREADS over both.
TEST(OrviaProgram, TheSoftwareRendererDrawsWithTheThreadsTheSettingChooses)
{
    struct Case
    {
        const char* setting;
        const char* environment;
        size_t threads;
    };
    const Case cases[] = {
        {"", "LP_NUM_THREADS=", orvia::kDefaultSoftwareRendererThreads},
        {"\"SOFTWARE RENDERER THREADS\"=dword:00000003\r\n", "LP_NUM_THREADS=", 3},
        {"\"SOFTWARE RENDERER THREADS\"=dword:00000003\r\n", "LP_NUM_THREADS=1", 1},
        {"\"SOFTWARE RENDERER THREADS\"=dword:00000000\r\n", "LP_NUM_THREADS=", 0},
        {"", "LP_NUM_THREADS=2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.environment);
        WriteSettings(c.setting);
        Child child = Start({"--headless"}, {c.environment});
        ASSERT_GT(child.pid, 0);
        const std::string out = ReadUntil(child.out, kReady);
        ASSERT_NE(out.find(kReady), std::string::npos) << out;
        const bool software = out.find("OpenGL renderer: llvmpipe") != std::string::npos;
        const size_t threads = SoftwareRendererThreads(child.pid);
        kill(child.pid, SIGTERM);
        EXPECT_EQ(WaitExit(child.pid), 0);
        close(child.out);
        if (!software) {
            std::printf("not the software renderer: %s\n", out.c_str());
            continue; // a graphics card's driver has no drawing threads to count
        }
        EXPECT_EQ(threads, c.threads);
        EXPECT_NE(Logs().find("Software renderer drawing threads: " + std::to_string(c.threads)), std::string::npos);
    }
}

// The virtual output's shared frames are made at start-up, not by the
// first read: a downstream reader finds FB1's frames (of the output's size,
// nothing published yet) before anything was read.
TEST(OrviaProgram, TheVirtualOutputsSharedFramesAreThereBeforeTheFirstRead)
{
    WriteSettings();
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, kReady);
    ASSERT_NE(out.find(kReady), std::string::npos) << out;
    orvia::CSharedFrameReader reader;
    const bool opened = reader.Open(1);
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    const auto first = opened ? reader.ReadNext(&pixels, &frame) : orvia::CSharedFrameReader::Result::Broken;
    const int32_t width = reader.GetWidth();
    reader.Close();
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    ASSERT_TRUE(opened) << reader.LastError().toStdString();
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(first, orvia::CSharedFrameReader::Result::Nothing);
}

TEST(OrviaProgram, AFileArgumentKeepsItsCharacters)
{
    WriteSettings();
    const std::string file = orvia::test::testRoot() + "/Grüße 日本.orv";
    Child child = Start({"--headless", file});
    const std::string out = ReadUntil(child.out, kReady);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    const std::string line = "Could not open file \"" + file + "\" from command line";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_NE(Logs().find(line), std::string::npos);
}

TEST(OrviaProgram, AFileArgumentThatCannotBeOpenedNeverHoldsStartUp)
{
    // A missing file, a folder, a file that cannot be read and a FIFO with
    // no writer (a plain open or read of it would wait for ever): each is
    // reported and start-up goes on.
    orvia::test::TempDir dir;
    const std::string missing = dir.file("00000404.orv");
    const std::string folder = dir.file("00000405.orv");
    std::filesystem::create_directory(folder);
    const std::string unreadable = dir.file("00000406.orv");
    std::ofstream(unreadable) << "not a message";
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    const std::string fifo = dir.file("00000407.orv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {missing, folder, unreadable, fifo}) {
        WriteSettings();
        Child child = Start({"--headless", file});
        const std::string out = ReadUntil(child.out, kReady);
        EXPECT_NE(out.find(kReady), std::string::npos) << file << ": start-up ended\n" << out;
        kill(child.pid, SIGTERM);
        EXPECT_EQ(WaitExit(child.pid), 0) << file;
        close(child.out);
        EXPECT_NE(out.find("Could not open file \"" + file + "\" from command line"), std::string::npos) << out;
    }
    std::filesystem::permissions(unreadable, std::filesystem::perms::owner_all);
}

// Start-up tells the desktop of Orvia's files: the MIME package (and the
// database built from it) and the desktop entry, which opens a file with
// "orvia <file>" (a running Orvia takes the file over from that program).
TEST(OrviaProgram, StartUpRegistersTheFileTypesForTheDesktop)
{
    const std::string data = orvia::test::testRoot() + "/data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::filesystem::remove_all(data);
    WriteSettings();
    Child child = Start({"--headless"});
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);

    const std::string entry = orvia::test::readFile(data + "/applications/orvia.desktop");
    EXPECT_NE(entry.find("Exec=\"" + orvia::test::buildDir() + "/bin/orvia\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-orvia-message;application/x-orvia-playlist;"
                         "application/x-orvia-macro;\n"), std::string::npos) << entry;
    const std::string globs = orvia::test::readFile(data + "/mime/globs2");
    for (const char* glob : {"application/x-orvia-message:*.orv", "application/x-orvia-message:*.orm",
                             "application/x-orvia-playlist:*.ply", "application/x-orvia-macro:*.omx"})
        EXPECT_NE(globs.find(glob), std::string::npos) << glob << " in\n" << globs;
    EXPECT_NE(Logs().find("Registering Orvia File Types"), std::string::npos);
}

TEST(OrviaProgram, RegistrationSwitchesWriteAndRemoveTheUsersBusService)
{
    const std::string data = orvia::test::testRoot() + "/data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string service = data + "/dbus-1/services/Orvia.OrviaServer.service";
    WriteSettings();

    Child reg = Start({"-REGISTER", "-SILENT", "--headless"});
    EXPECT_EQ(WaitExit(reg.pid), 0);
    close(reg.out);
    ASSERT_TRUE(std::filesystem::exists(service));
    const std::string text = orvia::test::readFile(service);
    EXPECT_NE(text.find("Name=Orvia.OrviaServer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("/orvia\" -FORCESERVER\n"), std::string::npos) << text;

    // "-UNREGISTER" holds "REGISTER" but is not "-REGISTER".
    Child unreg = Start({"-unregister", "--headless"});
    const std::string out = ReadUntil(unreg.out, "PlugIn");
    EXPECT_EQ(WaitExit(unreg.pid), 0);
    close(unreg.out);
    EXPECT_NE(out.find("Successfully Unregistered Orvia PlugIn"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(service));
    EXPECT_NE(Logs().find("MessageBox"), std::string::npos) << "without -SILENT the message is a prompt";
}

TEST(OrviaProgram, ASecondInstanceIsRefusedUnlessSettingsAllowIt)
{
    WriteSettings();
    Child first = Start({"--headless"});
    ASSERT_NE(ReadUntil(first.out, kReady).find(kReady), std::string::npos);

    Child second = Start({"--headless"});
    const std::string refused = ReadUntil(second.out, "already running");
    EXPECT_EQ(WaitExit(second.pid), 1) << "the unattended answer is Abort";
    close(second.out);
    EXPECT_NE(refused.find("Orvia is already running!"), std::string::npos) << refused;
    EXPECT_NE(Logs().find("Orvia is already running!"), std::string::npos);

    WriteSettings("\"IGNORE OTHER ORVIAS\"=dword:00000001\r\n");
    Child allowed = Start({"--headless"});
    EXPECT_NE(ReadUntil(allowed.out, kReady).find(kReady), std::string::npos);
    kill(allowed.pid, SIGTERM);
    EXPECT_EQ(WaitExit(allowed.pid), 0);
    close(allowed.out);

    kill(first.pid, SIGTERM);
    EXPECT_EQ(WaitExit(first.pid), 0);
    close(first.out);
}

TEST(OrviaProgram, AutomatedRunsWithoutSplashAndLooksForItsLauncher)
{
    WriteSettings();
    Child child = Start({"-FORCESERVER", "--headless"});
    const std::string out = ReadUntil(child.out, kReady);
    ASSERT_NE(out.find(kReady), std::string::npos) << out;
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_EQ(out.find("Initializing Vexlan..."), std::string::npos) << "no splash when automated";
    const std::string logs = Logs();
    EXPECT_EQ(logs.find("Splash: "), std::string::npos);
    EXPECT_NE(logs.find("Orvia Startup Event not found"), std::string::npos) << "no launcher made the event";
}

// A launcher that made "OrviaStartupEvent" learns that the hidden program is
// up: the event is set at the end of start-up.
TEST(OrviaProgram, AnAutomatedStartSetsItsLaunchersEvent)
{
    WriteSettings();
    orvia::NamedEvent launcher;
    ASSERT_TRUE(launcher.Create("OrviaStartupEvent", true, false));
    Child child = Start({"-FORCESERVER", "--headless"});
    const std::string out = ReadUntil(child.out, kReady);
    ASSERT_NE(out.find(kReady), std::string::npos) << out;
    EXPECT_EQ(launcher.Wait(5000), orvia::IpcStatus::Ok);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_NE(Logs().find("Setting Orvia Startup Event"), std::string::npos);
}

// In the editing-system mode a crash tells the waiting editing system: its
// "AdvancedModeEvent" is set by the crash clean-up before the process ends.
TEST(OrviaProgram, ACrashInTheEditingSystemModeSetsTheEditingSystemsEvent)
{
    // A SIGSEGV sent by software is reported and ends the process.
    WriteSettings({}, "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference\\Crash Dump]\r\n"
                      "\"TRIGGERS\"=dword:04000400\r\n\r\n");
    orvia::NamedEvent editingSystem;
    ASSERT_TRUE(editingSystem.Create("AdvancedModeEvent", true, false));
    Child child = Start({"-VARORIZIR", "--headless"});
    const std::string out = ReadUntil(child.out, kReady);
    ASSERT_NE(out.find(kReady), std::string::npos) << out;
    EXPECT_EQ(editingSystem.Wait(0), orvia::IpcStatus::TimedOut) << "not set while Orvia runs";
    kill(child.pid, SIGSEGV);
    EXPECT_EQ(WaitExit(child.pid), orvia::kCrashExitCode);
    close(child.out);
    EXPECT_EQ(editingSystem.Wait(5000), orvia::IpcStatus::Ok);
}

// Logging asked for where no log can be written: the program says why, in
// the log library's own words, and runs on without logging.
TEST(OrviaProgram, ALoggerThatCannotStartSaysWhy)
{
    const std::string registry = std::getenv("ORVIA_REGISTRY");
    {
        std::ofstream reg(registry, std::ios::trunc);
        reg << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n";
    }
    // A file where the log folder's parent should be.
    orvia::test::TempDir dir;
    const std::string blocker = dir.file("not-a-folder");
    std::ofstream(blocker) << "x";
    Child child = Start({"--headless"}, {"XDG_STATE_HOME=" + blocker}, true);
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, "waits for SIGINT or SIGTERM");
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    const size_t at = out.find("Cannot enable logger!\n\n");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NE(out.find("cannot create log folder", at), std::string::npos) << out;
}

// A free loopback port for a server the test starts (bound, read, released).
uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Telnet settings on a free loopback port; the port.
uint16_t TelnetSection(std::string* section)
{
    const uint16_t port = FreeLoopbackPort();
    char text[400];
    std::snprintf(text, sizeof text,
                  "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\VLemulation]\r\n"
                  "\"SerialPort\"=dword:00000004\r\n\"Telnet Port\"=dword:%08x\r\n",
                  static_cast<unsigned>(port));
    *section = text;
    return port;
}

int ConnectLoopback(uint16_t port)
{
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        return -1;
    }
    return client;
}

// Sends one command and answers what came back up to `end`.
std::string Command(int client, const std::string& command, const std::string& end = "\r\n")
{
    send(client, command.data(), command.size(), MSG_NOSIGNAL);
    return ReadUntil(client, end);
}

// The remote interface of the running program: telnet on a loopback port
// from its settings; the commands reach the main frame: a status, a read of
// a message that does not exist (0x40B3), a take of the empty canvas.
TEST(OrviaProgram, TelnetCommandsReachTheApplication)
{
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings({}, section);
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    const std::string commands = "V\\0\\\\\rY\\42\xF8\\\\\rY\\\xD5\xF9\\\\\r";
    send(client, commands.data(), commands.size(), MSG_NOSIGNAL);
    const std::string replies = ReadUntil(client, "000040b3\r\n*\r\n");
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_NE(replies.find("Welcome to the PelmarVorn Telnet server on "), std::string::npos) << replies;
    EXPECT_NE(replies.find("*\r\n*V\\00\\\\f4\r\n000040b3\r\n*\r\n"), std::string::npos) << replies;
    EXPECT_NE(Logs().find("00000042.orv does not exist"), std::string::npos);
}

// A Frame Notify of a message read over telnet: when the play on the
// virtual output reaches the event's frame, the telnet client reads the
// frame notification with the message file, the events node and the id,
// with its checksum ("Xmit Pro Events" on).
TEST(OrviaProgram, AFrameNotifyOfAMessageReadOverTelnetReachesTheClient)
{
    orvia::test::TempDir messages;
    const std::string file = messages.file("00000005.orv");
    ASSERT_TRUE(orvia::test::WriteFrameNotifyMessage(file, 30, 2, 7));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", section + "\"Xmit Pro Events\"=dword:00000001\r\n");
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    std::string notice = "*U\\@" + file + "\\Events\\E7\\\\";
    orvia::vexlan::AppendChecksum(notice);
    notice += "\r\n";
    std::string replies = Command(client, "Y\\5\xF8\\\\\r", notice);
    // The read's acknowledgement and the notice come from two threads: the
    // play may reach the event's frame before the read is answered.
    if (replies.find("*\r\n") == std::string::npos)
        replies += ReadUntil(client, "*\r\n");
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_NE(replies.find("*\r\n"), std::string::npos) << replies;
    EXPECT_NE(replies.find(notice), std::string::npos) << replies;
    EXPECT_NE(Logs().find("FB1 Read: " + file), std::string::npos);
}

// The first frame FB1 publishes from now on, as a still; none within 20 s.
std::optional<orvia::Image> NextPublishedFrame(orvia::CSharedFrameReader& reader, int32_t* number,
                                               const std::string& prefix)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reader.IsOpen() && !reader.Open(1) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<uint8_t> pixels;
    while (std::chrono::steady_clock::now() < deadline) {
        if (reader.IsOpen() && reader.ReadNext(&pixels, number) == orvia::CSharedFrameReader::Result::Frame) {
            orvia::CStillWriter still(prefix);
            const orvia::OutputFrame frame{pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride(),
                                           reader.GetPixelFormat(), *number};
            if (!still.WriteFrame(frame))
                return std::nullopt;
            return orvia::ReadPng(still.PathOf(*number));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// The covered pixels (alpha above 0) of a still in its lower third and above it.
struct Coverage
{
    int lowerThird = 0;
    int above = 0;
};

Coverage CoverageOf(const orvia::Image& image)
{
    Coverage coverage;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.PixelRGBA(x, y) & 0xFFu) != 0)
                ++(y >= image.height * 2 / 3 ? coverage.lowerThird : coverage.above);
        }
    }
    return coverage;
}

// The pixels within a few steps of an opaque colour (0xRRGGBB).
int PixelsOfColour(const orvia::Image& image, uint32_t rgb)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t pixel = image.PixelRGBA(x, y);
            bool near = (pixel & 0xFFu) == 0xFFu;
            for (int shift = 8; shift <= 24 && near; shift += 8)
                near = std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((rgb >> (shift - 8)) & 0xFFu)) <= 8;
            count += near ? 1 : 0;
        }
    }
    return count;
}

// End to end over telnet: a sample message read into FB1 goes on air on the
// virtual output, whose published frames another program (this test) reads:
// the sample's text covers the lower third and nothing above it, and the
// frame matches a reference; the take answers, a failed read answers
// 0x40B3 (or, posted, is only logged) and what is on air keeps playing. The read key is answered once the
// message is on air; with "Transmit X On Read" the read-and-play command is
// posted to the main frame, which answers it itself on the connection it
// came on. The runs follow each other: FB1's shared frames are one per
// user and IPC namespace (each test program has its own).
TEST(OrviaProgram, TelnetReadsPutSampleMessagesOnTheVirtualOutput)
{
    orvia::test::TempDir messages;
    for (const auto& entry :
         std::filesystem::directory_iterator(orvia::test::testDataDir() + "/../../samples/messages"))
        std::filesystem::copy_file(entry.path(), messages.file(entry.path().filename().string()));
    // Message 42, as an automation system would name it: the first sample saved under that number.
    std::filesystem::copy_file(messages.file("00000001.orv"), messages.file("00000042.orv"));
    std::string posted = "*V\\3\\\\";
    orvia::vexlan::AppendChecksum(posted);
    struct Case
    {
        const char* what;
        const char* setting;
        std::string command;
        std::string replies;
        const char* message;
        const char* reference;
        const char* failedRead; // a posted read is acknowledged before it runs
        uint32_t picture = 0;   // a colour (0xRRGGBB) the frame must show, 0 for none
        bool moves = false;     // its picture changes (a crawl): the play goes on
    };
    const Case cases[] = {
        {"the read key", "", "Y\\42\xF8\\\\\r", "*\r\n", "00000042.orv", "app/telnet_sample1_fb1",
         "000040b3\r\n"},
        // Message 2's crawl moves: which of its frames is read first depends on timing.
        {"a posted read-and-play", "\"Transmit X On Read\"=dword:00000001\r\n",
         "V\\5\\3\\1\\1\\2\\1\\\\\\\\\r", "*\r\n" + posted + "\r\n", "00000002.orv", nullptr,
         "*\r\n", 0, true},
        // The picture's message names its file alone: it is found in the "IMAGES" folder.
        {"a picture beside text", "", "Y\\3\xF8\\\\\r", "*\r\n", "00000003.orv", "app/telnet_sample3_fb1",
         "000040b3\r\n", 0xF08020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string section;
        const uint16_t port = TelnetSection(&section);
        WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n\"IMAGES\"=\"" + orvia::test::testDataDir()
                          + "/../../samples/images\"\r\n",
                      section + c.setting);
        Child child = Start({"--headless"});
        ASSERT_GT(child.pid, 0);
        ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
        const int client = ConnectLoopback(port);
        ASSERT_GE(client, 0);
        ReadUntil(client, "\r\n\r\n");

        EXPECT_EQ(Command(client, c.command, c.replies), c.replies);
        orvia::CSharedFrameReader reader;
        orvia::test::TempDir stills;
        int32_t first = -1;
        const std::optional<orvia::Image> shown = NextPublishedFrame(reader, &first, stills.file("fb1_"));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, 1920);
        EXPECT_EQ(shown->height, 1080);
        // Both samples put their text in the lower third and nothing above it.
        const Coverage coverage = CoverageOf(*shown);
        EXPECT_GT(coverage.lowerThird, 5000);
        EXPECT_EQ(coverage.above, 0);
        if (c.reference) {
            orvia::test::ExpectImageMatchesReference(*shown, c.reference, 24);
        }
        if (c.picture != 0) {
            EXPECT_GT(PixelsOfColour(*shown, c.picture), 2000) << "the picture is not drawn";
        }

        EXPECT_EQ(Command(client, "Y\\\xD5\xF9\\\\\r"), "*\r\n");
        EXPECT_EQ(Command(client, "Y\\99\xF8\\\\\r"), c.failedRead);
        int32_t later = -1;
        if (c.moves) {
            EXPECT_TRUE(NextPublishedFrame(reader, &later, stills.file("later_")));
            EXPECT_GT(later, first) << "the message stays on air";
        } else {
            // A still message has finished its play with its one frame and
            // holds it: a reader that comes now still finds that frame.
            orvia::CSharedFrameReader latecomer;
            EXPECT_TRUE(NextPublishedFrame(latecomer, &later, stills.file("held_")));
            EXPECT_EQ(later, first) << "the message stays on air";
        }
        close(client);
        kill(child.pid, SIGTERM);
        EXPECT_EQ(WaitExit(child.pid), 0);
        close(child.out);
        const std::string logs = Logs();
        EXPECT_NE(logs.find("FB1 Read: " + messages.path() + "/" + c.message), std::string::npos);
        EXPECT_NE(logs.find("FB1 Transfer Completed"), std::string::npos);
    }
}

// A board record for board 1 of 1280 x 720 at 59.94: the start-up restores
// it, and the virtual output's shared frames are of that size before the
// first read (their index says so to a reader); a sample message read over
// telnet goes on air in frames of that size, its text laid out in them.
TEST(OrviaProgram, ABoardRecordSizesTheVirtualOutputsSharedFrames)
{
    orvia::test::TempDir messages;
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               messages.file("00000001.orv"));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n",
                  section + "\r\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Board Configs\\Board1]\r\n"
                            "\"VIDEOREZ X\"=dword:00000500\r\n\"VIDEOREZ Y\"=dword:000002d0\r\n\"FPS\"=\"59.94\"\r\n");
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    orvia::CSharedFrameReader before;
    EXPECT_TRUE(before.Open(1)) << before.LastError().toStdString();
    EXPECT_EQ(before.GetWidth(), 1280);
    EXPECT_EQ(before.GetHeight(), 720);
    EXPECT_EQ(before.GetStride(), 1280 * 4);
    before.Close();

    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    EXPECT_EQ(Command(client, "Y\\1\xF8\\\\\r"), "*\r\n");
    orvia::CSharedFrameReader reader;
    orvia::test::TempDir stills;
    int32_t first = -1;
    const std::optional<orvia::Image> shown = NextPublishedFrame(reader, &first, stills.file("fb1_"));
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 1280);
    EXPECT_EQ(shown->height, 720);
    const Coverage coverage = CoverageOf(*shown);
    EXPECT_GT(coverage.lowerThird, 2000);
    EXPECT_EQ(coverage.above, 0);
    EXPECT_NE(Logs().find("Restoring settings: Output for board #1 to (1280, 720)"), std::string::npos);
}

// Polls the program's logs until one holds `text`; false after `wait`.
bool WaitForLog(const std::string& text, std::chrono::seconds wait = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Each log file followed as it grows: a look reads only what was written
    // since the one before (a long load writes megabytes of log lines, and
    // reading them all again at every look was half the processor time of
    // the case that waits on them).
    std::map<std::string, std::unique_ptr<orvia::test::LogTail>> files;
    bool found = false;
    const auto holds = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(LogsFolder(), error)) {
            auto& file = files[entry.path().string()];
            if (!file)
                file = std::make_unique<orvia::test::LogTail>(entry.path().string());
            file->Poll([&](std::string_view line) { found = found || line.find(text) != std::string_view::npos; });
        }
        return found;
    };
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// SIGTERM while the user-interface thread reads a message that takes long to
// load (100,000 group nodes, the most "MESSAGE NODE LIMIT" allows by
// default): the load ends between two nodes and the program ends within two
// seconds with exit code 0, the clean exit recorded in its settings.
TEST(OrviaProgram, SigtermDuringALongLoadEndsTheProgramWithinTwoSeconds)
{
    constexpr int32_t kNodes = 100000;
    orvia::test::TempDir messages;
    ASSERT_TRUE(orvia::test::WriteGroupMessage(messages.file("00000007.orv"), kNodes));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", section);
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    const std::string read = "Y\\7\xF8\\\\\r";
    send(client, read.data(), read.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(WaitForLog("<Starting Scene Load; 100000 nodes expected>"));

    const auto signalled = std::chrono::steady_clock::now();
    kill(child.pid, SIGTERM);
    int status = 0;
    bool ended = false;
    while (!(ended = waitpid(child.pid, &status, WNOHANG) == child.pid) &&
           std::chrono::steady_clock::now() - signalled < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto took = std::chrono::steady_clock::now() - signalled;
    if (!ended) {
        // A program that ignored the signal holds the single-instance lock:
        // it must not outlive the case.
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    close(client);
    close(child.out);
    EXPECT_LT(took, std::chrono::seconds(2));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Shutting down on signal 15"), std::string::npos);
    EXPECT_NE(logs.find("Scene load stopped: Orvia is shutting down"), std::string::npos) << "the signal came during the load";
    EXPECT_NE(Settings().find("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\OrviaStatus]\r\n\"Exit\"=dword:00000001"),
              std::string::npos)
        << Settings();
}

// Replaces the node count `from` of the message stream in the file `path`
// by `to`: the last little-endian DWORD `from` before the first node's name
// (`firstName`, as UTF-16 or UTF-8), where the count comes just before the
// entries; false when the file holds no such DWORD.
bool PatchNodeCount(const std::string& path, const std::string& firstName, uint32_t from, uint32_t to)
{
    std::string bytes = orvia::test::readFile(path);
    const auto dword = [](uint32_t value) {
        std::string text(4, '\0');
        for (int i = 0; i < 4; ++i)
            text[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return text;
    };
    std::string wide;
    for (char c : firstName)
        wide += std::string{c, '\0'};
    const size_t name = std::min(bytes.find(wide), bytes.find(firstName));
    if (name == std::string::npos)
        return false;
    const size_t at = bytes.rfind(dword(from), name);
    if (at == std::string::npos)
        return false;
    bytes.replace(at, 4, dword(to));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

// A message whose node count says 2^31, or more nodes than the
// "MESSAGE NODE LIMIT" setting allows, read over telnet: the read is
// answered within two seconds, the log says why the message was refused,
// and the program serves its client on.
TEST(OrviaProgram, AMessageOfTooManyNodesIsRefusedWithinTwoSecondsWithItsReason)
{
    constexpr int32_t kNodes = 4321;
    struct Case
    {
        const char* what;
        uint32_t count;          // the count the file says, 0 for its own
        const char* preference;  // extra settings
        const char* reason;
    };
    const Case cases[] = {
        {"a count of 2^31", 0x80000000u, "",
         "Scene load refused: the message says it holds 2147483648 nodes, more than its"},
        {"over the node limit", 0, "\"MESSAGE NODE LIMIT\"=dword:000003e8\r\n",
         "Scene load refused: the message holds 4321 nodes, more than the limit of 1000 (setting \"MESSAGE NODE "
         "LIMIT\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvia::test::TempDir messages;
        const std::string file = messages.file("00000007.orv");
        ASSERT_TRUE(orvia::test::WriteGroupMessage(file, kNodes));
        if (c.count != 0) {
            ASSERT_TRUE(PatchNodeCount(file, "Group 0", kNodes, c.count));
        }
        std::string section;
        const uint16_t port = TelnetSection(&section);
        WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n" + c.preference, section);
        Child child = Start({"--headless"});
        ASSERT_GT(child.pid, 0);
        ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
        const int client = ConnectLoopback(port);
        ASSERT_GE(client, 0);
        ReadUntil(client, "\r\n\r\n");

        const auto sent = std::chrono::steady_clock::now();
        const std::string reply = Command(client, "Y\\7\xF8\\\\\r");
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_FALSE(reply.empty()) << "the read is answered";
        EXPECT_NE(reply, "*\r\n") << "a refused message is not reported read";
        EXPECT_LT(took, std::chrono::seconds(2));
        EXPECT_EQ(Command(client, "V\\0\\\\\r", "f4\r\n"), "*\r\n*V\\00\\\\f4\r\n") << "the client is served on";
        close(client);
        kill(child.pid, SIGTERM);
        EXPECT_EQ(WaitExit(child.pid), 0);
        close(child.out);
        EXPECT_NE(Logs().find(c.reason), std::string::npos) << Logs();
    }
}

// Template data over telnet: "W" stores a template data message for sample
// message 1, whose read puts message 1 on air with the values in its text
// windows instead of its own text: the lower third holds text, and a
// different picture from the sample's own.
TEST(OrviaProgram, TelnetTemplateDataPutsItsValuesOnAir)
{
    orvia::test::TempDir messages;
    for (const auto& entry :
         std::filesystem::directory_iterator(orvia::test::testDataDir() + "/../../samples/messages"))
        std::filesystem::copy_file(entry.path(), messages.file(entry.path().filename().string()));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", section);
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    EXPECT_EQ(Command(client, "W\\1234\\1\\Weather\\Sunny and warm all week\\\\\r"), "*\r\n");
    EXPECT_EQ(Command(client, "Y\\1234\xF8\\\\\r"), "*\r\n");
    orvia::CSharedFrameReader reader;
    orvia::test::TempDir stills;
    int32_t first = -1;
    const std::optional<orvia::Image> shown = NextPublishedFrame(reader, &first, stills.file("fb1_"));
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    ASSERT_TRUE(shown);
    const Coverage coverage = CoverageOf(*shown);
    EXPECT_GT(coverage.lowerThird, 3000);
    EXPECT_EQ(coverage.above, 0);
    const std::optional<orvia::Image> own =
        orvia::ReadPng(orvia::test::testDataDir() + "/app/telnet_sample1_fb1.png");
    ASSERT_TRUE(own);
    EXPECT_NE(CoverageOf(*own).lowerThird, coverage.lowerThird) << "the values replace the sample's text";
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Template Data Message \""), std::string::npos);
    EXPECT_NE(logs.find("FB1 Transfer Completed"), std::string::npos);
}

// The object a bus member handed out: its path ("/" for null).
QString BusObject(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return orvia::test::Value(reply).value<QDBusObjectPath>().path();
}

// Ends a child program when a test leaves early, as a failed assertion does.
struct ChildGuard
{
    Child& child;
    ~ChildGuard()
    {
        if (child.pid > 0 && waitpid(child.pid, nullptr, WNOHANG) == 0) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
    }
};

// The lower third an automation system fills over telnet: a text window
// holding the template field "Guest" with `text`, placed as the bus's take
// of the same field places it (its reference frame shows "Carl Dahl"); a
// value typed into it replaces its text.
orvia::test::FieldMessage GuestField(const QString& text, bool external)
{
    orvia::test::FieldMessage field;
    field.number = 5;
    field.name = QStringLiteral("Guest");
    field.text = text;
    field.placement[0] = 100;
    field.placement[1] = 380;
    field.placement[2] = 620;
    field.placement[3] = 450;
    field.frames = 30;
    field.external = external;
    field.autoErase = true;
    return field;
}

// "U" over telnet changes a value of a stored template data message, and
// the read of that message types the value into the field's row on air:
// "W" stores template data for message 42 ("Anna Berg" in its field), "U"
// refuses a field the data does not have (0x41D4) and changes the one it
// has, and the read answers once the message is on air. FB1's shared frame
// shows the typed "Carl Dahl", not the message's own text nor the stored
// value "U" replaced.
TEST(OrviaProgram, TelnetFieldUpdateIsTypedIntoTheRowOfATemplateDataRead)
{
    orvia::test::TempDir messages;
    ASSERT_TRUE(orvia::test::WriteFieldMessage(messages.file("00000042.orv"),
                                               GuestField(QStringLiteral("Anna Berg"), false)));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", section);
    Child child = Start({"--headless"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    EXPECT_EQ(Command(client, "W\\1234\\42\\Eva Lund\\\\\r"), "*\r\n");
    EXPECT_EQ(Command(client, "U\\1234\\3\\Carl Dahl\\\\\r"), "000041d4\r\n") << "the data holds one value";
    EXPECT_EQ(Command(client, "U\\1234\\0\\Carl Dahl\\\\\r"), "*\r\n");
    EXPECT_EQ(Command(client, "Y\\1234\xF8\\\\\r"), "*\r\n");
    orvia::CSharedFrameReader reader;
    orvia::test::TempDir stills;
    int32_t number = -1;
    const std::optional<orvia::Image> shown = NextPublishedFrame(reader, &number, stills.file("fb1_"));
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    ASSERT_TRUE(shown) << "FB1 published no frame";
    EXPECT_GT(CoverageOf(*shown).lowerThird, 500);
    orvia::test::ExpectImageMatchesReference(*shown, "app/bus_read_set_take_fb1", 24);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Template Data Message \""), std::string::npos) << logs;
    EXPECT_NE(logs.find("Parsed scene for VL fields (1 found)"), std::string::npos) << logs;
}

// "R" over telnet completes a read that waits for external data: message
// 43's field is marked for the external update, so the read ("Transmit X
// On Read": answered at once, then run) sends the request naming the
// message and the field on the read's connection and waits. The "R" (its
// number with leading zeros) is typed into the field and the message goes
// on air with it; a second finds nothing awaited (0x4192).
TEST(OrviaProgram, TelnetExternalUpdateCompletesAWaitingRead)
{
    orvia::test::TempDir messages;
    ASSERT_TRUE(orvia::test::WriteFieldMessage(messages.file("00000043.orv"),
                                               GuestField(QStringLiteral("Anna Berg"), true)));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", section + "\"Transmit X On Read\"=dword:00000001\r\n");
    Child child = Start({"--headless"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    std::string request = "X\\1\\0043\\****\\01Lower third\\\\";
    orvia::vexlan::AppendChecksum(request);
    request += "\r\n";
    const std::string read = Command(client, "Y\\43\xF8\\\\\r", request);
    const std::string served = Command(client, "R\\0043\\Carl Dahl\\\\\r");
    orvia::CSharedFrameReader reader;
    orvia::test::TempDir stills;
    int32_t number = -1;
    const std::optional<orvia::Image> shown = NextPublishedFrame(reader, &number, stills.file("fb1_"));
    const std::string late = Command(client, "R\\43\\Eva Lund\\\\\r");
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_EQ(read, "*\r\n" + request);
    EXPECT_EQ(served, "*\r\n");
    EXPECT_EQ(late, "00004192\r\n");
    ASSERT_TRUE(shown) << "FB1 published no frame";
    orvia::test::ExpectImageMatchesReference(*shown, "app/bus_read_set_take_fb1", 24);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Displaying Waiting for External Update prompt"), std::string::npos) << logs;
    EXPECT_NE(logs.find("Processed R Command, retval=0"), std::string::npos) << logs;
}

// The road an automation system drives: read, set, take. The program runs
// for an automation client ("--headless -FORCESERVER", no canvas view) on a
// session bus of the test's own; message 42 holds a text window with the
// template field "Guest" ("Anna Berg"). The client reads it into FB1,
// reaches the field through FB1's scene, sets its text and plays it to its
// end: the field holds the new name, which a program without a canvas view
// used to drop while answering the put as done.
TEST(OrviaProgram, AReadSetTakeThroughTheBusSetsTheFieldOfAHeadlessProgram)
{
    constexpr uint kBusMethod = 1;
    constexpr uint kBusGet = 2;
    constexpr uint kBusPut = 4;
    constexpr int32_t kPlayToTheEnd = 1;
    // The client's bus connection needs a Qt application for its replies.
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    orvia::test::TempDir messages;
    orvia::test::FieldMessage field;
    field.number = 5;
    field.name = QStringLiteral("Guest");
    field.text = QStringLiteral("Anna Berg");
    field.placement[0] = 100;
    field.placement[1] = 380;
    field.placement[2] = 620;
    field.placement[3] = 450;
    field.frames = 30;
    ASSERT_TRUE(orvia::test::WriteFieldMessage(messages.file("00000042.orv"), field));
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n");
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    Child child = Start({"--headless", "-FORCESERVER"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("take-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = client.call(
            QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), QStringLiteral("/Orvia"),
                                           QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject")),
            QDBus::Block, 60000);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        // The program's server is single use: its client calls the unique name that answered.
        const QString server = created.service();
        const QString fb1 = BusObject(orvia::test::Invoke(client, server, root, "FrameBuffer", kBusMethod, {1}));
        ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();

        // Read.
        QDBusMessage reply = orvia::test::Invoke(client, server, fb1, "Load", kBusMethod, {42, 0});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(orvia::test::Value(reply).toBool());
        // Set: the field of FB1's scene, found by its name.
        const QString scene = BusObject(orvia::test::Invoke(client, server, fb1, "Scene", kBusGet, {}));
        ASSERT_TRUE(scene.startsWith(QStringLiteral("/Orvia/Object/"))) << scene.toStdString();
        const QString guest =
            BusObject(orvia::test::Invoke(client, server, scene, "Template", kBusMethod, {QStringLiteral("Guest")}));
        ASSERT_TRUE(guest.startsWith(QStringLiteral("/Orvia/Object/"))) << "the message read has the field";
        const QString text = BusObject(orvia::test::Invoke(client, server, guest, "Text", kBusGet, {}));
        EXPECT_EQ(orvia::test::Value(orvia::test::Invoke(client, server, text, "Text", kBusGet, {})).toString(),
                  QStringLiteral("Anna Berg"));
        reply = orvia::test::Invoke(client, server, text, "Text", kBusPut, {QStringLiteral("Carl Dahl")});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(orvia::test::Value(orvia::test::Invoke(client, server, text, "Text", kBusGet, {})).toString(),
                  QStringLiteral("Carl Dahl"))
            << "a program without a canvas view takes the text too";
        // Take.
        reply = orvia::test::Invoke(client, server, fb1, "Play", kBusMethod, {kPlayToTheEnd});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_TRUE(orvia::test::Value(reply).toBool());
        EXPECT_EQ(orvia::test::Value(orvia::test::Invoke(client, server, text, "Text", kBusGet, {})).toString(),
                  QStringLiteral("Carl Dahl"))
            << "the played scene keeps the name";
        // The still holds its frame once played: the new name, not the old, is on air.
        orvia::CSharedFrameReader reader;
        orvia::test::TempDir stills;
        int32_t number = -1;
        const std::optional<orvia::Image> shown = NextPublishedFrame(reader, &number, stills.file("fb1_"));
        ASSERT_TRUE(shown) << "FB1 published no frame";
        EXPECT_GT(CoverageOf(*shown).lowerThird, 500) << "the field's text reaches the frame";
        orvia::test::ExpectImageMatchesReference(*shown, "app/bus_read_set_take_fb1", 24);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("take-client"));
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("FB1 Play"), std::string::npos);
    EXPECT_EQ(logs.find("a frame could not be read back"), std::string::npos);
}

// The elements of a message read in a headless program, as a client reaches
// them over the bus: message 43 holds a text window with the template
// fields "Name" (1) and "Title" (2) and, beside it, a 3D template. The
// client reaches the fields through FB1's scene by number and by name,
// resizes the first, changes its layout in one batch (which a program
// without a canvas view used to keep pending for a view that never came)
// and clips it away.
TEST(OrviaProgram, TheElementsOfAMessageReadAreReachedOverTheBus)
{
    constexpr uint kBusMethod = 1;
    constexpr uint kBusGet = 2;
    constexpr uint kBusPut = 4;
    constexpr int kFieldKind = 1;
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    orvia::test::TempDir messages;
    orvia::test::FieldMessage first;
    first.number = 1;
    first.name = QStringLiteral("Name");
    first.text = QStringLiteral("Anna Berg");
    first.placement[0] = 200;
    first.placement[1] = 200;
    first.placement[2] = 300;
    first.placement[3] = 250;
    first.frames = 30;
    orvia::test::FieldMessage second = first;
    second.number = 2;
    second.name = QStringLiteral("Title");
    second.text = QStringLiteral("Producer");
    second.placement[1] = 300;
    second.placement[2] = 400;
    second.placement[3] = 340;
    ASSERT_TRUE(orvia::test::WriteElementsMessage(messages.file("00000043.orv"), first, second));
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n");
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    Child child = Start({"--headless", "-FORCESERVER"});
    const ChildGuard guard{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("elements-client"));
        ASSERT_TRUE(client.isConnected());
        // The program's server is single use: its client calls the unique
        // name that answered its CreateObject.
        QString server;
        const auto call = [&client, &server](const QString& path, const char* member, uint flags,
                                             const QVariantList& values = {}) {
            const QDBusMessage reply = orvia::test::Invoke(client, server, path, member, flags, values);
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << member << ": " << reply.errorMessage().toStdString();
            return orvia::test::Value(reply);
        };
        const auto object = [&client, &server](const QString& path, const char* member, uint flags,
                                               const QVariantList& values = {}) {
            return BusObject(orvia::test::Invoke(client, server, path, member, flags, values));
        };
        const QDBusMessage created = client.call(
            QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), QStringLiteral("/Orvia"),
                                           QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject")),
            QDBus::Block, 60000);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        server = created.service();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString fb1 = object(root, "FrameBuffer", kBusMethod, {1});
        ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
        ASSERT_TRUE(call(fb1, "Load", kBusMethod, {43, 0}).toBool());
        const QString scene = object(fb1, "Scene", kBusGet);
        ASSERT_TRUE(scene.startsWith(QStringLiteral("/Orvia/Object/"))) << scene.toStdString();

        // The first field, by its number.
        const QString field = object(scene, "Template", kBusMethod, {1});
        ASSERT_TRUE(field.startsWith(QStringLiteral("/Orvia/Object/"))) << "the message read has field 1";
        EXPECT_EQ(call(field, "Type", kBusGet).toInt(), kFieldKind);
        EXPECT_EQ(call(field, "Region", kBusGet).toInt(), 1);
        EXPECT_EQ(call(field, "Name", kBusGet).toString(), QStringLiteral("Name"));
        call(field, "Width", kBusPut, {200});
        EXPECT_EQ(call(field, "Width", kBusGet).toInt(), 200);
        call(field, "Width", kBusPut, {-1});
        EXPECT_EQ(call(field, "Width", kBusGet).toInt(), 200) << "-1 changes nothing";

        // Its layout in one batch: the field changes at EndUpdate.
        const QString batch = object(field, "OrviaProperties", kBusGet);
        ASSERT_TRUE(batch.startsWith(QStringLiteral("/Orvia/Object/"))) << batch.toStdString();
        const int before = call(batch, "Justification", kBusGet).toInt();
        const int justification = before == 4 ? 1 : 4;
        call(batch, "Justification", kBusPut, {justification});
        EXPECT_EQ(call(batch, "Justification", kBusGet).toInt(), before) << "old until EndUpdate";
        call(batch, "TemplateID", kBusPut, {10000});
        call(batch, "EndUpdate", kBusMethod);
        EXPECT_EQ(call(batch, "Justification", kBusGet).toInt(), justification);
        EXPECT_EQ(call(batch, "TemplateID", kBusGet).toInt(), 1) << "10000 is refused";
        client.call(QDBusMessage::createMethodCall(server, batch,
                                                   QStringLiteral("Orvia.Dispatch"), QStringLiteral("Release")),
                    QDBus::Block, 60000);

        // The second field by its name. NextTemplate moves the canvas view
        // (which the hidden program has) to the next field: that one.
        EXPECT_EQ(call(object(scene, "Template", kBusMethod, {QStringLiteral("Title")}), "Region", kBusGet).toInt(), 2);
        const QString next = object(field, "NextTemplate", kBusMethod);
        ASSERT_TRUE(next.startsWith(QStringLiteral("/Orvia/Object/"))) << next.toStdString();
        EXPECT_EQ(call(next, "Region", kBusGet).toInt(), 2);
        // No text window has a field of that name: the 3D template whose
        // node has it answers.
        const QString headline = object(scene, "Template", kBusMethod, {QStringLiteral("Headline")});
        ASSERT_TRUE(headline.startsWith(QStringLiteral("/Orvia/Object/"))) << "the 3D template by its node's name";
        EXPECT_EQ(call(headline, "Type", kBusGet).toInt(), 12);

        // Clipped wholly away, the field's rectangle is empty.
        call(field, "ClipRect", kBusMethod, {0, 0, 100, 100});
        const QString rect = object(field, "TemplateRect", kBusGet);
        ASSERT_TRUE(rect.startsWith(QStringLiteral("/Orvia/Object/"))) << rect.toStdString();
        for (const char* edge : {"Left", "Top", "Right", "Bottom"})
            EXPECT_EQ(call(rect, edge, kBusGet).toInt(), 0) << edge;
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("elements-client"));
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
}

} // namespace

namespace {

// The newest frame number FB1 publishes, read by a thread of its own for
// the watch's life; -1 before the first.
class FrameWatch
{
public:
    FrameWatch()
    {
        m_thread = std::thread([this] {
            orvia::CSharedFrameReader reader;
            std::vector<uint8_t> pixels;
            while (!m_stop.load()) {
                int32_t number = -1;
                if (!reader.IsOpen())
                    reader.Open(1);
                if (reader.IsOpen() && reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame)
                    m_newest.store(number);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~FrameWatch()
    {
        m_stop.store(true);
        m_thread.join();
    }
    int32_t Newest() const { return m_newest.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int32_t> m_newest{-1};
    std::thread m_thread;
};

// The time stamp of the first log line that holds `text`, empty when none
// does (stamps of one day compare as text).
std::string StampOf(const std::string& logs, const std::string& text)
{
    const size_t at = logs.find(text);
    if (at == std::string::npos)
        return {};
    const size_t line = logs.rfind('\n', at);
    const size_t start = line == std::string::npos ? 0 : line + 1;
    return logs.substr(start, logs.find('\t', start) - start);
}

// A long load (100,000 group nodes read into FB0 beside a crawl on air in
// FB1) with the telnet client's reads posted ("Transmit X On Read"): while
// the user-interface thread loads, it still answers the client's status
// query, a second client gets its refusal, and the crawl's frames keep
// coming; a read the client sends during the load runs after it.
TEST(OrviaProgram, TelnetAndTheOnAirMessageAreServedDuringALongLoad)
{
    constexpr int32_t kNodes = 100000;
    orvia::test::TempDir messages;
    for (const auto& entry :
         std::filesystem::directory_iterator(orvia::test::testDataDir() + "/../../samples/messages"))
        std::filesystem::copy_file(entry.path(), messages.file(entry.path().filename().string()));
    ASSERT_TRUE(orvia::test::WriteGroupMessage(messages.file("00000007.orv"), kNodes));
    std::string section;
    const uint16_t port = TelnetSection(&section);
    WriteSettings("\"MESSAGES\"=\"" + messages.path() + "\"\r\n", section + "\"Transmit X On Read\"=dword:00000001\r\n");
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(ReadUntil(child.out, kReady).find(kReady), std::string::npos);
    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    ReadUntil(client, "\r\n\r\n");
    FrameWatch watch;
    EXPECT_EQ(Command(client, "Y\\2\xF8\\\\\r"), "*\r\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (watch.Newest() < 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // No case ends before the program does: it holds the single-instance lock.
    const bool onAir = watch.Newest() >= 0;
    EXPECT_TRUE(onAir) << "the crawl is on air";

    EXPECT_EQ(Command(client, "V\\5\\3\\1\\0\\7\\0\\x\\\\\r"), "*\r\n");
    const bool loading = WaitForLog("<Starting Scene Load; 100000 nodes expected>");
    EXPECT_TRUE(loading);
    const int32_t atStart = watch.Newest();
    const auto asked = std::chrono::steady_clock::now();
    const std::string status = Command(client, "V\\0\\\\\r", "f4\r\n");
    const auto answered = std::chrono::steady_clock::now() - asked;
    const int second = ConnectLoopback(port);
    const std::string refusal = second >= 0 ? ReadUntil(second, "\r\n\r\n") : std::string();
    // A take sent in the middle of the load is answered busy.
    std::string busyTake = "V\\6\\000041cd\\\\";
    orvia::vexlan::AppendChecksum(busyTake);
    const std::string take = Command(client, "V\\6\\1\\1\\\\\r", busyTake + "\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int32_t later = watch.Newest();
    EXPECT_EQ(Command(client, "Y\\1\xF8\\\\\r"), "*\r\n");
    const std::string during = Logs();
    // The read comes after the whole load, which takes over a minute in an
    // unoptimised build with the sanitizers (the asan preset).
    const bool readAfter =
        onAir && loading && WaitForLog(messages.path() + "/00000001.orv", std::chrono::seconds(240));
    const std::string logs = Logs();
    if (second >= 0)
        close(second);
    close(client);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);

    EXPECT_EQ(status, "*\r\n*V\\00\\\\f4\r\n");
    EXPECT_LT(answered, std::chrono::seconds(1));
    EXPECT_NE(refusal.find(" already in use "), std::string::npos) << refusal;
    EXPECT_EQ(take, "*\r\n" + busyTake + "\r\n");
    EXPECT_NE(logs.find("The loop turned "), std::string::npos);
    EXPECT_EQ(during.find("00000007.orv Loaded"), std::string::npos) << "the answers came during the load";
    EXPECT_GT(later, atStart) << "the crawl's frames keep coming during the load";
    ASSERT_TRUE(readAfter);
    const std::string loaded = StampOf(logs, "00000007.orv Loaded");
    ASSERT_FALSE(loaded.empty());
    EXPECT_LE(loaded, StampOf(logs, messages.path() + "/00000001.orv")) << "the read sent during the load runs after it";
}

// Start-up reads every board's video-format record within its limits: board
// 1's 1280 x 720 is restored to FB1.
TEST(OrviaProgram, StartUpRestoresEachBoardsVideoFormatRecord)
{
    WriteSettings({}, "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Board Configs\\Board1]\r\n"
                      "\"VIDEOREZ X\"=dword:00000500\r\n"
                      "\"VIDEOREZ Y\"=dword:000002d0\r\n\r\n");
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, kReady);
    ASSERT_NE(out.find(kReady), std::string::npos) << out;
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    EXPECT_NE(Logs().find("Restoring settings: Output for board #1 to (1280, 720)"), std::string::npos);
}

} // namespace
