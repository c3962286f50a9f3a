#include "OnAirScenarios.h"

#include "LoopbackTelnet.h"
#include "OnAirReferenceStore.h"

#include "app/OrviaApp.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "support/TempDir.h"
#include "support/UninstrumentedLoop.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

namespace orvia::test::onair {

namespace {

using Clock = std::chrono::steady_clock;
using telnet::ConnectTo;
using telnet::Exchange;
using telnet::FreePort;
using telnet::ReadFor;
using telnet::WhileServing;

// Two frames show the same picture when no cell differs by more.
constexpr int kCellTolerance = 8;
// A cell whose mean key is at most this is not covered (an edge's bleed).
constexpr uint8_t kFaintKey = 2;
// How long a checkpoint waits for air to show what it expects.
constexpr auto kCheckpointWait = std::chrono::seconds(30);
// A still shows no further frames: it holds when this passes without one.
constexpr auto kStillSettle = std::chrono::milliseconds(250);
// The same for repetitions, which run fewer frames.
constexpr auto kShortSettle = std::chrono::milliseconds(50);
// Frames a moving message must keep matching before its checkpoint passes.
constexpr int kMovingSettleFrames = 3;
constexpr int32_t kAirFrameBuffer = 1;
// The threads that sum a frame's cells.
constexpr int kSignatureThreads = 4;
// The plays a reference may take to read each of its frames once (one on a
// machine that keeps up, several on a busy one).
constexpr int kReferencePlays = 20;
// A frame period of the output (29.97 frames a second), rounded up.
constexpr auto kFramePeriod = std::chrono::milliseconds(34);
const char* const kReadyText = "waits for SIGINT or SIGTERM";
const char* const kReadyWithWindowsText = "Orvia is ready: its main window is shown.";
// The remote stop of FB1 with the erase of its picture: takes everything off.
const char* const kTakeOffKeys = "Y\\\xD5\xFE" "1\\\\\\\r";


// An `orvia --headless` of its own: its settings, state and IPC namespace.
class FreshProgram
{
public:
    // With a display it shows its windows there (the editor), else it runs headless.
    FreshProgram(const std::string& folder, const std::string& registry, const std::string& ipcNamespace,
                 const std::string& display)
        : m_ready(display.empty() ? kReadyText : kReadyWithWindowsText)
    {
        std::filesystem::create_directories(folder + "/state");
        writeFile(folder + "/registry.reg", registry);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const std::string program = buildDir() + "/bin/orvia";
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            setenv("ORVIA_REGISTRY", (folder + "/registry.reg").c_str(), 1);
            setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
            setenv("ORVIA_IPC_NAMESPACE", ipcNamespace.c_str(), 1);
            if (!display.empty()) {
                setenv("DISPLAY", display.c_str(), 1);
                setenv("QT_QPA_PLATFORM", "xcb", 1);
                unsetenv("WAYLAND_DISPLAY");
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            }
            execl(program.c_str(), program.c_str(), "--headless", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
    }
    ~FreshProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 300 && waitpid(m_pid, &status, WNOHANG) != m_pid; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(m_pid, &status, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
        if (m_out >= 0)
            close(m_out);
    }
    FreshProgram(const FreshProgram&) = delete;
    FreshProgram& operator=(const FreshProgram&) = delete;

    bool WaitReady()
    {
        return m_out >= 0 && ReadFor(m_out, m_ready, std::chrono::seconds(60)).find(m_ready) != std::string::npos;
    }

private:
    std::string m_ready;
    pid_t m_pid = -1;
    int m_out = -1;
};

// Opens FB1's shared frames of another IPC namespace (the names follow the
// namespace this process names when it opens them).
bool OpenInNamespace(CSharedFrameReader& reader, const std::string& ipcNamespace)
{
    const char* own = std::getenv("ORVIA_IPC_NAMESPACE");
    const std::string saved = own ? own : "";
    setenv("ORVIA_IPC_NAMESPACE", ipcNamespace.c_str(), 1);
    const bool open = reader.Open(kAirFrameBuffer);
    setenv("ORVIA_IPC_NAMESPACE", saved.c_str(), 1);
    return open;
}

// Whether the frames read, by number, are every frame from the first.
bool EveryFrameRead(const std::map<int32_t, FrameSignature>& byNumber)
{
    return !byNumber.empty() && byNumber.begin()->first == 0 &&
           static_cast<size_t>(byNumber.rbegin()->first) + 1 == byNumber.size();
}

// The harness's own pixel loop, left out of the sanitizers' and the fuzzer's
// instrumentation (support/UninstrumentedLoop.h): it reads a buffer the
// caller owns and sized, and checking each of its eight million reads a
// frame made a sanitized build's reference reader (and the runner) fall
// behind the output, 43 ms a frame instead of 3.

// A row's pixels are added to per-pixel sums of the cell row's rows, two
// channels to a 32-bit word: blue and red in one word's 16-bit lanes, green
// and the key in the other's. A lane holds the sum of 257 rows without
// carrying into the next; the column sums are taken once a cell row (or 256
// rows) ends, so that each pixel costs a few vector operations.
constexpr int kLaneRows = 256;
static_assert(kLaneRows * 255 <= 0xFFFF);
static_assert(std::endian::native == std::endian::little, "a BGRA pixel read as a word puts blue lowest");
constexpr uint32_t kEvenLanes = 0x00FF00FFu;

ORVIA_UNINSTRUMENTED_LOOP void AddRow(const uint8_t* line, int width, uint32_t* blueRed, uint32_t* greenKey)
{
    ORVIA_VECTORIZED_LOOP
    for (int x = 0; x < width; ++x) {
        uint32_t word = 0;
        std::memcpy(&word, line + static_cast<size_t>(x) * 4, sizeof word);
        blueRed[x] += word & kEvenLanes;
        greenKey[x] += (word >> 8) & kEvenLanes;
    }
}

// Adds the rows summed in `blueRed` and `greenKey` to the cells of one cell
// row (key, red, green and blue, four a cell) and empties them.
ORVIA_UNINSTRUMENTED_LOOP void AddColumns(uint32_t* blueRed, uint32_t* greenKey, const int* columnStart, int rows,
                                          uint64_t* rowSums, uint32_t* rowCounts)
{
    for (size_t column = 0; column < static_cast<size_t>(FrameSignature::kColumns); ++column) {
        const int begin = columnStart[column];
        const int end = columnStart[column + 1];
        uint64_t* cell = rowSums + column * 4;
        for (int x = begin; x < end; ++x) {
            cell[0] += greenKey[x] >> 16;
            cell[1] += blueRed[x] >> 16;
            cell[2] += greenKey[x] & 0xFFFFu;
            cell[3] += blueRed[x] & 0xFFFFu;
            blueRed[x] = 0;
            greenKey[x] = 0;
        }
        rowCounts[column] += static_cast<uint32_t>((end - begin) * rows);
    }
}

// Sums the key, red, green and blue of the pixels of cell rows
// [firstRow, endRow) into `sums` (four a cell) and counts them into `counts`;
// `columnStart` holds where each column of cells begins, and the width last.
void SumCellRows(const uint8_t* pixels, int width, int height, int stride, const int* columnStart, uint64_t* sums,
                 uint32_t* counts, int firstRow, int endRow)
{
    constexpr int kColumns = FrameSignature::kColumns;
    constexpr int kRows = FrameSignature::kRows;
    std::vector<uint32_t> blueRed(static_cast<size_t>(width), 0);
    std::vector<uint32_t> greenKey(static_cast<size_t>(width), 0);
    int pending = 0; // rows summed and not yet added to their cells
    for (int y = 0; y < height; ++y) {
        const int row = y * kRows / height;
        if (row < firstRow || row >= endRow)
            continue;
        AddRow(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride), width, blueRed.data(),
               greenKey.data());
        ++pending;
        const bool rowEnds = y + 1 == height || (y + 1) * kRows / height != row;
        if (rowEnds || pending == kLaneRows) {
            AddColumns(blueRed.data(), greenKey.data(), columnStart, pending,
                       sums + static_cast<size_t>(row) * kColumns * 4, counts + static_cast<size_t>(row) * kColumns);
            pending = 0;
        }
    }
}

} // namespace

// ---- signatures ----

FrameSignature FrameSignature::Of(const uint8_t* pixels, int width, int height, int stride)
{
    FrameSignature signature;
    signature.cells.assign(static_cast<size_t>(kColumns * kRows * 4), 0);
    std::vector<uint64_t> sums(static_cast<size_t>(kColumns * kRows * 4), 0);
    std::vector<uint32_t> counts(static_cast<size_t>(kColumns * kRows), 0);
    // Where each column of cells begins: a row's pixels are summed one cell's
    // run at a time. A reference reads every frame of a play as it is
    // published and must keep up with the output, in a sanitized build too.
    std::vector<int> columnStart(static_cast<size_t>(kColumns) + 1, width);
    for (int x = width - 1; x >= 0; --x)
        columnStart[static_cast<size_t>(x * kColumns / width)] = x;
    // A picture narrower than the cells leaves some columns empty.
    for (size_t column = kColumns; column-- > 0;)
        columnStart[column] = std::min(columnStart[column], columnStart[column + 1]);
    // Each band of cell rows is summed on a thread of its own: on a busy
    // machine the reader gets a share of the processor per thread.
    const auto sumRows = [&](int firstRow, int endRow) {
        SumCellRows(pixels, width, height, stride, columnStart.data(), sums.data(), counts.data(), firstRow, endRow);
    };
    const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kSignatureThreads);
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(sumRows, band * kRows / bands, (band + 1) * kRows / bands);
    sumRows(0, kRows / bands);
    for (std::thread& helper : helpers)
        helper.join();
    for (size_t cell = 0; cell < counts.size(); ++cell) {
        for (size_t c = 0; c < 4; ++c)
            signature.cells[cell * 4 + c] = static_cast<uint8_t>(counts[cell] ? sums[cell * 4 + c] / counts[cell] : 0);
    }
    return signature;
}

