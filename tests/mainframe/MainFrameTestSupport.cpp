#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/RemoteMessageName.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/paths/PathService.h"
#include "platform/threads/UiThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace orvia::test {

void PlayingOutput::BeforeFrame()
{
    while (stalled.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestFrameBuffers::TestFrameBuffers(int count)
{
    for (int i = 0; i < count; ++i) {
        if (i == 1)
            buffers.push_back(std::make_unique<PlayingOutput>(this));
        else
            buffers.push_back(std::make_unique<CFrameBuffer>(this));
    }
}

TestFrameBuffers::~TestFrameBuffers()
{
    for (auto& buffer : buffers)
        buffer->StopPlayThreads();
}

ISceneOutput* TestFrameBuffers::GetFrameBuffer(int32_t number) const
{
    return number >= 0 && number < GetCount() ? buffers[static_cast<std::size_t>(number)].get() : nullptr;
}

CSceneGraph* TestFrameBuffers::GetScene(int32_t number) const
{
    return number >= 0 && number < GetCount() ? buffers[static_cast<std::size_t>(number)]->GetScene() : nullptr;
}

QString NotedRemote::ExpandMessageName(const QString& name)
{
    return ExpandRemoteMessageName(name, m_folder);
}

CWindow2D* AddTextWindow(CSceneGraph& scene, const char* name, const char* text)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    window->SetSize(320, 60);
    window->SetWindowRect({0, 0, 320, 60});
    window->LegacyWindow().Resize({0, 0, 320, 60});
    window->LegacyWindow().DLObject().AddWideText(QString::fromLatin1(text));
    auto* node = new CNode(window, &scene, true);
    node->SetName(QString::fromLatin1(name));
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    return window;
}

std::vector<std::string> TextWindowTexts(CSceneGraph* scene)
{
    std::vector<std::string> texts;
    if (!scene)
        return texts;
    for (CPrimitive* field = scene->GetNextTemplate(nullptr, false); field;
         field = scene->GetNextTemplate(field, false)) {
        auto* window = dynamic_cast<CWindow2D*>(field);
        if (!window)
            continue;
        CPelmar2dCGDLObject& dl = window->LegacyWindow().DLObject();
        dl.SelAll();
        texts.push_back(dl.SelectedText().toStdString());
        dl.ClearSelection();
    }
    return texts;
}

void MainFrameTest::SetUp()
{
    static int argc = 1;
    static char name[] = "orvia_tests_mainframe";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    UiThread::Initialize();

    orvia::ServiceOrDefault<PathService>().CreateDataFolders();
    messageFolder = QString::fromStdString(orvia::ServiceOrDefault<PathService>().MessagesFolder());
    QDir(messageFolder).removeRecursively();
    QDir().mkpath(messageFolder);

    store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
    auto manager = std::make_unique<TestFrameBuffers>(3);
    buffers = manager.get();
    document = std::make_unique<CTimelineDoc>(std::move(manager));
    document->OnNewDocument();
    documentService = std::make_unique<ScopedService<CTimelineDoc>>(document.get());
    sceneDocumentService = std::make_unique<ScopedService<ISceneDocument>>(document.get());
    frame = std::make_unique<CMainFrame>(store.get());
}

void MainFrameTest::TearDown()
{
    frame.reset();
    sceneDocumentService.reset();
    documentService.reset();
    document.reset();
}

QString MainFrameTest::MessageFile(int32_t number) const
{
    return messageFolder + QStringLiteral("/%1.orv").arg(number, 8, 10, QLatin1Char('0'));
}

QString MainFrameTest::SaveNumberedMessage(int32_t number)
{
    CFrameBuffer& buffer = Fb(1);
    if (!buffer.GetCanvasSceneManager()->GetCurrentItem())
        buffer.AddSceneToPlayMap(true, 0, true);
    const QString path = MessageFile(number);
    EXPECT_TRUE(document->SaveMessage(path)) << path.toStdString();
    return path;
}

QString MainFrameTest::WriteMessageBytes(const QString& name, const std::string& bytes)
{
    const QString path = messageFolder + QLatin1Char('/') + name;
    writeFile(path.toStdString(), bytes);
    return path;
}

QString MainFrameTest::CanvasFile(CFrameBuffer& buffer)
{
    CPlayItem* item = buffer.GetCanvasSceneManager()->GetCurrentItem();
    return item ? item->GetFileName() : QString();
}

QString MainFrameTest::OutputFile(CFrameBuffer& buffer)
{
    // The item the output plays.
    CPlayItem* item = buffer.GetOutputSceneManager()->GetActiveItem();
    return item ? item->GetFileName() : QString();
}

intptr_t MainFrameTest::Send(uint32_t msg, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload)
{
    intptr_t result = 0;
    EXPECT_TRUE(SendMessage(frame->Receiver(), msg, wParam, lParam, std::move(payload), 5000, &result));
    return result;
}

} // namespace orvia::test
