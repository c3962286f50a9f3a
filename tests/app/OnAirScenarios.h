#pragma once

// The on-air scenario harness: rows of steps an operator or an automation
// system takes (telnet bytes, main-frame commands, editor keys, waits for
// frames) with checkpoints on the frames FB1 publishes (its shared frames,
// read as another program reads them). The program runs in this process
// (COrviaApp, headless or with its windows); each checkpoint compares what
// is on air with a reference: the same message played alone on a fresh
// output, by a fresh `orvia --headless` of its own made in the same test run
// (so that the references follow whatever the sample messages hold).
//
// Frames are compared by their signatures: the mean key and colour of each
// cell of a grid over the picture (a message drawn over another, or a
// message missing, changes whole cells; the last bit of an edge does not).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class COrviaApp;

namespace orvia::test::onair {

// A frame reduced to the mean key, red, green and blue of each grid cell.
struct FrameSignature
{
    static constexpr int kColumns = 64;
    static constexpr int kRows = 36;

    // From BGRA pixels, `stride` bytes a row.
    static FrameSignature Of(const uint8_t* pixels, int width, int height, int stride);
    // The largest difference of one cell value (0 to 255).
    int Distance(const FrameSignature& other) const;
    // Nothing covers the picture: an empty key.
    bool IsEmpty() const;
    // Cells with any key, for failure texts.
    int CoveredCells() const;

    std::vector<uint8_t> cells; // kColumns x kRows x 4
};

// What a fresh output showed of one sequence played alone: every frame it
// published, and the frame it holds once the play has ended.
struct Reference
{
    std::vector<FrameSignature> frames;
    FrameSignature held;
};

// What air may show at a checkpoint: one of some pictures as they are (a
// still), or, for a moving message (its frames depend on when each was
// drawn), any picture whose covered cells lie within the cells its frames
// ever covered.
struct AirContent
{
    std::vector<FrameSignature> pictures;
    std::vector<uint8_t> envelope; // moving: 1 for each cell it may cover; empty otherwise

    static AirContent Still(const FrameSignature& picture);
    static AirContent Moving(const std::vector<FrameSignature>& frames);
    // `off` receives how far the frame is from it (cell values, or cells
    // outside the envelope).
    bool Allows(const FrameSignature& frame, int* off) const;
    // A frame that shows it is on air (a moving one: covering some cell).
    bool Proves(const FrameSignature& frame, int* off) const;
};

// One sequence a reference is made of: the telnet commands, each with the
// reply expected.
struct ReferenceSpec
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> commands;
};

// The steps of a row.
struct Step
{
    enum class Kind
    {
        Telnet,      // send `bytes`, expect the reply `text`
        ReadOverPlay, // the same while air plays a moving message: the reply comes before it could have ended
        Command,     // the main frame's command `number`
        Keys,        // editor keys `text` (the suite's key sender knows them)
        Button,      // the editor's tool-bar button of command `number`, the dialog it opens answered with `text`
        EndOfPlay,   // wait until FB1 has ended its play
        Frames,      // wait for `number` more frames on air
        Shows,       // air holds reference `text` (its held frame)
        Playing,     // air shows a frame of reference `text` as it plays
        Empty,       // air shows an empty key
        Unchanged,   // air still shows what the last checkpoint found
    };
    Kind kind;
    std::string bytes;
    std::string text;
    int32_t number = 0;
};

struct Row
{
    std::string name;
    std::vector<Step> steps;
};

// Step makers.
Step Read(int32_t number);
Step ReadRefused(int32_t number); // a read that fails (missing or damaged message)
// A read while air plays a moving message (the last Playing checkpoint's):
// it must be answered before that message could have played to its end,
// that is within fewer frames on air than half the frames its reference
// played, counted from its first frame on air.
Step ReadOverPlay(int32_t number);
Step Telnet(std::string bytes, std::string reply);
Step Command(uint32_t command);
Step Keys(std::string keys);
// A click on the tool-bar button of `command`; `choice` names what is chosen
// in the dialog it opens (empty: the dialog is confirmed as it opens).
Step Button(uint32_t command, std::string choice = {});
Step EndOfPlay();
Step Frames(int32_t count);
Step Shows(std::string reference);
Step Playing(std::string reference);
Step Empty();
Step Unchanged();

// The telnet command that stores the template data message 1234 for
// message 1.
std::string TemplateDataCommand();

// The references every row needs.
std::vector<ReferenceSpec> ReferenceSpecs();
// The rows every run takes (telnet and main-frame commands only).
std::vector<Row> CommonRows();
// The same rows with fewer frames, for repetitions: a crawl is followed by
// the next step after its first frames instead of played to its end.
std::vector<Row> RepetitionRows();

// Xvfb on a display number of its own, for the runs with the editor's
// windows; stopped with the object.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // ":<number>", empty when Xvfb could not start.
    const std::string& Name() const { return m_name; }

private:
    int m_pid = -1;
    std::string m_name;
};