int FrameSignature::Distance(const FrameSignature& other) const
{
    if (cells.size() != other.cells.size())
        return 255;
    int largest = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<int>(cells[i]) - static_cast<int>(other.cells[i])));
    return largest;
}

bool FrameSignature::IsEmpty() const
{
    return CoveredCells() == 0;
}

int FrameSignature::CoveredCells() const
{
    int covered = 0;
    for (size_t i = 0; i < cells.size(); i += 4)
        covered += cells[i] != 0 ? 1 : 0;
    return covered;
}

// ---- steps and rows ----

Step Read(int32_t number)
{
    return {Step::Kind::Telnet, "Y\\" + std::to_string(number) + "\xF8\\\\\r", "*\r\n"};
}

Step ReadOverPlay(int32_t number)
{
    return {Step::Kind::ReadOverPlay, "Y\\" + std::to_string(number) + "\xF8\\\\\r", "*\r\n"};
}

Step ReadRefused(int32_t number)
{
    return {Step::Kind::Telnet, "Y\\" + std::to_string(number) + "\xF8\\\\\r", "000040b3\r\n"};
}

Step Telnet(std::string bytes, std::string reply)
{
    return {Step::Kind::Telnet, std::move(bytes), std::move(reply)};
}

Step Command(uint32_t command)
{
    return {Step::Kind::Command, {}, {}, static_cast<int32_t>(command)};
}

