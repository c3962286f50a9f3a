// Fuzz target: the remote-control protocol as a serial port or telnet
// session delivers it: framing (CCommandBuffer), the frame checks
// (orvia::vexlan::ParseCommandFrame) and every command handler behind the
// command processor (CVLCmdProcess::Receive), with a main frame and frame
// buffers that accept everything and never keep a command waiting.
//
// Input: the byte stream; a NUL-free first byte above 0xF0 splits the rest
// into reads of (byte - 0xF0) * 37 bytes, else the stream comes in one read;
// a first byte 0xEF makes the rest one command from automation (VLCommand),
// which must get no reply; a first byte 0xF0 makes the rest one read of a Unicode connection
// (UTF-16LE).
//
// Checked besides crashes and hangs: the command buffer never holds more than
// its capacity; every reply ends with CR LF; a frame's handler text is part
// of the command (for a Unicode stream also as one Unicode command, whose
// checksum sums the characters' low bytes); the processor is idle between
// reads; the message directory stays inside the message roots (the
// message folder, which holds one sub-folder, while a folder beside it is
// no root); and no file W writes there is named by a negative number or
// one above 99999999.

#include "FuzzSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/CommandFrame.h"
#include "remote/MessageName.h"
#include "remote/MessageRoots.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

using orvia::fuzz::Fail;

namespace {

class AcceptingMainFrame : public orvia::IRemoteMainFrame
{
public:
    bool ReadMessage(const orvia::RemoteReadRequest& request, bool) override { return request.numberText.size() % 2 == 0; }
    void PostReadRequest(const orvia::RemoteReadRequest&) override {}
    bool PlayFrameBuffer(const orvia::RemoteReadRequest& request) override { return request.frameBuffer != 2; }
    intptr_t ReadAndPlay(const orvia::RemotePlayRecord& record, bool) override { return record.path.size() % 2; }
    int32_t SendEffect(const orvia::RemoteEffectRecord&) override { return 0; }
    bool SendDeviceValues(const orvia::RemoteDeviceValues&) override { return true; }
    bool RemoteReadNext(int32_t start) override { return start % 2 == 0; }
    bool RemoteReadPrevious(int32_t start) override { return start % 2 != 0; }
    int32_t TransferSceneToOutput() override { return 0; }
    int32_t SwapOutput() override { return 0; }
    int32_t PreviewOnPairedOutput() override { return 0; }
    int32_t EraseAllOutputs() override { return 0; }
    int32_t EraseActiveOutput() override { return 0; }
    int32_t EditSceneOnOutput() override { return 0; }
    intptr_t ToggleLiveRendering() override { return 1; }
    bool IsOnAir() override { return true; }
    void SelectFrameBuffer(int32_t) override {}
    intptr_t StopByEscape(int32_t) override { return 1; }
    intptr_t StopFrameBuffer(int32_t number, int32_t mode) override { return mode == 0 ? number != 2 : 1; }
    void SwapFrameBuffers(int32_t, int32_t) override {}
    void SetRemoteBusy(bool) override {}
    intptr_t GoToFrame(int32_t, int32_t code) override { return code % 2; }
    intptr_t CheckWarningNumbers(int32_t, int32_t number) override { return number % 3 == 0 ? 0x4135 : 0; }
    void SetSaveLoadLetter(char) override {}
    bool IsKeypadMessageLoaded() override { return true; }
    bool KeypadLoadSucceeded() override { return true; }
    bool IsKeypadLoadReady() override { return true; }
    void UnloadKeypadMessage() override {}
    void ClearKeypadMessage() override {}
    int32_t UpdateObjectText(const orvia::RemoteTextUpdate& update) override { return update.field % 2 ? 0x412E : 0; }
    bool ExternalUpdate(const std::u16string&, const std::vector<int32_t>&, uint32_t, intptr_t* result) override
    {
        *result = 0;
        return true;
    }
    uint32_t RunMacro(const std::string& code) override { return code.size() % 3 == 0 ? 0 : 0xA001F20Eu; }
    bool HasMacro(const std::string& name) override { return name == "Foo"; }
    void SetKeysFromRemote(bool) override {}
    bool ModalPromptOpen() override { return false; }
    bool IsLoadingMessage() override { return false; }
    void ShowStatus(const std::string&) override {}
    void FireStatus(const std::string&, int32_t) override {}
};

class IdleFrameBuffers : public orvia::IRemoteFrameBuffers
{
public:
    int32_t CurrentNumber() override { return 1; }
    int32_t Count() override { return 3; }
    bool Exists(int32_t number) override { return number >= 0 && number <= 2; }
    bool IsPreview(int32_t number) override { return number == 2; }
    bool IsBusy(int32_t) override { return false; }
    bool IsLoading(int32_t) override { return false; }
    void ReleasePause(int32_t) override {}
    int32_t ShownScene(int32_t) override { return 1; }
};

class CheckingConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override
    {
        const std::string_view text(data, length);
        const std::string_view end = wide ? std::string_view("\r\0\n\0", 4) : std::string_view("\r\n");
        if (length < end.size() || text.substr(length - end.size()) != end)
            Fail("a reply that does not end with CR LF");
        return true;
    }
    bool wide = false;
    std::string Label() const override { return "fuzz"; }
};

