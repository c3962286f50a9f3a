// The ITV event control in the running program: the main window's "ITV
// Event Window" command opens it in the window area; a package event set
// up in it and added to the timeline joins the canvas scene's ITV event
// object, and sending it delivers the package between its opening and
// closing texts, one per connection, each ended by one zero byte, while the
// application's ITV HTML document shows the package's base page.

#include "app/OrviaApp.h"

#include "core/preferences/Preferences.h"

#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/html/HTMLBrowserDoc.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "plugins/html/HTMLBrowserView.h"
#include "plugins/itv/ITVEventView.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/app/InProcessProgram.h"
#include "support/plugins/LoopbackTarget.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/ItvEventWindows.h"
#include "views/MfcglView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

CNode* FindITVEventNode(CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr)) {
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == orvia::ptype::ITVEvent)
            return node;
    }
    return nullptr;
}

std::string Zeroed(const std::string& text)
{
    return text + std::string(1, '\0');
}

class OrviaAppITVEventWindow : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppITVEventWindow, TheCommandOpensTheControlWhosePackageGoesToItsTarget)
{
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(App().GetCanvasView(), nullptr);
    orvia::ui::IItvEventWindows* events = orvia::Service<orvia::ui::IItvEventWindows>();
    ASSERT_NE(events, nullptr) << "the application installs the control's windows";
    EXPECT_TRUE(events->EventFrames().empty());

    // The command opens the control in the main window's area; again, it
    // brings the same window back.
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_ITV_EVENT_WINDOW));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_ITV_EVENT_WINDOW));
    ASSERT_EQ(events->EventFrames().size(), 1u);
    QMdiSubWindow* frame = events->EventFrames().front();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ITV Event Control"));
    EXPECT_EQ(frame->mdiArea(), window->GetCanvasFrame()->mdiArea());
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_ITV_EVENT_WINDOW));
    EXPECT_EQ(events->EventFrames(), std::vector<QMdiSubWindow*>{frame});
    auto* view = dynamic_cast<orvia::plugins::CITVEventView*>(frame->widget());
    ASSERT_NE(view, nullptr);

    // A package event for the loopback target, added to the timeline.
    orvia::test::LoopbackTarget target;
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    ASSERT_NE(preferences, nullptr);
    const QString folder = preferences->GetAssetPath(orvia::AssetKind::Messages);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile page(folder + QStringLiteral("/itv-index.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>News</body></html>");
    page.close();
    view->findChild<QLineEdit*>(QStringLiteral("TargetIP"))->setText(QStringLiteral("127.0.0.1"));
    view->findChild<QLineEdit*>(QStringLiteral("TargetPort"))->setText(QString::fromStdString(target.Port()));
    view->findChild<QAbstractButton*>(QStringLiteral("TransportBRadio"))->click();
    view->findChild<QAbstractButton*>(QStringLiteral("Package"))->click();
    view->findChild<QLineEdit*>(QStringLiteral("EventBasePage"))->setText(page.fileName());
    CSceneGraph* scene = App().GetCanvasView()->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(FindITVEventNode(*scene), nullptr);
    const int32_t frameNumber = App().GetCanvasView()->GetCurrentFrame();
    view->findChild<QAbstractButton*>(QStringLiteral("TimelineAdd"))->click();

    CNode* node = FindITVEventNode(*scene);
    ASSERT_NE(node, nullptr) << "the scene gets its ITV event object";
    EXPECT_EQ(node->GetName(), "ITVEvent");
    auto* itv = dynamic_cast<CITVEventPrimitive*>(node->GetPrimitive());
    ASSERT_NE(itv, nullptr);
    ASSERT_EQ(itv->GetEventCount(), 1u);
    const CITVEvent* added = itv->FindEventAt(frameNumber);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->transport, CITVEvent::kTransportPackage);
    EXPECT_EQ(added->targetPort, target.Port());
    CTransformation* transformation = node->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    EXPECT_NE(transformation->FindKey(orvia::attr::ITVEventType, frameNumber - transformation->GetStart()), nullptr);
    // Added again at the same frame, the event replaces the one held.
    view->findChild<QAbstractButton*>(QStringLiteral("TimelineAdd"))->click();
    EXPECT_EQ(itv->GetEventCount(), 1u);

    // Sent: the ITV HTML document opens on the base page, then three
    // connections, in order.
    auto* htmlPages = orvia::Service<orvia::plugins::CHTMLBrowserTemplate>();
    ASSERT_NE(htmlPages, nullptr);
    EXPECT_EQ(htmlPages->GetITVDoc(false), nullptr);
    itv->SendFirstEvent();
    QCoreApplication::processEvents();
    orvia::plugins::CHTMLBrowserDoc* itvPage = htmlPages->GetITVDoc(false);
    ASSERT_NE(itvPage, nullptr) << "the ITV document is opened for the event";
    EXPECT_EQ(itvPage->GetView()->CurrentAddress(), QUrl::fromLocalFile(page.fileName()).toString());
    EXPECT_TRUE(itvPage->GetTitle().startsWith(QStringLiteral("ITV - "))) << itvPage->GetTitle().toStdString();
    EXPECT_TRUE(window->GetHtmlUrls().contains(QUrl::fromLocalFile(page.fileName()).toString()));
    const std::vector<std::string> expected{Zeroed("<package mode=\"deleteall\"/>"),
                                            Zeroed(itv->GetEvent(0)->BuildDocument()),
                                            Zeroed("<package mode=\"transmit\"/>")};
    ASSERT_TRUE(target.WaitForClosed(expected.size()));
    EXPECT_EQ(target.closed, expected);
    EXPECT_EQ(target.accepted, expected.size());

    page.remove();
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(orvia::Service<orvia::ui::IItvEventWindows>(), nullptr) << "shutdown takes the service away";
}

} // namespace