Step Keys(std::string keys)
{
    return {Step::Kind::Keys, {}, std::move(keys)};
}

Step Button(uint32_t command, std::string choice)
{
    return {Step::Kind::Button, {}, std::move(choice), static_cast<int32_t>(command)};
}

Step EndOfPlay()
{
    return {Step::Kind::EndOfPlay, {}, {}};
}

Step Frames(int32_t count)
{
    return {Step::Kind::Frames, {}, {}, count};
}

Step Shows(std::string reference)
{
    return {Step::Kind::Shows, {}, std::move(reference)};
}

Step Playing(std::string reference)
{
    return {Step::Kind::Playing, {}, std::move(reference)};
}

Step Empty()
{
    return {Step::Kind::Empty, {}, {}};
}

Step Unchanged()
{
    return {Step::Kind::Unchanged, {}, {}};
}

std::string TemplateDataCommand()
{
    return "W\\1234\\1\\Weather\\Sunny and warm all week\\\\\r";
}

std::vector<ReferenceSpec> ReferenceSpecs()
{
    return {
        {"1", {{"Y\\1\xF8\\\\\r", "*\r\n"}}},
        {"2", {{"Y\\2\xF8\\\\\r", "*\r\n"}}},
        {"3", {{"Y\\3\xF8\\\\\r", "*\r\n"}}},
        {"1234", {{TemplateDataCommand(), "*\r\n"}, {"Y\\1234\xF8\\\\\r", "*\r\n"}}},
    };
}

