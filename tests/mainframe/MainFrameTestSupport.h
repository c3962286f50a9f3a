#pragma once

// The fixture of the main frame's tests: a canvas document on three real
// frame buffers (FB0 to FB2, FB1 current) in its own message folder, published
// as the program publishes it, a main frame on a settings file of its own,
// and fakes of the window, the extended events and the macro recorder that
// note what they are given.

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/ExtendedEvents.h"
#include "mainframe/ports/FrameWindow.h"
#include "mainframe/ports/RemoteControl.h"
#include "output/FakeFrameTarget.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneStreamSections.h"
#include "platform/messaging/Messaging.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CWindow2D;

namespace orvia::test {

// FB1 of the test canvas: an output that plays (kind 8, as the virtual
// output), with the cut effects a test gives it (none at first).
class PlayingOutput : public CFrameBuffer
{
public:
    using CFrameBuffer::CFrameBuffer;
    int32_t GetOutputKind() const override { return 8; }
    IOutputCutEffect* GetCutEffectIn() override { return effectIn.load(); }
    IOutputCutEffect* GetEffectOutFor(CPlayItem*) override { return effectOut.load(); }
    // While `stalled` is set the play thread stops inside the next frame it
    // makes (an output that no longer finishes its frames).
    void BeforeFrame();
    FrameBeforeTarget frameTarget{*this, [this] { BeforeFrame(); }};
    // Read by the play thread as well.
    std::atomic<IOutputCutEffect*> effectIn{nullptr};
    std::atomic<IOutputCutEffect*> effectOut{nullptr};
    std::atomic<bool> stalled{false};
};

// The channels of the test canvas: real frame buffers numbered from 0; FB1
// plays (kind 8, as the virtual output), the others have the base back-end
// (an output that shows nothing).
class TestFrameBuffers : public IFrameBufferManager
{
public:
    explicit TestFrameBuffers(int count);
    ~TestFrameBuffers() override;
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t number) const override;
    CSceneGraph* GetScene(int32_t number) const override;
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
    int32_t current = 1;
};

class NotedWindow : public IFrameWindow
{
public:
    void ShowStatusMessage(const QString& text) override { status.push_back(text); }
    void SetStatusText(const QString& text, uint32_t colour) override { coloured.emplace_back(text, colour); }
    void SetPositionText(const QString& text, uint32_t colour) override { positions.emplace_back(text, colour); }
    void CloseErrorMessage() override { ++closed; }
    void ShowErrorMessage(const QString& text) override { errors.push_back(text); }
    bool IsModalPromptOpen() const override { return modal; }
    bool IsPlayoutMode() const override { return playout; }
    void RepaintWhole() override { ++repaints; }
    void ShowPerformanceMeter(bool show, bool relayout) override { meters.emplace_back(show, relayout); }

    std::vector<QString> status;
    std::vector<std::pair<QString, uint32_t>> coloured;
    std::vector<std::pair<QString, uint32_t>> positions;
    std::vector<QString> errors;
    int closed = 0;
    int repaints = 0;
    std::vector<std::pair<bool, bool>> meters;
    bool modal = false;
    bool playout = false;
};

class NotedEvents : public IExtendedEvents
{
public:
    void FireEventEx(int32_t id, int32_t frameBuffer) override { events.emplace_back(id, frameBuffer); }
    std::vector<std::pair<int32_t, int32_t>> events;
};

class NotedMacros : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class NotedRemote : public IRemoteControl
{
public:
    explicit NotedRemote(QString folder) : m_folder(std::move(folder)) {}
    QString ExpandMessageName(const QString& name) override;
    void SendReply(int32_t command, int32_t code, int32_t port) override { replies.push_back({command, code, port}); }
    void ResetSettings(const QString& messageFolder) override { resetFolders.push_back(messageFolder); }
    void NoteMessageLoaded(int32_t number) override { loaded.push_back(number); }
    bool AwaitsExternalUpdate() const override { return awaiting; }
    int32_t PendingUpdateNumber() const override { return pendingNumber; }
    void SetPendingUpdateNumber(int32_t number) override { pendingNumber = number; }
    bool IsEnabled() const override { return enabled; }
    int32_t UpdateMode() const override { return updateMode; }

    struct Reply
    {
        int32_t command;
        int32_t code;
        int32_t port;
    };
    std::vector<Reply> replies;
    std::vector<QString> resetFolders;
    std::vector<int32_t> loaded;
    bool awaiting = false;
    // Whether the remote interface is enabled (a field parse collects fields only then).
    bool enabled = false;
    int32_t pendingNumber = -1;
    // 0: the read waits for the external update.
    int32_t updateMode = 0;

private:
    QString m_folder;
};

// A text window of 320 x 60 with `text`, on a node named `name` of the scene.
CWindow2D* AddTextWindow(CSceneGraph& scene, const char* name, const char* text);
// The texts of the scene's text windows, in field order.
std::vector<std::string> TextWindowTexts(CSceneGraph* scene);

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves the canvas of FB1 (an empty scene) as the numbered message.
    QString SaveNumberedMessage(int32_t number);
    // Writes a file of the given bytes into the message folder.
    QString WriteMessageBytes(const QString& name, const std::string& bytes);
    QString MessageFile(int32_t number) const;
    CFrameBuffer& Fb(int32_t number) { return *buffers->buffers[static_cast<std::size_t>(number)]; }
    // The file of the canvas item of a frame buffer's scene manager.
    static QString CanvasFile(CFrameBuffer& buffer);
    static QString OutputFile(CFrameBuffer& buffer);
    intptr_t Send(uint32_t msg, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload = nullptr);

    TempDir settingsDir;
    std::unique_ptr<CRegistryStore> store;
    TestFrameBuffers* buffers = nullptr;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<CMainFrame> frame;
    QString messageFolder;
    NotedWindow window;
    NotedEvents events;
    NotedMacros macros;
    std::unique_ptr<ScopedService<CTimelineDoc>> documentService;
    std::unique_ptr<ScopedService<ISceneDocument>> sceneDocumentService;
    CDocumentStreamSections sections;
    ScopedService<ISceneStreamSections> sectionsService{&sections};
    ScopedService<IFrameWindow> windowService{&window};
    ScopedService<IExtendedEvents> eventsService{&events};
    ScopedService<IMacroRecorder> macroService{&macros};
};

} // namespace orvia::test
