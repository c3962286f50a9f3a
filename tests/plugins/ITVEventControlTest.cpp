// The ITV event control as the operator uses it: opened by the window
// command in a window area, its values kept in section "ITVEvent" from one
// opening to the next, its transport pages, and the events of the frames
// that play with the output stopped, which it follows until "Lock" is set.

#include "document/ports/DocumentChoices.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "plugins/itv/ITVEventDocTemplate.h"
#include "plugins/itv/ITVEventView.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/plugins/LoopbackTarget.h"
#include "support/scene/FakeTimelineControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace orvia;
using namespace orvia::plugins;

const QString kSection = QStringLiteral("ITVEvent");

class ITVEventControl : public ::testing::Test
{
protected:
    ITVEventControl()
    {
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kSection);
        m_host.InstallServices();
        Template().SetFrameArea(&m_area);
    }
    ~ITVEventControl() override
    {
        CloseControl();
        m_host.WithdrawServices();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(kSection);
    }

    CITVEventDocTemplate& Template() { return m_host.ITVEventDocuments(); }
    // The window command, then the control's view.
    CITVEventView* OpenControl()
    {
        EXPECT_TRUE(Template().OnItvEventWindow());
        return Template().GetFirstView();
    }
    // Closes every frame of the control, as its close box does.
    void CloseControl()
    {
        for (QMdiSubWindow* frame : Template().EventFrames())
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename Control>
    static Control* Find(QWidget* view, const QString& name, const char* page = nullptr)
    {
        QWidget* within = page ? view->findChild<QWidget*>(QString::fromLatin1(page)) : view;
        Control* control = within ? within->findChild<Control*>(name) : nullptr;
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static QString Text(QWidget* view, const char* name, const char* page = nullptr)
    {
        QLineEdit* line = Find<QLineEdit>(view, QString::fromLatin1(name), page);
        return line ? line->text() : QString();
    }
    static void SetText(QWidget* view, const char* name, const QString& text, const char* page = nullptr)
    {
        if (QLineEdit* line = Find<QLineEdit>(view, QString::fromLatin1(name), page))
            line->setText(text);
    }
    static void Click(QWidget* view, const char* name)
    {
        if (QAbstractButton* button = Find<QAbstractButton>(view, QString::fromLatin1(name)))
            button->click();
    }
    static bool IsChecked(QWidget* view, const char* name)
    {
        QAbstractButton* button = Find<QAbstractButton>(view, QString::fromLatin1(name));
        return button && button->isChecked();
    }
    // The transport page the placeholder shows: "TransportA" or "TransportB".
    static QString ShownPage(QWidget* view)
    {
        auto* pages = view->findChild<QStackedLayout*>();
        return pages && pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    }
    void PlayFrame(CITVEvent event, int32_t frame)
    {
        m_itv.SetEventAt(event, frame);
        m_itv.OnFrame(nullptr, &frame, nullptr);
    }

    QApplication& m_app = test::WidgetApplication();
    test::TempDir m_program;
    CPluginHost m_host{m_program.path()};
    QMdiArea m_area;
    test::FakeTimelineControlHost m_timeline;
    ScopedService<ITimelineControlHost> m_timelineService{&m_timeline};
    CITVEventPrimitive m_itv;
};

TEST_F(ITVEventControl, TheWindowCommandOpensOneControlAndShowsItAgain)
{
    EXPECT_TRUE(Template().EventFrames().empty());
    CITVEventView* view = OpenControl();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Template().EventFrames().size(), 1u);
    QMdiSubWindow* frame = Template().EventFrames().front();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ITV Event Control"));
    EXPECT_EQ(m_area.subWindowList().size(), 1);
    // Minimised, the command brings the same window back.
    frame->showMinimized();
    EXPECT_EQ(OpenControl(), view);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(m_area.subWindowList().size(), 1);
    // Closed, the next command opens a new one.
    CloseControl();
    EXPECT_TRUE(Template().EventFrames().empty());
    EXPECT_EQ(Template().GetDocument(), nullptr);
    EXPECT_NE(OpenControl(), nullptr);
    EXPECT_EQ(Template().EventFrames().size(), 1u);
}

