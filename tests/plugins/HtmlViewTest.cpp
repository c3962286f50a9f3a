// The HTML view inside the main window, in its rich-text form (the form a
// run under the offscreen platform takes): the addresses it opens, its saved
// views ("HtmlView%d") written by the main window's save-all and read back,
// the ITV document's title, its following of the ITV events frame by frame,
// the address box and the view's commands from its context menu.

#include "core/preferences/Preferences.h"
#include "document/CurrentTime.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/html/HTMLBrowserDoc.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "plugins/html/HTMLBrowserView.h"
#include "plugins/html/HtmlAddressPolicy.h"
#include "plugins/html/HtmlTextSurface.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ITVEventViewAccess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/HtmlBrowser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace html_view_test {

using namespace orvia;
using namespace orvia::plugins;

void WritePage(const QString& path, const QString& title, const QString& body = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body).toUtf8());
}

// ---- the addresses the view opens ----

TEST(HtmlAddressPolicy, OpensWebAddressesAndPagesInsideTheAssetFoldersOnly)
{
    test::TempDir dir;
    const QString assets = QString::fromStdString(dir.path()) + QStringLiteral("/assets");
    const QString outside = QString::fromStdString(dir.path()) + QStringLiteral("/outside");
    QDir().mkpath(assets + QStringLiteral("/news"));
    QDir().mkpath(outside);
    WritePage(assets + QStringLiteral("/news/page.htm"), QStringLiteral("News"));
    WritePage(outside + QStringLiteral("/secret.htm"), QStringLiteral("Secret"));
    // A link inside the folder to a file outside it.
    std::filesystem::create_symlink((outside + QStringLiteral("/secret.htm")).toStdString(),
                                    (assets + QStringLiteral("/link.htm")).toStdString());
    const CHtmlAddressPolicy policy({assets, QString::fromStdString(dir.path()) + QStringLiteral("/missing")});
    const QString inside = assets + QStringLiteral("/news/page.htm");
    const struct
    {
        QString address;
        bool allowed;
        QString opened;
    } rows[] = {
        {QString(), true, QStringLiteral("about:blank")},
        {QStringLiteral("  about:  "), true, QStringLiteral("about:blank")},
        {QStringLiteral("ABOUT:BLANK"), true, QStringLiteral("about:blank")},
        {QStringLiteral("http://news.example/today"), true, QStringLiteral("http://news.example/today")},
        {QStringLiteral("HTTPS://news.example/a?b=1"), true, QStringLiteral("https://news.example/a?b=1")},
        {QStringLiteral("http://"), false, {}},
        {QStringLiteral("https:///nohost"), false, {}},
        {QStringLiteral("javascript:alert(1)"), false, {}},
        {QStringLiteral("data:text/html,<b>x</b>"), false, {}},
        {QStringLiteral("ftp://files.example/a.htm"), false, {}},
        {QStringLiteral("view-source:http://news.example/"), false, {}},
        {QStringLiteral("about:config"), false, {}},
        {QStringLiteral("file://") + inside, true, QUrl::fromLocalFile(inside).toString()},
        {QStringLiteral("file://") + inside + QStringLiteral("#top"), true,
         QUrl::fromLocalFile(inside).toString() + QStringLiteral("#top")},
        {inside, true, QUrl::fromLocalFile(inside).toString()},
        {QString(inside).replace(QLatin1Char('/'), QLatin1Char('\\')), true, QUrl::fromLocalFile(inside).toString()},
        {assets + QStringLiteral("/news/../news/page.htm"), true, QUrl::fromLocalFile(inside).toString()},
        {assets + QStringLiteral("/../outside/secret.htm"), false, {}},
        {QStringLiteral("file://") + outside + QStringLiteral("/secret.htm"), false, {}},
        {assets + QStringLiteral("/link.htm"), false, {}},
        {assets + QStringLiteral("/news/none.htm"), false, {}},
        {assets + QStringLiteral("/news"), false, {}},
        {QStringLiteral("file://server/share/page.htm"), false, {}},
        {QStringLiteral("C:\\Orvia\\page.htm"), false, {}},
        {QStringLiteral("news/page.htm"), false, {}},
        {QStringLiteral("http://news.example/") + QString(9000, QLatin1Char('a')), false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address.left(80).toStdString());
        const CHtmlAddressPolicy::Verdict verdict = policy.Check(row.address);
        EXPECT_EQ(verdict.allowed, row.allowed);
        EXPECT_EQ(verdict.reason.isEmpty(), row.allowed);
        if (row.allowed) {
            EXPECT_EQ(verdict.url.toString(), row.opened);
        }
    }
}