// The connection of a command from automation (VLCommand): nothing may
// answer on it.
class SilentConnection : public IVLConnection
{
public:
    bool Send(const char*, size_t) override { Fail("a command from automation was answered"); }
    std::string Label() const override { return "VL-A"; }
};

// A first byte 0xEF: the rest is one command from automation, with CR LF
// added as VLCommand adds it.
constexpr unsigned char kAutomationCommand = 0xEF;

AcceptingMainFrame g_mainFrame;
IdleFrameBuffers g_frameBuffers;
CVLCmdProcess* g_processor = nullptr;
MessageRoots* g_roots = nullptr;

// A file W wrote under a name that no message number has.
void CheckWrittenNames(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const size_t dot = name.rfind(".orv");
        if (dot != std::string::npos && dot + 4 == name.size() &&
            orvia::vexlan::IsNumberOutOfRange(std::string_view(name).substr(0, dot)))
            Fail("W wrote %s, a number no message carries", name.c_str());
    }
}

// The message directory after the commands of `input`, and what W wrote there.
void CheckMessageFolder(std::string_view input)
{
    const std::string directory = g_processor->MessageDirectory();
    if (!g_roots->Contains(directory))
        Fail("M left the message roots for %s", directory.c_str());
    if (input.find('W') != std::string_view::npos || input.find('w') != std::string_view::npos)
        CheckWrittenNames(directory);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::InstallService<orvia::IRemoteMainFrame>(&g_mainFrame);
    orvia::InstallService<orvia::IRemoteFrameBuffers>(&g_frameBuffers);
    static CVLCmdProcess processor;
    const std::string folder = orvia::fuzz::PrivatePath("messages");
    ::mkdir(folder.c_str(), 0700);
    // An ordinary message that W may name as its template.
    if (FILE* message = std::fopen((folder + "/00000500.orv").c_str(), "wb")) {
        std::fputs("an ordinary message", message);
        std::fclose(message);
    }
    ::mkdir((folder + "/sub").c_str(), 0700);
    ::mkdir(orvia::fuzz::PrivatePath("beside").c_str(), 0700);
    processor.SetMessageDirectory(folder);
    static MessageRoots roots({folder});
    processor.SetMessageRoots(roots);
    g_roots = &roots;
    processor.SetPlayDoneLimit(0);
    g_processor = &processor;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) == kAutomationCommand) {
        g_processor->SetUnicodeIO(false);
        SilentConnection silent;
        g_processor->Dispatch(std::string(bytes.substr(1)) + "\r\n", &silent, true);
        g_processor->ClearExternalWait();
        CheckMessageFolder(bytes);
        return 0;
    }
    size_t chunk = bytes.size();
    std::string_view stream = bytes;
    const bool wide = !bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xF0;
    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) >= 0xF0) {
        chunk = wide ? bytes.size() : (static_cast<unsigned char>(bytes[0]) - 0xF0u) * 37u;
        stream.remove_prefix(1);
    }
    g_processor->SetUnicodeIO(wide);
    CCommandBuffer buffer;
    CheckingConnection connection;
    connection.wide = wide;
    for (size_t at = 0; at < stream.size(); at += chunk) {
        const std::string_view piece = stream.substr(at, chunk);
        g_processor->Receive(piece.data(), piece.size(), buffer, &connection);
        if (buffer.Index() > CCommandBuffer::kCapacity || buffer.WideIndex() > CCommandBuffer::kWideCapacity)
            Fail("the command buffer grew past its capacity");
        if (g_processor->State() == CVLCmdProcess::kParsing)
            Fail("the processor stayed busy after a read");
    }
    // A pending external update would refuse the next input's commands.
    g_processor->ClearExternalWait();
    CheckMessageFolder(stream);
    const orvia::vexlan::CommandFrame frame = orvia::vexlan::ParseCommandFrame(stream, 3);
    if (frame.error == 0 && (frame.body.size() > stream.size() || stream.find(frame.body) == std::string_view::npos))
        Fail("a handler text that is not part of its command");
    if (wide) {
        // The stream as one Unicode command: its characters, and one byte a
        // character for the handlers (the checksum sums the low bytes).
        std::u16string characters;
        std::string narrow;
        for (size_t at = 0; at + 1 < stream.size(); at += 2) {
            const auto c = static_cast<char16_t>(static_cast<unsigned char>(stream[at]) |
                                                 (static_cast<unsigned char>(stream[at + 1]) << 8));
            characters.push_back(c);
            narrow.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        }
        const orvia::vexlan::CommandFrame wideFrame = orvia::vexlan::ParseCommandFrame(narrow, 3, characters);
        if (wideFrame.error == 0 && (wideFrame.bodyOffset + wideFrame.body.size() > narrow.size() ||
                                     narrow.compare(wideFrame.bodyOffset, wideFrame.body.size(), wideFrame.body) != 0))
            Fail("a Unicode handler text that is not where its command holds it");
    }
    return 0;
}