TEST_F(ITVEventControl, TheSettingsStartAtTheirDefaultsAndComeBackAtTheNextOpening)
{
    CITVEventView* view = OpenControl();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(view, "TargetIP"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Text(view, "TargetPort"), QStringLiteral("123"));
    EXPECT_TRUE(IsChecked(view, "TransportARadio"));
    EXPECT_EQ(ShownPage(view), QStringLiteral("TransportA"));
    for (const char* check : {"TimelinePause", "TimelineLock", "OnlyRenderITV", "SendSoap"})
        EXPECT_FALSE(IsChecked(view, check)) << check;
    EXPECT_TRUE(Text(view, "LinkURL", "TransportA").isEmpty());
    EXPECT_TRUE(Text(view, "EventBasePage", "TransportB").isEmpty());

    SetText(view, "TargetIP", QStringLiteral("10.1.2.3"));
    SetText(view, "TargetPort", QStringLiteral("4000"));
    SetText(view, "LinkURL", QStringLiteral("http://news/"), "TransportA");
    SetText(view, "DisplayName", QStringLiteral("News"), "TransportA");
    SetText(view, "ExpirationDate", QStringLiteral("2027-01-01"), "TransportA");
    Find<QComboBox>(view, QStringLiteral("LinkType"))->setEditText(QStringLiteral("text/html"));
    Click(view, "TV");
    SetText(view, "ScriptTrigger", QStringLiteral("go"), "TransportA");
    SetText(view, "ScriptTrigger", QStringLiteral("go"), "TransportB");
    SetText(view, "EventBasePage", QStringLiteral("pages\\index.htm"), "TransportB");
    SetText(view, "TargetFileBaseHTML", QStringLiteral("html/"), "TransportB");
    SetText(view, "TargetFileBaseImage", QStringLiteral("images/"), "TransportB");
    Click(view, "Trigger");
    Click(view, "TransportBRadio");
    for (const char* check : {"TimelinePause", "TimelineLock", "OnlyRenderITV"})
        Click(view, check);
    CloseControl();

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const struct
    {
        const char* key;
        QString text;
    } texts[] = {
        {"TargetIP", "10.1.2.3"},          {"TargetPort", "4000"},          {"LinkURL", "http://news/"},
        {"DisplayName", "News"},           {"LinkType", "text/html"},       {"ExpirationDate", "2027-01-01"},
        {"ScriptTrigger", "go"},           {"EventBasePage", "pages\\index.htm"},
        {"TargetFileBaseHTML", "html/"},   {"TargetFileBaseImage", "images/"},
    };
    for (const auto& entry : texts)
        EXPECT_EQ(store.GetProfileString(kSection, QString::fromLatin1(entry.key)), entry.text) << entry.key;
    const struct
    {
        const char* key;
        int value;
    } numbers[] = {
        {"TransportA", 1}, {"TimelinePause", 1}, {"TimelineLock", 1}, {"OnlyRenderITV", 1},
        {"ViewAsWeb", 1},  {"EventType", 1},     {"Expires", 0},      {"SendSoap", 0},
    };
    for (const auto& entry : numbers)
        EXPECT_EQ(store.GetProfileInt(kSection, QString::fromLatin1(entry.key), -1), entry.value) << entry.key;

    view = OpenControl();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(view, "TargetIP"), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(Text(view, "TargetPort"), QStringLiteral("4000"));
    EXPECT_TRUE(IsChecked(view, "TransportBRadio"));
    EXPECT_EQ(ShownPage(view), QStringLiteral("TransportB"));
    EXPECT_TRUE(IsChecked(view, "TimelineLock"));
    EXPECT_TRUE(IsChecked(view, "TV"));
    EXPECT_TRUE(IsChecked(view, "Trigger"));
    EXPECT_EQ(Text(view, "LinkURL", "TransportA"), QStringLiteral("http://news/"));
    EXPECT_EQ(Text(view, "TargetFileBaseImage", "TransportB"), QStringLiteral("images/"));
}

