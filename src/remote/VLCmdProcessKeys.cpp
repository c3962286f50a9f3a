// Key emulation (the Y command and raw key strings): how an automation
// system reads a message by number into a frame buffer and takes it to air.

#include "remote/VLCmdProcess.h"

#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "remote/FieldReader.h"
#include "remote/VLConnection.h"
#include "remote/VLErrors.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"

#include <chrono>
#include <thread>

namespace {

using namespace orvia::vexlan;

// Key bytes.
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kReadKey = 0xF8;
constexpr unsigned char kShift = 0xD5;
constexpr unsigned char kAlternate = 0xCF;
constexpr unsigned char kFrameKey = 0xFE;
constexpr unsigned char kFrameKeyAlt = 0xCD;
constexpr unsigned char kTakeKey = 0xF9;
constexpr unsigned char kSelectKey = 0xF7;
constexpr unsigned char kRequestKey = 0xF3;
constexpr unsigned char kDirectoryEnd = 0xCE;
constexpr unsigned char kDigitSkip = 0xCA;
constexpr size_t kMaxDigits = 8;
// The stop modes of the frame keys: the frame key, Shift with it, and
// Shift and Alternate with it (which only asks whether the buffer exists).
constexpr int32_t kStopWithFrameKey = 2;
constexpr int32_t kStopWithShiftedFrameKey = 1;
constexpr int32_t kAskWhetherFrameBufferExists = 0;

constexpr auto kWaitStep = std::chrono::milliseconds(10);

unsigned char At(std::string_view keys, size_t i)
{
    return i < keys.size() ? static_cast<unsigned char>(keys[i]) : 0;
}

// A digit key: '0' to '9' or 0xC0 to 0xC9; -1 for any other byte.
int DigitOf(unsigned char key)
{
    if (key >= '0' && key <= '9')
        return key - '0';
    if (key >= 0xC0 && key <= 0xC9)
        return key - 0xC0;
    return -1;
}

// Lowers the application's keys-from-remote flag on every way out of the
// key walk.
class KeysFromRemote
{
public:
    explicit KeysFromRemote(orvia::IRemoteMainFrame& mainFrame) : m_mainFrame(mainFrame)
    {
        m_mainFrame.SetKeysFromRemote(true);
    }
    ~KeysFromRemote() { m_mainFrame.SetKeysFromRemote(false); }
    KeysFromRemote(const KeysFromRemote&) = delete;
    KeysFromRemote& operator=(const KeysFromRemote&) = delete;

private:
    orvia::IRemoteMainFrame& m_mainFrame;
};

// The take and its alternate: the operation bracketed by remote busy on and
// off.
int32_t RunBracketed(orvia::IRemoteMainFrame& mainFrame, int32_t (orvia::IRemoteMainFrame::*take)())
{
    mainFrame.SetRemoteBusy(true);
    const int32_t result = (mainFrame.*take)();
    mainFrame.SetRemoteBusy(false);
    return result;
}

} // namespace

int32_t CVLCmdProcess::ValidateFrameBufferId(int32_t number, bool strict) const
{
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    if (strict && buffers) {
        if (buffers->Count() > 0 && number >= 11 && number < 31)
            return number;
        if (buffers->IsPreview(number))
            return number > 4 ? -1 : number;
    }
    if (number < 3)
        return number;
    return buffers && buffers->Exists(number) ? number : -1;
}

// A frame-buffer field right after a key: the walk resumes at the second
// byte after its backslash, or right after the key when it is malformed.
int32_t CVLCmdProcess::KeyFrameBufferField(std::string_view keys, size_t& cursor, bool strict)
{
    size_t field = cursor;
    int32_t number = 0;
    if (!ParseIntField(keys, field, number))
        return -1;
    cursor = std::min(field + 1, keys.size());
    return ValidateFrameBufferId(number, strict);
}

