// The root object's window, basic-mode, component, browser-switch and
// playlist-lock members as a client calls them by name, reaching the
// program's own main frame, windows and canvas view on Qt's offscreen
// platform: a window of the window table brought forward by its key name,
// the basic-mode sizes kept by the canvas view, the clips and fonts of the
// scene listed, saved messages joining the browser as the main frame's
// switch says, and the playlist's cached GPIs resolved when a release
// hands it the lock; advanced mode with the client's screen shown behind
// the canvas, ended by the user's close of the main window.

#include "app/OrviaApp.h"

#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "document/ports/AssetBrowser.h"
#include "document/ports/DocumentChoices.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/window/Window2D.h"
#include "scene/animation/Transformation.h"
#include "ui/DelayLoopChangeDlg.h"
#include "ui/MainFrameWnd.h"
#include "ui/controls/TimeCode.h"
#include "ui/ports/AutomationClients.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace automation_root_modes_test {

using namespace orvia;

Variant Call(CDispatchObject& root, const char* member, std::vector<Variant> arguments = {},
             uint16_t flags = DISPATCH_METHOD)
{
    Variant result;
    EXPECT_EQ(root.InvokeByName(QString::fromLatin1(member), flags, std::move(arguments), &result), S_OK) << member;
    return result;
}

Variant Text(const char* text)
{
    return Variant::FromString(QString::fromLatin1(text));
}

// The asset browser as a save reaches it: the files it is given.
class NotedBrowser : public IAssetBrowser
{
public:
    bool AddFile(const QString& path, const Image&) override
    {
        added.push_back(path);
        return true;
    }
    std::vector<QString> added;
};

// An attached playlist window with its control window: the resolutions of
// its cached GPIs.
class CachingPlaylist : public IPlaylistWindow
{
public:
    void ClearTakeStatus(int32_t) override {}
    void SetLastReadResult(int32_t) override {}
    bool IsExecutingLine() const override { return false; }
    bool HasPreviewFlags() const override { return false; }
    bool IsExecutorRunning() const override { return false; }
    void PostCommand(uint32_t) override {}
    bool IsStopSignalled() const override { return false; }
    bool HasControlWindow() const override { return controlWindow; }
    void ResolveCachedGpis() override { ++resolved; }
    bool controlWindow = true;
    int resolved = 0;
};

// The Save As dialog answered with one file.
class SavingDialogs : public IDocumentDialogs
{
public:
    explicit SavingDialogs(QString file) : path(std::move(file)) {}
    SaveAsChoice ChooseSaveAs(const QString&) override
    {
        ++asked;
        SaveAsChoice choice;
        choice.accepted = true;
        choice.path = path;
        return choice;
    }
    QString path;
    int asked = 0;
};

CNode* AddToScene(CSceneGraph& scene, CPrimitive* primitive, const char* name)
{
    auto* node = new CNode(primitive, &scene, true);
    node->SetName(QString::fromLatin1(name));
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0) << name;
    return node;
}

CClipPrimitive* NewClip(const char* name, uint32_t flags)
{
    CClipData clip;
    clip.SetClipName(name);
    clip.SetFlags(flags, true);
    return new CClipPrimitive(clip);
}

// A back-picture file of a width and a height and `pixels` pixels, each
// stored blue, green, red, alpha.
constexpr int kBackRed = 0xF0;
constexpr int kBackGreen = 0x80;
constexpr int kBackBlue = 0x10;
std::string BackFile(uint32_t width, uint32_t height, int pixels)
{
    std::string bytes;
    for (uint32_t word : {width, height}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((word >> shift) & 0xFF);
    }
    for (int i = 0; i < pixels; ++i)
        bytes += {static_cast<char>(kBackBlue), static_cast<char>(kBackGreen), static_cast<char>(kBackRed),
                  static_cast<char>(0xFF)};
    return bytes;
}