TEST_F(ITVEventControl, TheTransportRadiosShowTheirPageAndTheEventTakesBothPages)
{
    CITVEventView* view = OpenControl();
    ASSERT_NE(view, nullptr);
    Click(view, "TransportBRadio");
    EXPECT_EQ(ShownPage(view), QStringLiteral("TransportB"));
    Click(view, "TransportARadio");
    EXPECT_EQ(ShownPage(view), QStringLiteral("TransportA"));

    SetText(view, "LinkURL", QStringLiteral("http://a/"), "TransportA");
    SetText(view, "ScriptTrigger", QStringLiteral("link trigger"), "TransportA");
    SetText(view, "EventBasePage", QStringLiteral("b\\index.htm"), "TransportB");
    SetText(view, "ScriptTrigger", QStringLiteral("package trigger"), "TransportB");
    SetText(view, "TargetPort", QStringLiteral("5000"));
    Click(view, "TimelinePause");
    const CITVEvent& event = view->CollectEvent();
    EXPECT_EQ(event.transport, CITVEvent::kTransportTrigger);
    EXPECT_EQ(event.linkUrl, "http://a/");
    EXPECT_EQ(event.scriptTrigger, "link trigger");
    EXPECT_EQ(event.basePage, "b\\index.htm");
    EXPECT_EQ(event.packageScriptTrigger, "package trigger");
    EXPECT_EQ(event.packageMode, CITVEvent::kPackageFiles);
    EXPECT_EQ(event.targetAddress, "127.0.0.1");
    EXPECT_EQ(event.targetPort, "5000");
    EXPECT_EQ(event.pause, 1);
    EXPECT_EQ(event.viewAs, 0);
}

TEST_F(ITVEventControl, AStoppedOutputsEventsAreFollowedUntilLockIsSetAndNothingIsSent)
{
    test::LoopbackTarget target;
    CITVEventView* view = OpenControl();
    ASSERT_NE(view, nullptr);
    m_timeline.playing = false;

    CITVEvent link;
    link.linkUrl = "http://one/";
    link.displayName = "One";
    link.viewAs = 1;
    link.targetAddress = "127.0.0.2";
    link.targetPort = target.Port();
    link.pause = 1;
    PlayFrame(link, 3);
    EXPECT_EQ(Text(view, "LinkURL", "TransportA"), QStringLiteral("http://one/"));
    EXPECT_EQ(Text(view, "DisplayName", "TransportA"), QStringLiteral("One"));
    EXPECT_TRUE(IsChecked(view, "TV"));
    EXPECT_EQ(Text(view, "TargetIP"), QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(IsChecked(view, "TimelinePause"));
    EXPECT_EQ(ShownPage(view), QStringLiteral("TransportA"));

    // From the playout thread the event reaches the view on its own thread.
    CITVEvent package;
    package.transport = CITVEvent::kTransportPackage;
    package.packageMode = CITVEvent::kPackageTrigger;
    package.basePage = "two\\index.htm";
    package.targetAddress = "127.0.0.1";
    package.targetPort = target.Port();
    std::thread playout([&] { PlayFrame(package, 5); });
    playout.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPage(view) == QStringLiteral("TransportB"); },
                                test::LoopbackTarget::kWaitMs));
    EXPECT_EQ(Text(view, "EventBasePage", "TransportB"), QStringLiteral("two\\index.htm"));
    EXPECT_TRUE(IsChecked(view, "Trigger"));
    EXPECT_TRUE(IsChecked(view, "TransportBRadio"));
    EXPECT_FALSE(IsChecked(view, "TimelinePause"));

    Click(view, "TimelineLock");
    PlayFrame(link, 3);
    EXPECT_EQ(ShownPage(view), QStringLiteral("TransportB")) << "locked: the view stays";
    EXPECT_EQ(Text(view, "TargetIP"), QStringLiteral("127.0.0.1"));
    QTest::qWait(50);
    EXPECT_EQ(target.accepted, 0u);
}