// ---- the view in the main window ----

// The canvas's one scene, for the document.
class OneScene : public IFrameBufferManager
{
public:
    explicit OneScene(CSceneGraph* scene) : m_scene(scene) {}
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? m_scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

private:
    CSceneGraph* m_scene;
};

// The ITV event view: the events it was asked to show.
class ShownEvents : public IITVEventView
{
public:
    intptr_t Transmit(std::unique_ptr<ITVMessageBlock>, const CITVEvent&) override { return 0; }
    void ShowEvent(const CITVEvent& event) override { frames.push_back(event.frame); }
    std::vector<int32_t> frames;
};

class HtmlView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        m_wasHeadless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        m_assets = QString::fromStdString(m_dir.path()) + QStringLiteral("/Messages");
        QDir().mkpath(m_assets);
        m_preferences.SetStoredAssetPath(AssetKind::Messages, m_assets);
        m_core = std::make_unique<CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_window->resize(1200, 900);
        m_window->move(40, 30);
        m_window->show();
        m_template.SetMainWindow(m_window.get());
        m_page = m_assets + QStringLiteral("/weather.htm");
        WritePage(m_page, QStringLiteral("Weather"), QStringLiteral("<a href=\"sport.htm\">Sport</a>"));
        m_sport = m_assets + QStringLiteral("/sport.htm");
        WritePage(m_sport, QStringLiteral("Sport"));
        ClearSections();
    }
    void TearDown() override
    {
        ClearSections();
        for (CHTMLBrowserDoc* document : m_template.Documents())
            delete document->GetFrame();
        m_window.reset();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(m_wasHeadless);
    }
    static void ClearSections()
    {
        for (int i = 0; i < 3; ++i)
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CHTMLBrowserDoc::SectionName(i));
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("HTMLViews"));
    }
    static QRect ScreenRect(const QMdiSubWindow* frame)
    {
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    }
    QString PageUrl(const QString& path) const { return QUrl::fromLocalFile(path).toString(); }

    bool m_wasHeadless = false;
    test::TempDir m_dir;
    QString m_assets;
    QString m_page;
    QString m_sport;
    CPreferences m_preferences;
    ScopedService<CPreferences> m_preferencesService{&m_preferences};
    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
    CHTMLBrowserTemplate m_template;
};

TEST_F(HtmlView, AMissingSectionPlacesTheViewAt100By100AndShowsNoPage)
{
    m_template.RestoreViews(1);
    ASSERT_EQ(m_template.Documents().size(), 1u);
    CHTMLBrowserDoc* document = m_template.Documents().front();
    ASSERT_NE(document->GetView(), nullptr);
    EXPECT_FALSE(document->GetView()->UsesWebEngine()) << "no web engine under the offscreen platform";
    EXPECT_EQ(ScreenRect(document->GetFrame()), QRect(100, 100, 100, 100));
    EXPECT_TRUE(document->GetFrame()->isVisible());
    EXPECT_EQ(document->GetView()->CurrentAddress(), QString());
    EXPECT_FALSE(document->IsITV());
    EXPECT_FALSE(document->GetView()->IsITV());
}