std::vector<Row> CommonRows()
{
    // The take key, the swap key and the stop of FB1 with its erase.
    const Step take = Telnet("Y\\\xD5\xF9\\\\\r", "*\r\n");
    const Step swap = Telnet("Y\\\xF9\\\\\r", "*\r\n");
    const Step takeOff = Telnet(kTakeOffKeys, "*\r\n");
    return {
        {"1, 2, 3 in a row", {Read(1), Shows("1"), Read(2), Playing("2"), Read(3), Shows("3")}},
        {"template data over an aired message",
         {Read(1), Shows("1"), Telnet(TemplateDataCommand(), "*\r\n"), Read(1234), Shows("1234")}},
        {"crawl then still", {Read(2), Playing("2"), EndOfPlay(), Shows("2"), Read(1), Shows("1")}},
        {"still, crawl, still",
         {Read(1), Shows("1"), Read(2), Playing("2"), EndOfPlay(), Shows("2"), Read(3), Shows("3")}},
        {"read, take, erase, read", {Read(1), Shows("1"), take, Shows("1"), takeOff, Empty(), Read(3), Shows("3")}},
        // One output here: the swap finds no other channel and air stays.
        {"swap between two buffers", {Read(3), Shows("3"), swap, Frames(2), Unchanged()}},
        {"the same message twice", {Read(1), Shows("1"), Read(1), Shows("1")}},
        {"a missing message in the middle", {Read(1), Shows("1"), ReadRefused(99), Unchanged(), Read(3), Shows("3")}},
        {"a damaged message in the middle", {Read(3), Shows("3"), ReadRefused(7), Unchanged(), Read(1), Shows("1")}},
        {"a read while a crawl plays", {Read(2), Playing("2"), Frames(5), ReadOverPlay(1), Shows("1")}},
        {"erase from the main frame", {Read(3), Shows("3"), Command(cmd::ID_ERASE_OUTPUT), Empty(), Read(1), Shows("1")}},
        // The document's Erase, its dialog answered with its default: the scene.
        {"erase from the document", {Read(3), Shows("3"), Command(cmd::ID_ERASE), Empty(), Read(1), Shows("1")}},
    };
}

std::vector<Row> RepetitionRows()
{
    // The crawl is not waited for to its end: the next step follows it
    // after its first frames on air. The output of repetitions is not paced
    // (it draws its frames as fast as it can), so its frames tell nothing of
    // how soon a read over a crawl was answered: that read is a plain read.
    std::vector<Row> rows = CommonRows();
    for (Row& row : rows) {
        std::vector<Step> kept;
        for (size_t i = 0; i < row.steps.size(); ++i) {
            if (row.steps[i].kind == Step::Kind::EndOfPlay) {
                ++i; // and the crawl's held frame after it
                continue;
            }
            kept.push_back(row.steps[i]);
            if (kept.back().kind == Step::Kind::ReadOverPlay)
                kept.back().kind = Step::Kind::Telnet;
        }
        row.steps = std::move(kept);
    }
    return rows;
}

// ---- the display ----

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], 3);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = ReadFor(fds[0], "\n", std::chrono::seconds(30));
    close(fds[0]);
    if (!number.empty() && number.back() == '\n')
        m_name = ":" + number.substr(0, number.size() - 1);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

// ---- setup ----

ScenarioSetup::ScenarioSetup() : m_root(testRoot() + "/onair"), m_messages(m_root + "/messages"), m_port(FreePort())
{
    std::filesystem::create_directories(m_messages);
    for (const auto& entry : std::filesystem::directory_iterator(testDataDir() + "/../../samples/messages"))
        std::filesystem::copy_file(entry.path(), m_messages + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    // A message file that is no message: its read fails.
    writeFile(m_messages + "/00000007.orv", readFile(testDataDir() + "/../../README.md"));
}

std::string ScenarioSetup::ImageFolder() const
{
    return testDataDir() + "/../../samples/images";
}

std::string ScenarioSetup::RegistryText(uint16_t port) const
{
    char telnet[200];
    std::snprintf(telnet, sizeof telnet,
                  "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\VLemulation]\r\n"
                  "\"SerialPort\"=dword:00000004\r\n\"Telnet Port\"=dword:%08x\r\n",
                  static_cast<unsigned>(port));
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
           "\"MESSAGES\"=\"" + m_messages + "\"\r\n\"IMAGES\"=\"" + ImageFolder() + "\"\r\n\r\n" + telnet;
}

void ScenarioSetup::ApplyToThisProcess() const
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(m_messages));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"), QString::fromStdString(ImageFolder()));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), m_port);
}