// "Send Soap" shows only while the program's folder holds "soap.txt".
TEST_F(ITVEventControl, SendSoapShowsOnlyWithTheSwitchFile)
{
    const QString switchFile = QString::fromStdString(orvia::ServiceOrDefault<PathService>().ProgramFolder()) +
                               QStringLiteral("/soap.txt");
    ASSERT_FALSE(QFile::exists(switchFile));
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present);
        if (present) {
            QFile file(switchFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        CITVEventView* view = OpenControl();
        ASSERT_NE(view, nullptr);
        QFile::remove(switchFile);
        QCheckBox* sendSoap = Find<QCheckBox>(view, QStringLiteral("SendSoap"));
        ASSERT_NE(sendSoap, nullptr);
        EXPECT_EQ(!sendSoap->isHidden(), present);
        CloseControl();
    }
}

class ChosenFile : public IDocumentDialogs
{
public:
    QString ChooseFile(const FileChoiceRequest& request) override
    {
        requests.push_back(request);
        return chosen;
    }
    QString chosen;
    std::vector<FileChoiceRequest> requests;
};

TEST_F(ITVEventControl, TheBrowseButtonChoosesTheBasePage)
{
    ChosenFile dialogs;
    ScopedService<IDocumentDialogs> dialogService(&dialogs);
    CITVEventView* view = OpenControl();
    ASSERT_NE(view, nullptr);
    Click(view, "TransportBRadio");
    dialogs.chosen = QStringLiteral("/pages/index.htm");
    Click(view, "Browse");
    EXPECT_EQ(Text(view, "EventBasePage", "TransportB"), QStringLiteral("/pages/index.htm"));
    // Cancelled: the base page stays; the dialog opened in its folder.
    dialogs.chosen.clear();
    Click(view, "Browse");
    EXPECT_EQ(Text(view, "EventBasePage", "TransportB"), QStringLiteral("/pages/index.htm"));
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_FALSE(dialogs.requests[0].save);
    EXPECT_TRUE(dialogs.requests[0].filter.contains(QStringLiteral("*.htm")));
    EXPECT_EQ(dialogs.requests[1].folder, QStringLiteral("/pages"));
}

// At start-up the control opens only with the interactive-TV engine
// plug-in, and stays shown only when its stored layout says so.
TEST(ITVEventControlAtStartUp, OpensWithTheEnginePlugInShownAsItsLayoutWasStored)
{
    test::WidgetApplication();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString layout = QStringLiteral("ITV Event");
    const struct
    {
        const char* name;
        bool engine;
        std::optional<uint32_t> visible;
        bool opened;
        bool shown;
    } cases[] = {
        {"no engine: nothing opens", false, 5u, false, false},
        {"no stored layout: opened hidden", true, std::nullopt, true, false},
        {"stored hidden", true, 0u, true, false},
        {"stored shown", true, 5u, true, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        test::TempDir program;
        const std::string plugins = program.path() + "/Plugins";
        std::filesystem::create_directory(plugins);
        if (entry.engine)
            std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/plugin_itv.so", plugins + "/plugin_itv.so");
        store.DeleteKey(layout);
        if (entry.visible)
            store.SetDword(layout, QStringLiteral("Visible"), *entry.visible);
        QMdiArea area;
        CPluginHost host(program.path());
        host.ITVEventDocuments().SetFrameArea(&area);
        host.LoadPluginFolder();
        ASSERT_EQ(host.FindPluginByProgID(QString::fromLatin1(CPluginHost::kITVEngineProgID)) != nullptr, entry.engine);
        area.show();
        EXPECT_EQ(host.RestoreITVEventControl(), entry.opened);
        const std::vector<QMdiSubWindow*> frames = host.ITVEventDocuments().EventFrames();
        ASSERT_EQ(frames.size(), entry.opened ? 1u : 0u);
        if (entry.opened) {
            EXPECT_EQ(frames.front()->isVisible(), entry.shown);
            // The window command shows it either way.
            EXPECT_TRUE(host.ITVEventDocuments().OnItvEventWindow());
            EXPECT_TRUE(frames.front()->isVisible());
        }
        host.UnloadAllPlugins();
    }
    store.DeleteKey(layout);
}

} // namespace