int32_t CVLCmdProcess::DoKeys(std::string_view keys)
{
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (!mainFrame)
        return kInvalidOperation;
    size_t i = 0;
    while (i < keys.size() && keys[i] == '\\')
        ++i;
    if (i >= keys.size())
        return kBadFormat;
    KeysFromRemote keysFromRemote(*mainFrame);
    while (i < keys.size()) {
        const unsigned char key = At(keys, i);
        if (DigitOf(key) >= 0) {
            std::string number;
            while (i < keys.size() && number.size() < kMaxDigits && (DigitOf(At(keys, i)) >= 0 || At(keys, i) == kDigitSkip)) {
                if (At(keys, i) != kDigitSkip)
                    number.push_back(static_cast<char>('0' + DigitOf(At(keys, i))));
                ++i;
            }
            if (At(keys, i) == kShift)
                ++i;
            if (At(keys, i) != kReadKey)
                return kIllegalFilename;
            ++i;
            m_readMode = m_requestExternal ? 0 : 2;
            const int32_t result = ReadMessage(number);
            if (result == kInvalidOperation || result == kAnimating || result == kTimedOut)
                return result;
            if (result != 0)
                return kMessageNotFound;
            continue;
        }
        ++i;
        switch (key) {
        case kEscape:
            mainFrame->StopByEscape(KeyFrameBufferField(keys, i, false));
            break;
        case kFrameKey:
        case kFrameKeyAlt:
            mainFrame->StopFrameBuffer(KeyFrameBufferField(keys, i, false), kStopWithFrameKey);
            break;
        case kTakeKey:
            // The protocol's take key swaps the output with its group's
            // other output ("Swap output").
            if (const int32_t result = mainFrame->SwapOutput(); result != 0)
                return result;
            break;
        case kAlternate:
            if (At(keys, i) == kTakeKey) {
                const int a = At(keys, i + 1) >= '1' && At(keys, i + 1) <= '4' ? At(keys, i + 1) - '1' : 1;
                const int b = At(keys, i + 2) >= '1' && At(keys, i + 2) <= '4' ? At(keys, i + 2) - '1' : 0;
                i = std::min(i + 3, keys.size());
                orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
                if (buffers && buffers->IsPreview(a) && buffers->IsPreview(b))
                    mainFrame->SwapFrameBuffers(a, b);
            }
            break;
        case kShift: {
            const int32_t result = DoShiftedKey(keys, i, *mainFrame);
            if (result != 0)
                return result == -1 ? 0 : result;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

// The keys after 0xD5. Answers 0 to go on, -1 to end the walk with success,
// or an error that ends it.
int32_t CVLCmdProcess::DoShiftedKey(std::string_view keys, size_t& i, orvia::IRemoteMainFrame& mainFrame)
{
    const unsigned char key = At(keys, i);
    if (key == kFrameKey) {
        ++i;
        mainFrame.StopFrameBuffer(KeyFrameBufferField(keys, i, false), kStopWithShiftedFrameKey);
    } else if (key == kAlternate && At(keys, i + 1) == kFrameKey) {
        i += 2;
        mainFrame.StopFrameBuffer(KeyFrameBufferField(keys, i, false), kAskWhetherFrameBufferExists);
    } else if (key == kTakeKey) {
        ++i;
        return RunBracketed(mainFrame, &orvia::IRemoteMainFrame::TransferSceneToOutput);
    } else if (key == kAlternate && At(keys, i + 1) == kTakeKey) {
        i += 2;
        return RunBracketed(mainFrame, &orvia::IRemoteMainFrame::PreviewOnPairedOutput);
    } else if (key == kSelectKey) {
        ++i;
        return SelectFrameBufferKey(keys, i, mainFrame);
    } else if (key == kRequestKey) {
        ++i;
        int32_t number = KeyFrameBufferField(keys, i, true);
        orvia::RemoteReadRequest request;
        request.frameBuffer = number < 0 ? 1 : number;
        request.value3 = -1;
        mainFrame.PostReadRequest(request);
    } else if (key == 'D') {
        ++i;
        const size_t end = keys.find(static_cast<char>(kDirectoryEnd), i);
        if (end == std::string_view::npos) {
            SetMessageDirectoryFromCommand(keys.substr(i));
            return -1;
        }
        const int32_t result = SetMessageDirectoryFromCommand(keys.substr(i, end - i));
        if (result != 0)
            return result;
        i = end + 1;
    } else if (key == 'V') {
        ++i;
        const std::string_view rest = keys.substr(i);
        DoStatusCommand(rest);
        i = std::min(i + 1, keys.size());
    }
    return 0;
}

int32_t CVLCmdProcess::SelectFrameBufferKey(std::string_view keys, size_t& i, orvia::IRemoteMainFrame& mainFrame)
{
    const unsigned char digit = At(keys, i);
    if (i < keys.size())
        ++i;
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    if (digit < '0' || digit > '9' || !buffers)
        return kBadFrameBufferId;
    const int32_t number = digit - '0';
    if (!buffers->Exists(number) || (number == 0 && buffers->Count() > 2))
        return kBadFrameBufferId;
    mainFrame.SelectFrameBuffer(number);
    return 0;
}

bool CVLCmdProcess::WaitInSteps(const std::function<bool()>& done, uint32_t limitMs, std::chrono::milliseconds step,
                                const IVLConnection* connection) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    const auto givenUp = [&] { return m_shutdown.load() || (connection && connection->Closing()); };
    const bool pumping = orvia::UiThread::IsUiThread();
    for (;;) {
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (givenUp() || now >= deadline)
            return false;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(step, deadline - now));
        if (pumping)
            orvia::WaitPumping(givenUp, static_cast<uint32_t>(wait.count()), static_cast<uint32_t>(wait.count()));
        else
            std::this_thread::sleep_for(wait);
    }
}

bool CVLCmdProcess::WaitForPlayDone(int32_t number, const IVLConnection* connection)
{
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    if (!buffers)
        return true;
    if (WaitInSteps([&] { return !buffers->IsBusy(number); }, m_playDoneLimitMs.load(), kWaitStep, connection))
        return true;
    Log(7, "VLStatus", "Frame buffer " + std::to_string(number) + " did not finish playing in time");
    return false;
}

bool CVLCmdProcess::WaitBeforeRead(int32_t number, const IVLConnection* connection)
{
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    if (buffers && buffers->HasOverlay(number))
        return true;
    return WaitForPlayDone(number, connection);
}

int32_t CVLCmdProcess::ReadMessage(const std::string& numberText)
{
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (!mainFrame)
        return kInvalidOperation;
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    const int32_t current = buffers ? buffers->CurrentNumber() : -1;
    if (current >= 0 && !WaitBeforeRead(current, m_connection))
        return kTimedOut;
    orvia::RemoteReadRequest request;
    request.numberText = numberText;
    request.frameBuffer = current < 0 ? 0 : current;
    if (mainFrame->ReadMessage(request, m_requestExternal))
        return 0;
    return MainFrameBusy(*mainFrame) ? kTimedOut : kMessageNotFound;
}
