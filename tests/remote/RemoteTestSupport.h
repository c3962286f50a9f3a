#pragma once

// The fake host behind the remote commands' ports: a main frame that notes
// every call as a line: the main frame's message or command it stands for
// ("581(0,1)" for the remote busy flag, "cmd 1543" for "Transfer scene to
// output"), or what it reads ("read 1234 fb1"); frame buffers whose state the
// test sets, and a connection that collects replies.

#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvia::test {

class FakeRemoteMainFrame : public orvia::IRemoteMainFrame
{
public:
    bool ReadMessage(const orvia::RemoteReadRequest& request, bool post) override;
    void PostReadRequest(const orvia::RemoteReadRequest& request) override;
    bool PlayFrameBuffer(const orvia::RemoteReadRequest& request) override;
    intptr_t ReadAndPlay(const orvia::RemotePlayRecord& record, bool post) override;
    int32_t SendEffect(const orvia::RemoteEffectRecord& record) override;
    bool SendDeviceValues(const orvia::RemoteDeviceValues& values) override;
    bool RemoteReadNext(int32_t start) override;
    bool RemoteReadPrevious(int32_t start) override;
    int32_t TransferSceneToOutput() override;
    int32_t SwapOutput() override;
    int32_t PreviewOnPairedOutput() override;
    int32_t EraseAllOutputs() override;
    int32_t EraseActiveOutput() override;
    int32_t EditSceneOnOutput() override;
    intptr_t ToggleLiveRendering() override;
    bool IsOnAir() override;
    void SelectFrameBuffer(int32_t number) override;
    intptr_t StopByEscape(int32_t number) override;
    intptr_t StopFrameBuffer(int32_t number, int32_t mode) override;
    void SwapFrameBuffers(int32_t first, int32_t second) override;
    void SetRemoteBusy(bool busy) override;
    intptr_t GoToFrame(int32_t kind, int32_t code) override;
    intptr_t CheckWarningNumbers(int32_t kind, int32_t number) override;
    void SetSaveLoadLetter(char letter) override;
    bool IsKeypadMessageLoaded() override;
    bool KeypadLoadSucceeded() override;
    bool IsKeypadLoadReady() override;
    void UnloadKeypadMessage() override;
    void ClearKeypadMessage() override;
    int32_t UpdateObjectText(const orvia::RemoteTextUpdate& update) override;
    bool ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                        intptr_t* result) override;
    uint32_t RunMacro(const std::string& code) override;
    bool HasMacro(const std::string& name) override;
    void SetKeysFromRemote(bool on) override;
    bool ModalPromptOpen() override { return modalPrompt; }
    bool IsLoadingMessage() override { return loadingMessage; }
    void ShowStatus(const std::string& text) override;
    void FireStatus(const std::string& text, int32_t) override;
    // The status events fired so far, and clears them.
    std::vector<std::string> TakeFiredStatuses();
    void AnnounceSocketClosed() override { ++socketClosures; }
    // How often the port manager said its telnet socket closed.
    std::atomic<int> socketClosures{0};

    // The calls so far, one line each, and clears them.
    std::vector<std::string> TakeCalls();
    std::vector<std::string> Calls() const;
    void Note(const std::string& line);

    std::set<std::string> readableMessages;   // number texts ReadMessage accepts
    std::set<std::string> macros;
    uint32_t macroResult = 0;
    // The answer of every operation the main frame serves by a message.
    intptr_t sendAnswer = 0;
    int32_t updateResult = 0;
    bool modalPrompt = false;
    // A message load runs: the main frame refuses what is sent (not posted) to it.
    bool loadingMessage = false;
    bool playSucceeds = true;
    // The field data of the last read and play.
    std::string lastPlayData;
    std::atomic<bool> keysFromRemote{false};
    std::atomic<int> keysRaised{0};
    std::string lastStatus;
    std::string lastMacro;
    orvia::RemoteTextUpdate lastUpdate;
    orvia::RemoteEffectRecord lastEffect;
    std::vector<int32_t> lastFields;
    std::u16string lastUpdateText;
    uint32_t lastTimeout = 0;

private:
    // Notes the main frame's message (as "n(wParam,lParam)", n its number
    // above WM_USER) and answers sendAnswer.
    intptr_t NoteMessage(uint32_t message, intptr_t wParam, intptr_t lParam);
    // Notes the main frame's command ("cmd <id>") and answers 0.
    int32_t NoteCommand(uint32_t command);

    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_firedStatuses;
};

class FakeRemoteFrameBuffers : public orvia::IRemoteFrameBuffers
{
public:
    int32_t CurrentNumber() override { return current; }
    int32_t Count() override { return static_cast<int32_t>(existing.size()); }
    bool Exists(int32_t number) override { return existing.count(number) != 0; }
    bool IsPreview(int32_t number) override { return previews.count(number) != 0; }
    bool IsBusy(int32_t number) override { return busy.count(number) != 0 && busyPolls-- > 0; }
    bool IsLoading(int32_t) override { return false; }
    bool HasOverlay(int32_t number) override { return overlays.count(number) != 0; }
    void ReleasePause(int32_t number) override { released = number; }
    int32_t ShownScene(int32_t) override { return 7; }
    double FrameRate(int32_t) override { return frameRate; }
    // Unknown by default: no settle time after a play.
    std::atomic<double> frameRate{0.0};
    // A device that takes values when `deviceAnswer` is 0, refuses them
    // with it otherwise; none (105) by default.
    int32_t PrepareDeviceValues(orvia::RemoteDeviceValues& values) override
    {
        if (deviceAnswer == 0 && values.values.size() > 1)
            values.values[1] *= 4;
        lastDeviceValues = values;
        return deviceAnswer;
    }
    int32_t deviceAnswer = kNoDeviceForValues;
    orvia::RemoteDeviceValues lastDeviceValues;

    std::atomic<int32_t> current{1};
    std::set<int32_t> existing{0, 1, 2};
    std::set<int32_t> previews;
    std::set<int32_t> busy;
    // Frame buffers with an output scene manager apart from their canvas.
    std::set<int32_t> overlays;
    // How many more times a busy frame buffer answers busy.
    std::atomic<int> busyPolls{0};
    int32_t released = -100;
};

// A connection that keeps everything sent on it.
class RecordingConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override;
    std::string Label() const override { return "test"; }
    std::string Take();

private:
    std::mutex m_lock;
    std::string m_bytes;
};

} // namespace orvia::test