TEST(AutomationRootModes, ClientMembersReachTheProgramsWindowsViewAndMainFrame)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    test::TempDir dir;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CMfcglView* view = app.GetCanvasView();
        CMainFrameWnd* window = app.GetMainWindow();
        CMainFrame* frame = app.GetMainFrame();
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(document, nullptr);
        auto* root = new automation::COrviaObject;

        // The playlist lock: ids from 2 on for the whole process; the
        // playlist (id 1) that a release puts at the head resolves the GPIs
        // it cached while a client held the lock.
        EXPECT_EQ(Call(*root, "GetNextIDForCS"), Variant::FromI4(2));
        EXPECT_EQ(Call(*root, "GetNextIDForCS"), Variant::FromI4(3));
        {
            CachingPlaylist playlist;
            ScopedService<IPlaylistWindow> attached(&playlist);
            EXPECT_EQ(Call(*root, "AcquirePlaylistCS", {Variant::FromI4(2)}), Variant::FromBool(true));
            EXPECT_EQ(Call(*root, "AcquirePlaylistCS", {Variant::FromI4(3)}), Variant::FromBool(false));
            EXPECT_EQ(Call(*root, "AcquirePlaylistCS", {Variant::FromI4(1)}), Variant::FromBool(false));
            EXPECT_EQ(Call(*root, "ReleasePlaylistCS"), Variant::FromI4(2));
            EXPECT_EQ(Call(*root, "GetPlaylistLock"), Variant::FromI4(3)) << "B waited with 3 and holds now";
            EXPECT_EQ(playlist.resolved, 0) << "a client, not the playlist, holds the lock";
            EXPECT_EQ(Call(*root, "ReleasePlaylistCS"), Variant::FromI4(3));
            EXPECT_EQ(playlist.resolved, 1) << "the playlist holds it: its cached GPIs go";
            EXPECT_EQ(log.Count("unspecified", "PlaylistCS is being released, resolving all cached GPIs."), 1u);
            // Without its control window the playlist resolves nothing.
            playlist.controlWindow = false;
            Call(*root, "AcquirePlaylistCS", {Variant::FromI4(1)});
            EXPECT_EQ(Call(*root, "ReleasePlaylistCS"), Variant::FromI4(1));
            Call(*root, "ReleasePlaylistCS");
            EXPECT_EQ(playlist.resolved, 1);
        }

        // A saved message joins the browser while the main frame's switch is on.
        NotedBrowser browser;
        {
            ScopedService<IAssetBrowser> installed(&browser);
            for (bool on : {true, false}) {
                SCOPED_TRACE(on ? "switch on" : "switch off");
                Call(*root, "FileSaveAddsToBrowser", {Variant::FromBool(on)}, DISPATCH_PROPERTYPUT);
                EXPECT_EQ(frame->GetFileSaveAddsToBrowser(), on);
                EXPECT_EQ(Call(*root, "FileSaveAddsToBrowser", {}, DISPATCH_PROPERTYGET), Variant::FromBool(on));
                const QString saved = QString::fromStdString(dir.file(on ? "joins.orv" : "stays.orv"));
                const size_t before = browser.added.size();
                Call(*root, "SaveAs", {Variant::FromString(saved)});
                ASSERT_EQ(browser.added.size(), before + (on ? 1 : 0));
                if (on) {
                    EXPECT_EQ(browser.added.back(), saved);
                }
            }
        }

        // Windows of the window table by their key names, case ignored.
        QMdiSubWindow* canvasFrame = window->GetCanvasFrame();
        ASSERT_NE(canvasFrame, nullptr);
        canvasFrame->showMinimized();
        EXPECT_EQ(Call(*root, "ActivateFrame", {Text("canvas")}), Variant::FromBool(true));
        EXPECT_FALSE(canvasFrame->isMinimized()) << "its frame restored";
        const struct
        {
            const char* caption;
            bool found;
        } windows[] = {
            {"CANVAS", true},
            {"Time Line", false},       // no time line view
            {"Template Properties", false}, // its dialog is not open
            {"No Such Window", false},
        };
        for (const auto& row : windows) {
            SCOPED_TRACE(row.caption);
            EXPECT_EQ(Call(*root, "ActivateFrame", {Text(row.caption)}), Variant::FromBool(row.found));
        }
        {
            // The canvas view's "2D Text Template" bar.
            auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
            ASSERT_NE(bars, nullptr);
            QDialog* templateBar = bars->TemplateBar(*view);
            ASSERT_NE(templateBar, nullptr);
            QDialog& properties = *templateBar;
            properties.show();
            EXPECT_EQ(Call(*root, "ActivateFrame", {Text("template properties")}), Variant::FromBool(true));
            properties.hide();
            EXPECT_EQ(Call(*root, "ActivateFrame", {Text("Template Properties")}), Variant::FromBool(false))
                << "a hidden window is not activated";
        }
        canvasFrame->hide();
        EXPECT_EQ(Call(*root, "ActivateFrame", {Text("Canvas")}), Variant::FromBool(false));
        canvasFrame->show();

        // Advanced mode with the client's screen behind the canvas: a file of
        // 8 + 4 x w x h bytes is shown (blue and red of every pixel
        // exchanged); one whose header promises more than the file holds
        // shows nothing.
        const std::string oversized = dir.file("oversized.raw");
        test::writeFile(oversized, BackFile(4, 2, 4 * 2 - 1));
        Call(*root, "RunAdvancedMode", {Variant::FromString(QString::fromStdString(oversized))});
        EXPECT_EQ(Call(*root, "AdvancedMode", {}, DISPATCH_PROPERTYGET), Variant::FromBool(true));
        EXPECT_EQ(document->GetBackImage(), nullptr);
        canvasFrame->hide();
        const std::string back = dir.file("screen.raw");
        test::writeFile(back, BackFile(4, 2, 4 * 2));
        Call(*root, "RunAdvancedMode", {Variant::FromString(QString::fromStdString(back))});
        const std::shared_ptr<C2DObjectPrimitive> shown = document->GetBackImage();
        ASSERT_NE(shown, nullptr);
        int32_t backWidth = 0;
        int32_t backHeight = 0;
        shown->GetFirstImageSize(&backWidth, &backHeight);
        EXPECT_EQ(QSize(backWidth, backHeight), QSize(4, 2));
        EXPECT_EQ(canvasFrame->geometry(), QRect(QPoint(184, 104), QPoint(851, 690))) << "outside basic mode";
        EXPECT_TRUE(canvasFrame->isVisible());
        const QImage frameShown = view->GetLastFrame();
        ASSERT_FALSE(frameShown.isNull()) << "the view drew after the switch";
        const QColor corner = frameShown.pixelColor(1, 1);
        EXPECT_EQ(corner.red(), kBackRed);
        EXPECT_EQ(corner.green(), kBackGreen);
        EXPECT_EQ(corner.blue(), kBackBlue);

        // The user's close of the main window ends advanced mode, not the
        // program: Cancel keeps it; No and Yes (with a save) end it, put the
        // window away and set the event the client waits on.
        {
            NamedEvent ended;
            ASSERT_TRUE(ended.Create("AdvancedModeEvent", true, false)) << ended.LastError();
            SavingDialogs dialogs(QString::fromStdString(dir.file("advanced.orv")));
            ScopedService<IDocumentDialogs> dialogsService(&dialogs);
            // The connected client hears "Update" (dispatch id 1) when the mode ends.
            struct UpdateSink : ui::IAutomationClientSink
            {
                bool FindEvent(const QString&, int32_t*) override { return false; }
                HRESULT InvokeEvent(int32_t id, const std::vector<Variant>& arguments) override
                {
                    if (id == 1 && arguments.empty())
                        ++updates;
                    return S_OK;
                }
                int updates = 0;
            };
            struct UpdateClients : ui::IAutomationClients
            {
                std::vector<std::shared_ptr<ui::IAutomationClientSink>> ClientSinks() override { return {sink}; }
                std::shared_ptr<UpdateSink> sink = std::make_shared<UpdateSink>();
            } clients;
            ScopedService<ui::IAutomationClients> clientsService(&clients);
            int updatesBefore = 0;
            const struct
            {
                int32_t answer;
                bool ends;
                bool saved;
            } closes[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
            for (const auto& row : closes) {
                SCOPED_TRACE(row.answer);
                Call(*root, "AdvancedMode", {Variant::FromBool(true)}, DISPATCH_PROPERTYPUT);
                ASSERT_TRUE(window->isVisible());
                ended.Reset();
                auto answers = std::make_shared<test::AnsweringPresenter>(row.answer);
                orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
                EXPECT_FALSE(window->close()) << "the program goes on";
                orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
                EXPECT_EQ(answers->texts, QStringList{QStringLiteral("Save Changes?")});
                EXPECT_EQ(Call(*root, "AdvancedMode", {}, DISPATCH_PROPERTYGET), Variant::FromBool(!row.ends));
                EXPECT_EQ(window->isVisible(), !row.ends);
                EXPECT_EQ(ended.Wait(0) == IpcStatus::Ok, row.ends);
                EXPECT_EQ(clients.sink->updates, updatesBefore + (row.ends ? 1 : 0));
                updatesBefore = clients.sink->updates;
                if (row.ends) {
                    EXPECT_EQ(Call(*root, "AdvancedModeSave", {}, DISPATCH_PROPERTYGET), Variant::FromBool(row.saved));
                }
                window->showNormal();
            }
            EXPECT_EQ(dialogs.asked, 1);
            EXPECT_TRUE(QFileInfo::exists(dialogs.path)) << "saved where the dialog said";
        }

        // Yes to "Save Changes?" first asks for a delay in place of each key
        // pause of the canvas's scene: Cancel there keeps advanced mode and
        // saves nothing; OK with 60 frames writes the delay before the save.
        {
            SavingDialogs dialogs(QString::fromStdString(dir.file("delays.orv")));
            ScopedService<IDocumentDialogs> dialogsService(&dialogs);
            CSceneGraph* canvasScene = view->GetCurrentScene();
            ASSERT_NE(canvasScene, nullptr);
            auto* pauses = new CNode(new CEventPrimitive, canvasScene, true);
            ASSERT_GE(canvasScene->AddLink(pauses, nullptr, -1, true), 0);
            pauses->GetActiveTransformation()->Resize(99.0f, false, true);
            ASSERT_TRUE(pauses->SetPause(75, 1, 1, 0));
            for (const bool confirm : {false, true}) {
                SCOPED_TRACE(confirm);
                Call(*root, "AdvancedMode", {Variant::FromBool(true)}, DISPATCH_PROPERTYPUT);
                QStringList asked;
                QTimer answering;
                answering.setInterval(0);
                QObject::connect(&answering, &QTimer::timeout, [&] {
                    auto* delays = dynamic_cast<CDelayLoopChangeDlg*>(QApplication::activeModalWidget());
                    if (!delays || !delays->isVisible())
                        return;
                    asked.push_back(delays->MessageText());
                    delays->DelayControl()->SetFrames(60);
                    if (confirm)
                        delays->accept();
                    else
                        delays->reject();
                });
                answering.start();
                orvia::ServiceOrDefault<PromptService>().SetPresenter(std::make_shared<test::AnsweringPresenter>(IDYES));
                EXPECT_FALSE(window->close());
                orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
                answering.stop();
                ASSERT_EQ(asked.size(), 1);
                EXPECT_TRUE(asked[0].startsWith(QStringLiteral("There is a pause for key press at ")));
                EXPECT_EQ(Call(*root, "AdvancedMode", {}, DISPATCH_PROPERTYGET), Variant::FromBool(!confirm));
                EXPECT_EQ(dialogs.asked, confirm ? 1 : 0) << "saved only after OK";
                int32_t enabled = 0;
                int32_t type = 0;
                int32_t timeout = 0;
                ASSERT_TRUE(pauses->GetPauseInfo(75, &enabled, &type, &timeout));
                EXPECT_EQ(type, confirm ? 2 : 1);
                EXPECT_EQ(timeout, confirm ? 60 : 0);
                window->showNormal();
            }
            EXPECT_TRUE(QFileInfo::exists(dialogs.path));
            canvasScene->RemoveNode(pauses, true, false);
        }

        // Basic-mode sizes: with the frame around the canvas the view keeps
        // the canvas size; always the client size, which it asks of its frame.
        automation::IRootObjectHost* host = automation::RootObjectHost();
        ASSERT_NE(host, nullptr);
        host->SetBasicModeFlags(automation::BasicModeFlag::kFrameAroundCanvas);
        Call(*root, "BasicModeSize",
             {Variant::FromI4(640), Variant::FromI4(360), Variant::FromI4(720), Variant::FromI4(486), Variant()});
        EXPECT_EQ(view->GetBasicModeCanvasSize(), QSize(640, 360));
        EXPECT_EQ(view->GetBasicModeClientSize(), QSize(640, 360));
        EXPECT_EQ(view->sizeHint(), QSize(640, 360));
        host->SetBasicModeFlags(0);
        Call(*root, "BasicModeSize",
             {Variant::FromI4(500), Variant::FromI4(300), Variant::FromI4(720), Variant::FromI4(486), Variant()});
        EXPECT_EQ(view->GetBasicModeCanvasSize(), QSize(640, 360)) << "without the frame bit it stays";
        EXPECT_EQ(view->GetBasicModeClientSize(), QSize(500, 300));
        // A format with a pixel aspect becomes the canvas's.
        Call(*root, "BasicModeSize",
             {Variant::FromI4(500), Variant::FromI4(300), Variant::FromI4(800), Variant::FromI4(450),
              Variant::FromR8(1.25)});
        EXPECT_EQ(window->GetCanvasSize(), QSize(800, 450));
        EXPECT_DOUBLE_EQ(frame->GetCanvasStandard().GetPixelAspect(), 1.25);
        // Advanced mode ended in basic mode brings the basic-mode canvas back.
        host->SetBasicModeFlags(automation::BasicModeFlag::kFrameAroundCanvas);
        Call(*root, "AdvancedMode", {Variant::FromBool(true)}, DISPATCH_PROPERTYPUT);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(std::make_shared<test::AnsweringPresenter>(IDNO));
        EXPECT_FALSE(window->close());
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        EXPECT_EQ(window->GetCanvasSize(), QSize(640, 360));
        host->SetBasicModeFlags(0);
        window->showNormal();

        // What the scene uses, by component kind: each text followed by a tab.
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(view->GetCurrentScene(), scene);
        AddToScene(*scene, NewClip("Opener", CClipData::kVideo), "Video clip");
        AddToScene(*scene, NewClip("Jingle", CClipData::kAudio), "Audio clip");
        AddToScene(*scene, NewClip("Both", CClipData::kVideo | CClipData::kAudio), "Clip with sound");
        auto* window2d = new CWindow2D;
        AddToScene(*scene, window2d, "Lower third");
        const QStringList fonts = window2d->CollectFontNames();
        ASSERT_FALSE(fonts.isEmpty());
        // A picture embedded in its text, and one whose element was deleted.
        const QString logo = QString::fromStdString(dir.file("logo.png"));
        for (const QString& picture : {logo, QString::fromStdString(dir.file("deleted.png"))}) {
            auto image = std::make_unique<C2DObjectPrimitive>();
            image->SetNamesFromPath(picture);
            const uint16_t key = window2d->AddEmbeddedPrimitive(std::move(image), orvia::engine2d::kElementImage);
            auto element = std::make_unique<CMyBitmapObj>(orvia::engine2d::kElementImage, key, 40, 20);
            if (picture != logo)
                element->SetFlags(CMyElementObj::kFlagDeleted);
            CMyElementOL& elements = window2d->LegacyWindow().DisplayData().ElementList();
            elements.Insert(elements.GetCount(), std::move(element));
        }
        const struct
        {
            int32_t kind;
            QString listed;
        } components[] = {
            {2, QStringLiteral("Both\tOpener\t")}, // the later clip at the head
            {10, QStringLiteral("Both\tJingle\t")},
            {4, logo + u'\t'},
            {5, fonts.join(u'\t') + u'\t'},
            {6, QString()}, // no flipbook
            {7, QString()}, // no such kind
        };
        for (const auto& row : components) {
            SCOPED_TRACE(row.kind);
            EXPECT_EQ(Call(*root, "GetComponents", {Variant::FromI4(row.kind)}), Variant::FromString(row.listed));
        }
        // An object of the test plug-in's kind: the plug-in serves a clip
        // device, whose clip ("deck.avi", with sound and no picture) joins
        // the clips with audio.
        auto* ticker = new CProxyBasedPrimitive();
        AddToScene(*scene, ticker, "Ticker");
        ticker->Attach(QStringLiteral("Acme.Ticker.1"), QStringLiteral("AcmeTicker"));
        ASSERT_TRUE(ticker->IsAttached()) << "the test plug-in of the program's Plugins folder";
        EXPECT_EQ(Call(*root, "GetComponents", {Variant::FromI4(10)}), Text("deck.avi\tBoth\tJingle\t"));
        EXPECT_EQ(Call(*root, "GetComponents", {Variant::FromI4(2)}), Text("Both\tOpener\t"));
        root->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

} // namespace automation_root_modes_test