// The main window's save-all has every open view store itself; the next
// start's restore puts each back where it was, on its page, ITV or not.
TEST_F(HtmlView, TheSaveAllStoresEachViewInItsSectionAndTheRestoreReadsItBack)
{
    ScopedService<ui::IHtmlBrowser> browser(&m_template);
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);
    CHTMLBrowserDoc* weather = m_template.OpenDocumentFile(m_page);
    CHTMLBrowserDoc* itv = m_template.OpenDocumentFile(m_sport);
    ASSERT_NE(weather, nullptr);
    ASSERT_NE(itv, nullptr);
    itv->SetITV(true);
    weather->GetFrame()->setGeometry(30, 40, 320, 240);
    itv->GetFrame()->setGeometry(400, 60, 200, 150);
    const QRect weatherPlace = ScreenRect(weather->GetFrame());
    const QRect itvPlace = ScreenRect(itv->GetFrame());
    m_window->SaveWindowLayouts();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("HTMLViews"), QStringLiteral("Count"), -1), 2);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("HtmlView0"), QStringLiteral("XPos"), -1), weatherPlace.x());
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("HtmlView0"), QStringLiteral("Width"), -1), 320);
    EXPECT_EQ(store.GetProfileString(QStringLiteral("HtmlView0"), QStringLiteral("URL")), PageUrl(m_page));
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("HtmlView1"), QStringLiteral("IsITV"), -1), 1);
    EXPECT_EQ(time.ViewCount(), 1u) << "the ITV view follows the frames";

    delete weather->GetFrame();
    delete itv->GetFrame();
    ASSERT_TRUE(m_template.Documents().empty());
    EXPECT_EQ(time.ViewCount(), 0u) << "a closed ITV view leaves the time views";

    m_template.RestoreViews(store.GetProfileInt(QStringLiteral("HTMLViews"), QStringLiteral("Count"), 0));
    const std::vector<CHTMLBrowserDoc*> restored = m_template.Documents();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(ScreenRect(restored[0]->GetFrame()), weatherPlace);
    EXPECT_EQ(ScreenRect(restored[1]->GetFrame()), itvPlace);
    EXPECT_EQ(restored[0]->GetView()->CurrentAddress(), PageUrl(m_page));
    EXPECT_EQ(restored[1]->GetView()->CurrentAddress(), PageUrl(m_sport));
    EXPECT_FALSE(restored[0]->IsITV());
    EXPECT_TRUE(restored[1]->IsITV());
    EXPECT_TRUE(restored[1]->GetView()->IsITV());
    EXPECT_EQ(time.ViewCount(), 1u);
}

// The title follows the page's; the ITV document's reads "ITV - " first.
TEST_F(HtmlView, TheItvDocumentsTitleReadsItvBeforeThePageTitle)
{
    const struct
    {
        bool itv;
        const char* title;
    } rows[] = {{false, "Weather"}, {true, "ITV - Weather"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        CHTMLBrowserDoc* document = m_template.OpenDocumentFile(QString());
        ASSERT_NE(document, nullptr);
        document->SetITV(row.itv);
        ASSERT_TRUE(document->NavigateTo(m_page));
        EXPECT_EQ(document->GetTitle(), QString::fromLatin1(row.title));
        EXPECT_EQ(document->GetFrame()->windowTitle(), QString::fromLatin1(row.title));
    }
}

// The ITV view is told each new current frame; the page of the frame's
// event (a package's base page, a trigger's link) opens once for the same
// frame twice in a row, and the ITV event view shows the event as often.
TEST_F(HtmlView, TheItvViewGoesToEachEventsPageOncePerRepeatedFrame)
{
    CSceneGraph scene(false);
    auto* events = new CITVEventPrimitive;
    ASSERT_GE(scene.AddLink(new CNode(events, nullptr, true), nullptr, -1, false), 0);
    CITVEvent package;
    package.transport = CITVEvent::kTransportPackage;
    package.basePage = QString(m_page).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString();
    events->SetEventAt(package, 10);
    CITVEvent trigger;
    trigger.transport = CITVEvent::kTransportTrigger;
    trigger.linkUrl = "http://itv.example/quiz";
    events->SetEventAt(trigger, 20);
    CTimelineDoc canvas(std::make_unique<OneScene>(&scene));
    ScopedService<CTimelineDoc> canvasService(&canvas);
    ShownEvents shown;
    std::optional<ScopedService<IITVEventView>> eventView;
    eventView.emplace(&shown);
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);

    CHTMLBrowserDoc* document = m_template.OpenDocumentFile(QString());
    ASSERT_NE(document, nullptr);
    document->SetITV(true);
    CHTMLBrowserView* view = document->GetView();
    ASSERT_NE(view, nullptr);
    const auto playTo = [&](int32_t frame) {
        time.SetAnimationLength(nullptr, frame, true, nullptr);
        QApplication::processEvents();
    };
    playTo(10);
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_page));
    EXPECT_EQ(document->GetTitle(), QStringLiteral("ITV - Weather"));
    // The operator goes elsewhere; frame 10 again does not take the view back.
    ASSERT_TRUE(document->NavigateTo(QString()));
    playTo(10);
    EXPECT_EQ(view->CurrentAddress(), QString());
    playTo(20);
    EXPECT_EQ(view->CurrentAddress(), QStringLiteral("http://itv.example/quiz"));
    playTo(21);
    EXPECT_EQ(view->CurrentAddress(), QStringLiteral("http://itv.example/quiz")) << "no event at 21";
    playTo(10);
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_page));
    EXPECT_EQ(shown.frames, (std::vector<int32_t>{10, 20, 10}));

    // Without the ITV event view nothing is followed.
    eventView.reset();
    playTo(20);
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_page));
}