testing::AssertionResult ScenarioSetup::MakeReference(const ReferenceSpec& spec, const std::string& display,
                                                      Reference* made) const
{
    const char* own = std::getenv("ORVIA_IPC_NAMESPACE");
    // Every fresh program of the run has a folder and IPC namespace of its
    // own, also across several sets of references.
    static int index = 0;
    const std::string folder = m_root + "/reference" + std::to_string(++index);
    const std::string ipcNamespace = std::string(own ? own : "onair") + "-ref" + std::to_string(index);
    const uint16_t port = FreePort();
    FreshProgram program(folder, RegistryText(port), ipcNamespace, display);
    if (!program.WaitReady())
        return testing::AssertionFailure() << "the program for reference " << spec.name << " did not start";
    const int client = ConnectTo(port);
    if (client < 0)
        return testing::AssertionFailure() << "no telnet for reference " << spec.name;
    ReadFor(client, "\r\n\r\n", std::chrono::seconds(10));
    CSharedFrameReader reader;
    // Every frame of the play by its number. A reader that falls behind
    // the output (a busy machine, a sanitized build) misses frames, and
    // a moving message's envelope would lack the cells that only those
    // frames cover: the play runs again until each frame has been read in
    // one of the plays.
    std::map<int32_t, FrameSignature> byNumber;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> lastPixels;
    bool complete = false;
    for (int play = 1; play <= kReferencePlays && !complete; ++play) {
        // A reader that opens after the play has begun starts at the oldest
        // frame still held and counts the frames before it as neither read
        // nor missed: a play with nothing missed is whole only when the
        // reader was open before it began (a busy machine opens it late).
        const bool openBeforePlay = reader.IsOpen() || OpenInNamespace(reader, ipcNamespace);
        std::atomic<bool> sent{false};
        std::string failure;
        std::thread commands([&] {
            for (const auto& [bytes, reply] : spec.commands) {
                const std::string got = Exchange(client, bytes);
                if (got != reply && failure.empty())
                    failure = "reply \"" + got + "\" for a command of reference " + spec.name;
            }
            sent = true;
        });
        uint64_t missed = 0;
        bool anyFrame = false;
        auto lastFrame = Clock::now();
        const auto deadline = Clock::now() + std::chrono::seconds(90);
        // Until the play has ended: the commands are answered and a
        // second has passed without a frame.
        while (Clock::now() < deadline) {
            if (!reader.IsOpen() && !OpenInNamespace(reader, ipcNamespace)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            int32_t frame = -1;
            uint64_t skipped = 0;
            const CSharedFrameReader::Result result = reader.ReadNext(&pixels, &frame, &skipped);
            if (result == CSharedFrameReader::Result::Missed) {
                missed += skipped;
                continue;
            }
            if (result == CSharedFrameReader::Result::Frame) {
                // A frame an earlier play gave costs no second signature:
                // a replay keeps up the better for it.
                if (byNumber.find(frame) == byNumber.end())
                    byNumber.emplace(frame, FrameSignature::Of(pixels.data(), reader.GetWidth(),
                                                               reader.GetHeight(), reader.GetStride()));
                lastPixels.swap(pixels);
                anyFrame = true;
                lastFrame = Clock::now();
                continue;
            }
            if (sent && anyFrame && Clock::now() - lastFrame > std::chrono::seconds(1))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The frame left on air is the one published last, also when the
        // reader fell behind and lost the play's last frames.
        reader.SkipToNewest();
        int32_t lastOnAir = -1;
        if (reader.IsOpen() && reader.ReadNext(&pixels, &lastOnAir) == CSharedFrameReader::Result::Frame) {
            lastPixels.swap(pixels);
            anyFrame = true;
        }
        commands.join();
        if (!failure.empty()) {
            close(client);
            return testing::AssertionFailure() << failure;
        }
        if (!anyFrame) {
            close(client);
            return testing::AssertionFailure() << "reference " << spec.name << " showed no frame in play " << play;
        }
        // What the output holds once the play is over: the frame
        // published last, whatever its number.
        made->held =
            FrameSignature::Of(lastPixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride());
        complete = (missed == 0 && openBeforePlay) || EveryFrameRead(byNumber);
    }
    close(client);
    if (!complete)
        return testing::AssertionFailure() << "reference " << spec.name << " missed frames in each of its "
                                           << kReferencePlays << " plays: the reader fell behind the output";
    for (const auto& [number, signature] : byNumber)
        made->frames.push_back(signature);
    made->frames.push_back(made->held);
    return testing::AssertionSuccess();
}

testing::AssertionResult ScenarioSetup::MakeReferences(std::map<std::string, Reference>* references,
                                                       const std::string& display, const std::vector<Row>* rows) const
{
    const auto needed = [rows](const std::string& name) {
        if (!rows)
            return true;
        for (const Row& row : *rows) {
            for (const Step& step : row.steps) {
                if ((step.kind == Step::Kind::Shows || step.kind == Step::Kind::Playing) && step.text == name)
                    return true;
            }
        }
        return false;
    };
    // Made once for the build and the messages, whichever suite asks first.
    const ReferenceStore store(buildDir() + "/onair-references");
    const std::string kind = display.empty() ? "headless" : "windows";
    for (const ReferenceSpec& spec : ReferenceSpecs()) {
        if (!needed(spec.name))
            continue;
        ReferenceKey key;
        key.Add(kind).Add(spec.name);
        for (const auto& [bytes, reply] : spec.commands)
            key.Add(bytes).Add(reply);
        key.AddFolder(m_messages).AddFolder(ImageFolder());
        key.AddProgram(buildDir() + "/bin/orvia").AddProgram("/proc/self/exe");
        const auto make = [&](Reference* made) { return MakeReference(spec, display, made); };
        if (testing::AssertionResult got = store.Get(kind + "-" + spec.name, key.Value(), make, &(*references)[spec.name]);
            !got)
            return got;
    }
    return testing::AssertionSuccess();
}

// ---- the runner ----

struct ScenarioRunner::Reader
{
    CSharedFrameReader frames;
};

ScenarioRunner::ScenarioRunner(COrviaApp& app, uint16_t telnetPort, const std::map<std::string, Reference>& references)
    : m_app(app), m_port(telnetPort), m_references(references), m_reader(std::make_unique<Reader>())
{
    // The main frame's own commands; the others as a menu command sent to
    // it (WM_COMMAND), as automation sends them.
    m_commands = [this](uint32_t command) {
        CMainFrame* frame = m_app.GetMainFrame();
        return frame && (frame->OnCommand(command) || frame->RunCommand(command) == 0);
    };
}

ScenarioRunner::~ScenarioRunner()
{
    if (m_socket >= 0)
        close(m_socket);
}

testing::AssertionResult ScenarioRunner::Connect()
{
    bool connected = false;
    WhileServing([&] {
        m_socket = ConnectTo(m_port);
        connected = m_socket >= 0 && ReadFor(m_socket, "\r\n\r\n", std::chrono::seconds(60)).find("Welcome") !=
                                         std::string::npos;
    });
    if (!connected)
        return testing::AssertionFailure() << "no telnet session on port " << m_port;
    return testing::AssertionSuccess();
}

void ScenarioRunner::Drain()
{
    Reader& reader = *m_reader;
    if (!reader.frames.IsOpen() && !reader.frames.Open(kAirFrameBuffer))
        return;
    // Each frame is summed where it lies in the shared frames, without a
    // copy: the runner takes in every frame the output publishes and must
    // keep up with it. A frame overwritten while it was summed is missed.
    CSharedFrameReader& frames = reader.frames;
    FrameSignature signature;
    const CSharedFrameReader::PixelUse sum = [&frames, &signature](const uint8_t* pixels) {
        signature = FrameSignature::Of(pixels, frames.GetWidth(), frames.GetHeight(), frames.GetStride());
    };
    for (;;) {
        int32_t frame = -1;
        uint64_t missed = 0;
        const CSharedFrameReader::Result result = frames.VisitNext(sum, &frame, &missed);
        if (result == CSharedFrameReader::Result::Missed) {
            m_missed += missed;
            m_published += missed;
            continue;
        }
        if (result != CSharedFrameReader::Result::Frame)
            return;
        ++m_published;
        m_shots.push_back({std::move(signature), frame, m_published});
        m_newest = m_shots.back().signature;
    }
}

void ScenarioRunner::Pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Drain();
}

std::optional<FrameSignature> ScenarioRunner::NewestFrame(uint64_t* published)
{
    Drain();
    if (published)
        *published = m_shots.size();
    return m_newest;
}

std::chrono::milliseconds ScenarioRunner::Settle() const
{
    return m_frameScale < 1.0 ? kShortSettle : kStillSettle;
}

const Reference* ScenarioRunner::Find(const std::string& name) const
{
    const auto found = m_references.find(name);
    return found == m_references.end() ? nullptr : &found->second;
}

AirContent AirContent::Still(const FrameSignature& picture)
{
    AirContent content;
    content.pictures.push_back(picture);
    return content;
}

AirContent AirContent::Moving(const std::vector<FrameSignature>& frames)
{
    AirContent content;
    content.envelope.assign(static_cast<size_t>(FrameSignature::kColumns * FrameSignature::kRows), 0);
    for (const FrameSignature& frame : frames) {
        for (size_t cell = 0; cell < content.envelope.size(); ++cell)
            content.envelope[cell] |= frame.cells[cell * 4] > kFaintKey ? 1 : 0;
    }
    return content;
}

bool AirContent::Allows(const FrameSignature& frame, int* off) const
{
    if (!envelope.empty()) {
        int outside = 0;
        for (size_t cell = 0; cell < envelope.size(); ++cell)
            outside += frame.cells[cell * 4] > kFaintKey && envelope[cell] == 0 ? 1 : 0;
        *off = outside;
        return outside == 0;
    }
    *off = 255;
    for (const FrameSignature& picture : pictures) {
        *off = std::min(*off, frame.Distance(picture));
        if (*off <= kCellTolerance)
            return true;
    }
    return false;
}

bool AirContent::Proves(const FrameSignature& frame, int* off) const
{
    return Allows(frame, off) && (envelope.empty() || frame.CoveredCells() > 0);
}

testing::AssertionResult ScenarioRunner::Expect(AirContent expected, const std::string& what, bool moving,
                                                bool nothingNewIsFine)
{
    bool matched = false;
    bool anyShot = false;
    int settled = 0;
    int closest = 255;
    auto lastShot = Clock::now();
    const auto deadline = Clock::now() + kCheckpointWait;
    while (Clock::now() < deadline) {
        Pump();
        while (!m_shots.empty()) {
            const Shot shot = m_shots.front();
            m_shots.pop_front();
            lastShot = Clock::now();
            anyShot = true;
            int off = 255;
            if (matched ? expected.Allows(shot.signature, &off) : expected.Proves(shot.signature, &off)) {
                if (!matched)
                    m_firstMatch = shot.published;
                matched = true;
                ++settled;
                continue;
            }
            closest = std::min(closest, off);
            int before = 255;
            if (!matched && m_onAir.Allows(shot.signature, &before))
                continue;
            return testing::AssertionFailure() << "frame " << shot.frame << " on air shows neither what was there nor "
                                               << what << " (off by " << off << ", " << shot.signature.CoveredCells()
                                               << " cells covered)";
        }
        const bool quiet = Clock::now() - lastShot > Settle();
        // A still holds once FB1 has ended its play and every frame it
        // published is checked: no further frame can come. Without that
        // answer it holds after a moment without frames. "Unchanged" always
        // waits that moment: it checks that nothing new comes at all.
        const bool ended = matched && !moving && !nothingNewIsFine && PlayEndedAndChecked();
        const bool holds = matched && (quiet || ended || (moving && settled >= kMovingSettleFrames));
        if (holds || (nothingNewIsFine && !anyShot && quiet)) {
            m_onAir = std::move(expected);
            return testing::AssertionSuccess();
        }
    }
    return testing::AssertionFailure() << "air never showed " << what << " (closest off by " << closest << ")";
}

testing::AssertionResult ScenarioRunner::WaitNewestEmpty()
{
    auto lastShot = Clock::now();
    const auto deadline = Clock::now() + kCheckpointWait;
    while (Clock::now() < deadline) {
        Pump();
        // An output that never played has shown nothing (its shared frames,
        // made at start-up, hold nothing published).
        if (!m_reader->frames.IsOpen() || m_published == 0)
            return testing::AssertionSuccess();
        if (!m_shots.empty()) {
            lastShot = Clock::now();
            m_shots.clear();
        }
        if (m_newest && m_newest->IsEmpty() && (Clock::now() - lastShot > Settle() || PlayEndedAndChecked()))
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "air was not emptied";
}

bool ScenarioRunner::PlayEndedAndChecked()
{
    IRemoteFrameBuffers* buffers = Service<IRemoteFrameBuffers>();
    if (!buffers || buffers->IsBusy(kAirFrameBuffer))
        return false;
    // The frames published before the play ended are read now; any that
    // wait are checked first.
    Drain();
    return m_shots.empty();
}

testing::AssertionResult ScenarioRunner::SendTelnet(const std::string& bytes, const std::string& reply)
{
    std::string got;
    const bool answered = WhileServing([&] { got = Exchange(m_socket, bytes); });
    Drain();
    if (!answered || got != reply)
        return testing::AssertionFailure() << "the reply was \"" << got << "\", not \"" << reply << "\"";
    return testing::AssertionSuccess();
}

testing::AssertionResult ScenarioRunner::ReadOverPlay(const Step& step)
{
    if (!m_playing)
        return testing::AssertionFailure() << "no moving message was found playing before the read";
    const Play play = *m_playing;
    if (testing::AssertionResult read = SendTelnet(step.bytes, step.text); !read)
        return read;
    // Frames are counted, not time: a read that waited for the play's end
    // is answered after about all the frames the message plays.
    const uint64_t frames = m_published - play.since;
    if (frames * 2 >= play.length)
        return testing::AssertionFailure() << "the read was answered after " << frames << " frames of a message of "
                                           << play.length << ": it waited for the play's end";
    return testing::AssertionSuccess();
}

testing::AssertionResult ScenarioRunner::WaitEndOfPlay()
{
    IRemoteFrameBuffers* buffers = Service<IRemoteFrameBuffers>();
    if (!buffers)
        return testing::AssertionFailure() << "no frame buffers to ask";
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        Pump();
        if (!buffers->IsBusy(kAirFrameBuffer)) {
            // The output holds its last frame and publishes no other. A
            // check of the play that ran late may have taken that frame in
            // already: it is still what air shows, and the next checkpoint
            // compares it.
            Drain();
            if (m_shots.empty() && m_newest)
                m_shots.push_back({*m_newest, -1});
            return testing::AssertionSuccess();
        }
    }
    return testing::AssertionFailure() << "FB1 never ended its play";
}

testing::AssertionResult ScenarioRunner::WaitFrames(int32_t count)
{
    // The frame periods the output takes for them (a still that holds
    // publishes none meanwhile); every frame that comes must still be one
    // air may show.
    const int32_t frames = std::max<int32_t>(1, static_cast<int32_t>(count * m_frameScale));
    const auto until = Clock::now() + frames * kFramePeriod;
    while (Clock::now() < until) {
        Pump();
        while (!m_shots.empty()) {
            const Shot shot = m_shots.front();
            m_shots.pop_front();
            int off = 255;
            if (!m_onAir.Allows(shot.signature, &off))
                return testing::AssertionFailure() << "frame " << shot.frame << " changed what was on air (off by "
                                                   << off << ")";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult ScenarioRunner::RunStep(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Telnet:
        return SendTelnet(step.bytes, step.text);
    case Step::Kind::ReadOverPlay:
        return ReadOverPlay(step);
    case Step::Kind::Command:
        if (!m_commands || !m_commands(static_cast<uint32_t>(step.number)))
            return testing::AssertionFailure() << "command " << step.number << " was not taken";
        return testing::AssertionSuccess();
    case Step::Kind::Keys:
        if (!m_keys)
            return testing::AssertionFailure() << "no keys can be sent here";
        return m_keys(step.text);
    case Step::Kind::Button:
        if (!m_buttons)
            return testing::AssertionFailure() << "no buttons can be pressed here";
        return m_buttons(static_cast<uint32_t>(step.number), step.text);
    case Step::Kind::EndOfPlay:
        return WaitEndOfPlay();
    case Step::Kind::Frames:
        return WaitFrames(step.number);
    case Step::Kind::Shows:
    case Step::Kind::Playing: {
        const Reference* reference = Find(step.text);
        if (!reference)
            return testing::AssertionFailure() << "no reference " << step.text;
        m_playing.reset();
        if (step.kind == Step::Kind::Shows)
            return Expect(AirContent::Still(reference->held), "message " + step.text, false, false);
        testing::AssertionResult playing =
            Expect(AirContent::Moving(reference->frames), "message " + step.text + " playing", true, false);
        if (playing)
            m_playing = Play{m_firstMatch, reference->frames.size()};
        return playing;
    }
    case Step::Kind::Empty: {
        FrameSignature empty;
        empty.cells.assign(static_cast<size_t>(FrameSignature::kColumns * FrameSignature::kRows * 4), 0);
        return Expect(AirContent::Still(empty), "an empty key", false, false);
    }
    case Step::Kind::Unchanged:
        return Expect(m_onAir, "what was on air", !m_onAir.envelope.empty(), true);
    }
    return testing::AssertionFailure() << "unknown step";
}

testing::AssertionResult ScenarioRunner::Run(const Row& row)
{
    m_playing.reset();
    // Each row starts from an empty output: the remote stop with the erase.
    if (!m_clearBeforeRows && !m_onAir.pictures.empty()) {
        int index = 0;
        for (const Step& step : row.steps) {
            ++index;
            if (testing::AssertionResult done = RunStep(step); !done)
                return done << " (step " << index << " of \"" << row.name << "\")";
        }
        return testing::AssertionSuccess();
    }
    if (testing::AssertionResult off = SendTelnet(kTakeOffKeys, "*\r\n"); !off)
        return off << " (taking the last row off)";
    if (testing::AssertionResult empty = WaitNewestEmpty(); !empty)
        return empty << " (before the row)";
    FrameSignature empty;
    empty.cells.assign(static_cast<size_t>(FrameSignature::kColumns * FrameSignature::kRows * 4), 0);
    m_onAir = AirContent::Still(empty);
    int index = 0;
    for (const Step& step : row.steps) {
        ++index;
        if (testing::AssertionResult done = RunStep(step); !done)
            return done << " (step " << index << " of \"" << row.name << "\")";
    }
    return testing::AssertionSuccess();
}

} // namespace orvia::test::onair
