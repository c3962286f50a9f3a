// The "2D Text Template" bar in the running program: the canvas view makes
// it at its creation through the installed property bars, "&Template
// Properties" shows it for the field under the caret of the selected text
// window, docked above the status bar, and a priority of 1200 set in the bar
// is the 999 the next "Field" takes.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TemplateBarApp, TemplatePropertiesShowsTheBarAndItsPriorityIsKeptInRange)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    static int argc = 1;
    static char name[] = "orvia";
    static char* argv[] = {name, nullptr};
    orvia::test::LogCapture log;
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = app.GetMainWindow();
    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr) << "the program installs the property bars";
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr) << "the view made its bar";
    EXPECT_FALSE(bar->isVisible());

    // A text window with a field at its caret.
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();  // forwarded commands are posted to the view
    const int32_t regions = text->GetRegionCount();

    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible()) << "Template Properties shows the bar";
    EXPECT_TRUE(bars->AreTemplatePropertiesShown());
    tagTemplate0 caret;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&caret));
    EXPECT_EQ(bar->Values().number, caret.number) << "the bar shows the caret's field";
    const int statusTop = window->statusBar()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(bar->frameGeometry().bottom() + 1, statusTop) << "docked above the status bar";

    auto* priority = bar->findChild<orvia::ui::CSpinEdit*>(QStringLiteral("Priority"));
    ASSERT_NE(priority, nullptr);
    priority->setValue(1200);
    Q_EMIT priority->editingFinished();
    EXPECT_EQ(bar->Values().priority, 999);

    // The next field takes the bar's definition.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    EXPECT_EQ(text->GetRegionCount(), regions + 1);
    tagTemplate0 inserted;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&inserted));
    EXPECT_EQ(inserted.priority, 999);

    // Template Properties again hides it.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bars->AreTemplatePropertiesShown());
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