// Enter in the address box takes the active HTML child there; a refused
// address leaves the page where it was and says why.
TEST_F(HtmlView, TheAddressBoxTakesTheActiveViewToItsAddressWithinTheRules)
{
    ScopedService<ui::IHtmlBrowser> browser(&m_template);
    test::LogCapture log;
    CHTMLBrowserDoc* document = m_template.OpenDocumentFile(m_page);
    ASSERT_NE(document, nullptr);
    document->GetFrame()->mdiArea()->setActiveSubWindow(document->GetFrame());
    EXPECT_TRUE(m_window->NavigateHtml(m_sport));
    EXPECT_EQ(document->GetView()->CurrentAddress(), PageUrl(m_sport));
    EXPECT_TRUE(m_window->GetHtmlUrls().contains(PageUrl(m_sport))) << "a loaded page shows in the address box";
    EXPECT_TRUE(m_window->NavigateHtml(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(document->GetView()->CurrentAddress(), PageUrl(m_sport));
    EXPECT_EQ(document->GetFrame()->windowTitle(), QStringLiteral("Sport")) << "the title stays the page's";
    EXPECT_EQ(log.Count("Main", "The HTML view does not open javascript:alert(1): the scheme \"javascript\""), 1u);
    // A page outside the asset folders opens no document.
    const QString outside = QString::fromStdString(m_dir.file("outside.htm"));
    WritePage(outside, QStringLiteral("Outside"));
    EXPECT_EQ(m_template.OpenDocumentFile(outside), nullptr);
    EXPECT_EQ(m_template.Documents().size(), 1u);
}

// The address box is enabled as the HTML view's own commands are: while
// the active child is an HTML view, not while another child or none is.
TEST_F(HtmlView, TheAddressBoxIsEnabledOnlyWhileAnHtmlViewIsTheActiveChild)
{
    ScopedService<ui::IHtmlBrowser> browser(&m_template);
    QComboBox* box = m_window->GetToolBar(orvia::cmd::ID_VIEW_HTML_BAR)->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(box->isEnabled()) << "no child window";
    CHTMLBrowserDoc* document = m_template.OpenDocumentFile(m_page);
    ASSERT_NE(document, nullptr);
    QMdiArea* area = document->GetFrame()->mdiArea();
    ASSERT_NE(area, nullptr);
    area->setActiveSubWindow(document->GetFrame());
    m_window->OnIdleUpdate();
    EXPECT_TRUE(box->isEnabled()) << "the HTML view is active";
    auto* other = area->addSubWindow(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(box->isEnabled()) << "another child is active";
    area->setActiveSubWindow(document->GetFrame());
    m_window->OnIdleUpdate();
    EXPECT_TRUE(box->isEnabled());
    delete other;
}

// The page's context menu runs the view's commands: back and forward
// through the pages shown, refresh, stop only while a page loads, and the
// page's text in a window of its own. A link the page follows obeys the
// same rules as a typed address.
TEST_F(HtmlView, TheViewsCommandsRunFromItsContextMenu)
{
    CHTMLBrowserDoc* document = m_template.OpenDocumentFile(m_page);
    ASSERT_NE(document, nullptr);
    CHTMLBrowserView* view = document->GetView();
    auto* page = view->findChild<CHtmlTextSurface*>();
    ASSERT_NE(page, nullptr);
    const auto run = [page](uint32_t command) {
        for (QAction* action : page->actions()) {
            if (action->data().toUInt() == command) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    Q_EMIT page->anchorClicked(QUrl(QStringLiteral("sport.htm")));
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_sport)) << "a relative link inside the asset folder";
    Q_EMIT page->anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_sport)) << "a script link is not followed";

    ASSERT_TRUE(run(orvia::cmd::ID_HTML_GO_BACK));
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_page));
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Weather"));
    ASSERT_TRUE(run(orvia::cmd::ID_HTML_GO_FORWARD));
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_sport));

    WritePage(m_sport, QStringLiteral("Sport Late"));
    ASSERT_TRUE(run(orvia::cmd::ID_HTML_REFRESH));
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Sport Late"));
    EXPECT_FALSE(view->IsCommandEnabled(orvia::cmd::ID_HTML_STOP));
    EXPECT_FALSE(view->OnCommand(orvia::cmd::ID_HTML_STOP)) << "nothing is loading";
    EXPECT_FALSE(view->OnCommand(1)) << "not the view's";

    ASSERT_TRUE(run(orvia::cmd::ID_HTML_VIEW_SOURCE));
    auto* source = view->findChild<QPlainTextEdit*>(QStringLiteral("HtmlSource"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->toPlainText().contains(QStringLiteral("<title>Sport Late</title>")));
    delete source;
}

