// The clock/timer page through the program: a timer added from the
// properties window's "Clock/Timer" tab, its Start bound to F5 in the
// key/GPI dialog, starts when F5 is pressed on the canvas view; the view's
// clock/timer dialog is that page.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/properties/ClockTimerActionDlg.h"
#include "ui/properties/ClockTimerDlg.h"
#include "ui/properties/StyleView.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace properties_window_clock_timer_test {

class PropertiesWindowClockTimer : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowClockTimer, ATimerAddedOnThePageStartsByItsBoundKey)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    CClockTimerDlg* page = properties->Pages()->ClockTimerPage();
    ASSERT_NE(page, nullptr);
    CStylePropSheet* sheet = properties->Pages()->Sheet();
    EXPECT_EQ(sheet->FindPage(QStringLiteral("Clock/Timer")), page);
    // The view's clock/timer dialog is that page, brought to the front.
    EXPECT_EQ(App().GetCanvasView()->SetClockTimerDlg(true), page);
    EXPECT_EQ(sheet->currentWidget(), page);
    page->Refill();

    // A name no clock has, "Timer Up", "&Add".
    page->NameBox()->setEditText(QStringLiteral("Lap"));
    page->OnNameEdited(QStringLiteral("Lap"));
    page->TypeBox()->setCurrentIndex(1);
    page->OnTypeChosen(1);
    ASSERT_TRUE(page->AddButton()->isEnabled());
    page->AddButton()->click();
    CNode* node = scene->FindNodeW(QStringLiteral("Lap"), nullptr);
    ASSERT_NE(node, nullptr);
    auto* timer = dynamic_cast<CClockTimer*>(node->GetPrimitive());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetKind(), CWindow2D::kTimerUp);
    EXPECT_EQ(page->SelectedNode(), node);

    // "Set Key/GPI": Start gets F5.
    page->ActionBox()->setCurrentIndex(0);
    {
        CClockTimerActionDlg dialog(page);
        ASSERT_EQ(dialog.SelectedBinding(), timer->GetAction(0));
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(dialog.KeyEdit(), &focus);
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(dialog.KeyEdit(), &f5);
        EXPECT_EQ(dialog.KeyEdit()->text(), QStringLiteral("F5"));
    }
    ASSERT_FALSE(timer->IsRunning());

    // F5 on the canvas view starts the timer.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(App().GetCanvasView(), &press);
    EXPECT_TRUE(timer->IsRunning());

    // "Save..." writes the scene's clocks and timers to a message file;
    // "Recall..." brings them back into the scene.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("lap.orv"));
    page->SetFileChooser([&path](bool) { return path; });
    timer->Stop(0.0); // at rest before it leaves the scene
    page->SaveButton()->click();
    EXPECT_GT(QFileInfo(path).size(), 0) << "the message was written";
    scene->RemoveNode(node, true, false);
    ASSERT_EQ(scene->FindNodeW(QStringLiteral("Lap"), nullptr), nullptr);
    page->RecallButton()->click();
    CNode* recalled = scene->FindNodeW(QStringLiteral("Lap"), nullptr);
    ASSERT_NE(recalled, nullptr) << "recalled from the message";
    EXPECT_NE(dynamic_cast<CClockTimer*>(recalled->GetPrimitive()), nullptr);
    EXPECT_GE(page->NameBox()->findText(QStringLiteral("Lap")), 0);
}

} // namespace properties_window_clock_timer_test
