// The general dialogs as the program installs them, with its windows on
// Qt's offscreen platform: a transition renamed in "Enter String", a picture
// Alt-dropped on the canvas placed through the stretch-or-centre popup, and
// the start-up texts that come after the splash on the main window's status
// line.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/StringEntryDialog.h"
#include "support/ProgramArguments.h"
#include "ui/dialogs/CustomStatic.h"
#include "ui/dialogs/StretchCenterDialog.h"
#include "ui/dialogs/StringEntryDlg.h"
#include "scene/ports/StringEntryDialog.h"
#include "views/MfcglView.h"
#include "views/ports/DroppedPicturePlacement.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

CStretchCenterDialog* OpenStretchCenterPopup()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* popup = dynamic_cast<CStretchCenterDialog*>(window); popup && popup->isVisible())
            return popup;
    }
    return nullptr;
}

void SettleGeneralDialogs()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(GeneralDialogsApp, RenamingATransitionAndPlacingADroppedBackgroundGoThroughTheProgramsDialogs)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_FALSE(app.IsHeadless());

    // The start-up text after the splash went reached the shown main window.
    EXPECT_GE(log.Count("StatusText", "Processing startup info..."), 1u);

    ASSERT_NE(orvia::Service<orvia::IStringEntryDialog>(), nullptr);
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->AddTransition(QStringLiteral("Intro"), false));

    // "Enter String" asks with the old name; OK renames.
    QString title;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CStringEntryDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        shown = dialog->Edit()->text();
        dialog->Edit()->setText(QStringLiteral("Opening"));
        dialog->accept();
    });
    EXPECT_TRUE(scene->RenameTransitionDialog(QStringLiteral("Intro")));
    EXPECT_EQ(title, QStringLiteral("New name for selected transition:"));
    EXPECT_EQ(shown, QStringLiteral("Intro"));
    EXPECT_FALSE(scene->RenameTransition(QStringLiteral("Intro"), QStringLiteral("Other"))) << "renamed away";
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<CStringEntryDlg*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(scene->RenameTransitionDialog(QStringLiteral("Opening"))) << "Cancel renames nothing";

    // A picture dropped with Alt waits for the popup; "Center" places it.
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    orvia::test::TempDir dir;
    const QString picture = QString::fromStdString(dir.file("backdrop.png"));
    QImage image(32, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(picture)});
    // As the desktop delivers a drag: it enters the view, then drops.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, files, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "a picture file may be dropped";
    QDropEvent plain(QPointF(20, 20), Qt::CopyAction, files, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &plain);
    EXPECT_TRUE(plain.isAccepted()) << "without Alt the picture becomes an object where it fell";
    ASSERT_NE(view->GetCurrentScene(), nullptr);
    EXPECT_NE(view->GetCurrentScene()->FindNodeW(QStringLiteral("backdrop"), nullptr), nullptr);
    EXPECT_EQ(OpenStretchCenterPopup(), nullptr) << "only an Alt-drop asks";
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent withAlt(QPointF(20, 20), Qt::CopyAction, files, Qt::NoButton, Qt::AltModifier);
    QCoreApplication::sendEvent(view, &withAlt);
    QPointer<CStretchCenterDialog> popup = OpenStretchCenterPopup();
    ASSERT_TRUE(popup);
    const CCustomStatic* center = popup->Item(CStretchCenterDialog::kCenter);
    const QPoint global = center->mapToGlobal(center->rect().center());
    QMouseEvent click(QEvent::MouseButtonPress, popup->mapFromGlobal(QPointF(global)), QPointF(global),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &click);
    SettleGeneralDialogs();
    EXPECT_FALSE(popup);
    C2DObjectPrimitive* background = view->GetDocument()->GetBackgroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetPath(), picture) << "the dropped picture";
    EXPECT_EQ(background->GetFitMode(), 1) << "centred";
    EXPECT_EQ(view->OnStretchCenterChosen(0, false), 0);
    EXPECT_EQ(view->GetDocument()->GetBackgroundImage(), background) << "the answer used the kept picture up";

    // A second drop, and the popup left without a choice: nothing changes.
    QCoreApplication::sendEvent(view, &enter);
    QCoreApplication::sendEvent(view, &withAlt);
    popup = OpenStretchCenterPopup();
    ASSERT_TRUE(popup);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(popup, &deactivate);
    SettleGeneralDialogs();
    EXPECT_FALSE(popup);
    EXPECT_EQ(view->GetDocument()->GetBackgroundImage(), background);
    delete files;
    app.ExitInstance();
}

} // namespace