// The view's automation object: its pages reach it as their external
// object (in the rich-text form a link that sets one of its members), and a
// client the view hands it to sets "Status" by name; each set is logged with
// the view. Once the view is gone a client's object no longer reaches it.
TEST_F(HtmlView, ThePagesExternalObjectIsTheViewsAutomationObjectWithItsStatus)
{
    CHTMLBrowserDoc* document = m_template.OpenDocumentFile(m_page);
    ASSERT_NE(document, nullptr);
    CHTMLBrowserView* view = document->GetView();
    auto* page = view->findChild<CHtmlTextSurface*>();
    ASSERT_NE(page, nullptr) << "the rich-text form";
    const auto statusLine = [view](const char* value) {
        return QString::asprintf("CHTMLBrowserView::Status(this:%p,value=\"%s\")", static_cast<const void*>(view), value)
            .toStdString();
    };
    test::LogCapture log;
    const struct
    {
        const char* link;
        const char* status;
    } links[] = {
        {"javascript:window.external.Status='Loaded'", "Loaded"},
        {"javascript: window.external.Status = \"Ready now\";", "Ready now"},
    };
    for (const auto& link : links)
        Q_EMIT page->anchorClicked(QUrl(QString::fromLatin1(link.link)));
    // A member the object lacks, and a script that is no member's setting.
    Q_EMIT page->anchorClicked(QUrl(QStringLiteral("javascript:window.external.Colour='red'")));
    Q_EMIT page->anchorClicked(QUrl(QStringLiteral("javascript:window.external.Status('x')")));
    EXPECT_EQ(view->CurrentAddress(), PageUrl(m_page)) << "the page stays";

    CDispatchObject* object = view->GetIDispatch();
    Variant result;
    EXPECT_EQ(object->InvokeByName(QStringLiteral("Status"), DISPATCH_PROPERTYPUT,
                                   {Variant::FromString(QStringLiteral("Direct"))}, &result),
              S_OK);
    EXPECT_NE(object->InvokeByName(QStringLiteral("Status"), DISPATCH_PROPERTYGET, {}, &result), S_OK)
        << "a value only set";
    for (const auto& link : links)
        EXPECT_EQ(log.Count("KOVA", statusLine(link.status)), 1u) << link.status;
    EXPECT_EQ(log.Count("KOVA", statusLine("Direct")), 1u);
    EXPECT_EQ(log.Count("Main", "The page's external object has no member Colour to set"), 1u);
    EXPECT_EQ(log.Count("Main", "The HTML view does not open javascript:window.external.Status('x')"), 1u);

    // The view goes; the object a client kept answers without it.
    delete document->GetFrame();
    test::LogCapture after;
    EXPECT_EQ(object->InvokeByName(QStringLiteral("Status"), DISPATCH_PROPERTYPUT,
                                   {Variant::FromString(QStringLiteral("Late"))}, &result),
              S_OK);
    EXPECT_EQ(after.Count("KOVA", "\"CHTMLBrowserView::Status\" caught exception"), 1u);
    object->Release();
}

} // namespace html_view_test