// The settings and the messages of a run: a folder holding the sample
// messages (and a damaged message 7), the telnet port, the program's file.
class ScenarioSetup
{
public:
    ScenarioSetup();
    const std::string& MessageFolder() const { return m_messages; }
    std::string ImageFolder() const;
    uint16_t TelnetPort() const { return m_port; }
    // The settings file text for a program of its own.
    std::string RegistryText(uint16_t port) const;
    // Makes every reference with fresh programs, one each: headless, or
    // with their windows on `display` (the editor). With `rows`, only the
    // references their checkpoints name.
    testing::AssertionResult MakeReferences(std::map<std::string, Reference>* references,
                                            const std::string& display = {},
                                            const std::vector<Row>* rows = nullptr) const;
    // Puts the settings into this process's store (before the application starts).
    void ApplyToThisProcess() const;

private:
    // One reference made by a fresh program of its own.
    testing::AssertionResult MakeReference(const ReferenceSpec& spec, const std::string& display,
                                           Reference* made) const;

    std::string m_root;
    std::string m_messages;
    uint16_t m_port;
};

// The application of this process on air: rows run on this (the
// user-interface) thread, which serves the main frame meanwhile.
class ScenarioRunner
{
public:
    using KeySender = std::function<testing::AssertionResult(const std::string& keys)>;
    using CommandRunner = std::function<bool(uint32_t command)>;
    using ButtonPresser = std::function<testing::AssertionResult(uint32_t command, const std::string& choice)>;

    ScenarioRunner(COrviaApp& app, uint16_t telnetPort, const std::map<std::string, Reference>& references);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    void SetKeySender(KeySender sender) { m_keys = std::move(sender); }
    void SetCommandRunner(CommandRunner runner) { m_commands = std::move(runner); }
    void SetButtonPresser(ButtonPresser presser) { m_buttons = std::move(presser); }
    // With a scale below 1 the waits for frames are shorter (repetitions).
    void SetFrameScale(double scale) { m_frameScale = scale; }
    // Without the clearing, a row starts from what the row before left on
    // air (repetitions of one row follow each other so).
    void SetClearBeforeRows(bool clear) { m_clearBeforeRows = clear; }

    testing::AssertionResult Connect();
    // Every step of the row; air is emptied first (the remote stop with the
    // erase), so that each row starts from an empty output.
    testing::AssertionResult Run(const Row& row);

    // The newest frame read from air, and how many read frames wait to be checked.
    std::optional<FrameSignature> NewestFrame(uint64_t* waiting = nullptr);
    // Frames published that the runner could not read in time.
    uint64_t GetMissedFrames() const { return m_missed; }

private:
    // A frame FB1 published, as the runner read it.
    struct Shot
    {
        FrameSignature signature;
        int32_t frame = -1;
        uint64_t published = 0; // m_published once it was read
    };
    // Pumps this thread's events for a moment and takes in the frames
    // published meanwhile.
    void Pump();
    void Drain();
    // Reads frames until `expected` holds for `settle` frames (or for a
    // still, a moment without frames); every frame before must be one
    // `m_onAir` allows. The expected frames become what is on air.
    // A moving message's checkpoint passes after a few matching frames;
    // with `nothingNewIsFine` it passes as well when no frame comes at all.
    testing::AssertionResult Expect(AirContent expected, const std::string& what, bool moving,
                                    bool nothingNewIsFine);
    // Whether FB1 has ended its play (it publishes no further frame) and
    // every frame it published has been taken in and checked.
    bool PlayEndedAndChecked();
    // Waits until the newest frame on air is an empty key (before a row).
    testing::AssertionResult WaitNewestEmpty();
    testing::AssertionResult RunStep(const Step& step);
    testing::AssertionResult SendTelnet(const std::string& bytes, const std::string& reply);
    testing::AssertionResult ReadOverPlay(const Step& step);
    testing::AssertionResult WaitEndOfPlay();
    testing::AssertionResult WaitFrames(int32_t count);
    const Reference* Find(const std::string& name) const;
    // How long a still must hold without a further frame.
    std::chrono::milliseconds Settle() const;

    COrviaApp& m_app;
    uint16_t m_port;
    const std::map<std::string, Reference>& m_references;
    KeySender m_keys;
    CommandRunner m_commands;
    ButtonPresser m_buttons;
    double m_frameScale = 1.0;
    bool m_clearBeforeRows = true;
    int m_socket = -1;
    struct Reader;
    std::unique_ptr<Reader> m_reader;
    std::deque<Shot> m_shots;             // read, not yet checked
    AirContent m_onAir;                   // what air may show now
    uint64_t m_missed = 0;
    uint64_t m_published = 0;             // frames published (read or missed) so far
    uint64_t m_firstMatch = 0;            // m_published at the last checkpoint's first matching frame
    // The moving message the last Playing checkpoint found on air: where its
    // frames began (m_published) and how many its reference played.
    struct Play
    {
        uint64_t since = 0;
        size_t length = 0;
    };
    std::optional<Play> m_playing;
    std::optional<FrameSignature> m_newest; // the last frame read
};

} // namespace orvia::test::onair
