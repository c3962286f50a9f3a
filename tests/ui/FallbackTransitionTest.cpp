// The transition dialogs of the timeline and the main frame's Window menu:
// "Transition Options" showing and storing the program's fallback
// transition, the picker listing the scene's transitions with its active one
// chosen and activating a choice, the timeline's dialogs through their
// installed service, and the main frame's two menu commands.

#include "ui/dialogs/TimelineDialogsRunner.h"
#include "ui/dialogs/TransitionOptionsDlg.h"
#include "ui/dialogs/TransitionPickDlg.h"

#include "EditorTestSupport.h"

#include "document/DocumentCommands.h"
#include "document/commands/CommandIds.h"
#include "document/transformevents/FallbackTransition.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "ui/MainFrameWnd.h"
#include "views/ports/TimelineDialogs.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using orvia::ui::TransitionOptionsDlg;
using orvia::ui::TransitionPickDlg;

const CS kFallbackCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// Answers the next modal dialog of type T (once it is shown) and says whether one came.
template <typename T>
std::shared_ptr<bool> AnswerNextDialog(std::function<void(T&)> answer)
{
    auto shown = std::make_shared<bool>(false);
    QTimer::singleShot(0, [shown, answer] {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            *shown = true;
            answer(*dialog);
        }
    });
    return shown;
}

class FallbackTransitionTest : public ::testing::Test
{
protected:
    FallbackTransitionTest()
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        canvas = std::make_unique<orvia::test::EditorCanvas>(kFallbackCanvas);
        documentService.emplace(&canvas->Document());
        scene = canvas->Document().GetCurrentScene();
        auto* node = new CNode(new orvia::test::TestPrimitive, nullptr, true);
        scene->AddLink(node, nullptr, -1, true);
        node->AddTransformation(QStringLiteral("Default"), false, nullptr, 0);
        node->AddTransformation(QStringLiteral("Take In"), true, nullptr, 0);
        node->AddTransformation(QStringLiteral("Take Out"), true, nullptr, 0);
        scene->ActivateTransform(QStringLiteral("Default"), CSceneGraph::kActivateNow);
    }
    ~FallbackTransitionTest() override
    {
        orvia::SetFallbackTransitionName(QString());
        documentService.reset();
        canvas.reset();
    }

    CTransformEventsFactory transitions;
    orvia::ScopedService<orvia::ITransformEventsFactory> transitionsService{&transitions};
    std::unique_ptr<orvia::test::EditorCanvas> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> documentService;
    CSceneGraph* scene = nullptr;
    orvia::ui::CTimelineDialogsRunner runner;
    orvia::ScopedService<orvia::views::ITimelineDialogs> runnerService{&runner};
};

TEST_F(FallbackTransitionTest, TheOptionsShowTheNameOnceAndOkStoresTheText)
{
    struct Case
    {
        const char* stored;
        int entries;
    };
    for (const Case& c : {Case{"<None>", 2}, Case{"Default", 2}, Case{"Take Out", 3}}) {
        SCOPED_TRACE(c.stored);
        orvia::SetFallbackTransitionName(QString::fromUtf8(c.stored));
        TransitionOptionsDlg dialog;
        EXPECT_EQ(dialog.NameList()->count(), c.entries);
        EXPECT_EQ(dialog.NameList()->currentText(), QString::fromUtf8(c.stored));
        EXPECT_TRUE(dialog.Label()->toolTip().contains(QStringLiteral("Fallback transitions apply only to the canvas.")));
    }
    TransitionOptionsDlg dialog;
    dialog.NameList()->setEditText(QStringLiteral("Hold"));
    dialog.reject();
    EXPECT_EQ(orvia::FallbackTransitionName(), QStringLiteral("Take Out")) << "Cancel keeps it";
    dialog.NameList()->setEditText(QStringLiteral("Hold"));
    dialog.accept();
    EXPECT_EQ(orvia::FallbackTransitionName(), QStringLiteral("Hold"));
}

TEST_F(FallbackTransitionTest, ThePickerListsTheScenesTransitionsAndActivatesTheChoice)
{
    TransitionPickDlg picker(scene, QPoint(600, 500));
    QStringList names;
    for (int row = 0; row < picker.Names()->count(); ++row)
        names.push_back(picker.Names()->item(row)->text());
    EXPECT_TRUE(names.contains(QStringLiteral("Take In")));
    EXPECT_TRUE(names.contains(QStringLiteral("Take Out")));
    ASSERT_NE(picker.Names()->currentItem(), nullptr);
    EXPECT_EQ(picker.Names()->currentItem()->text(), QStringLiteral("Default"));
    EXPECT_TRUE(picker.CloseUponSelection()->isChecked());

    picker.CloseUponSelection()->setChecked(false);
    picker.Names()->setCurrentItem(picker.Names()->findItems(QStringLiteral("Take In"), Qt::MatchExactly).front());
    EXPECT_EQ(scene->GetActiveTransformName(), QStringLiteral("Take In"));
    EXPECT_NE(picker.result(), QDialog::Accepted) << "stays open without Close upon selection";

    picker.show();
    EXPECT_EQ(picker.frameGeometry().bottomRight() + QPoint(1, 1), QPoint(600, 500));
}

TEST_F(FallbackTransitionTest, TheTimelinesDialogsGoThroughTheirService)
{
    auto picked = AnswerNextDialog<TransitionPickDlg>([](TransitionPickDlg& dialog) {
        dialog.Names()->setCurrentItem(dialog.Names()->findItems(QStringLiteral("Take Out"), Qt::MatchExactly).front());
    });
    orvia::views::RunTransitionPicker(*scene, QPoint(400, 300));
    EXPECT_TRUE(*picked);
    EXPECT_EQ(scene->GetActiveTransformName(), QStringLiteral("Take Out"));

    auto lengthShown = AnswerNextDialog<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Animation Length"));
        dialog.reject();
    });
    EXPECT_FALSE(orvia::views::RunModifyAnimationLength());
    EXPECT_TRUE(*lengthShown);
}

TEST_F(FallbackTransitionTest, TheMainFramesWindowMenuOpensBothDialogs)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    ASSERT_TRUE(window.OnCreate());
    orvia::cmd::CommandState state;
    ASSERT_TRUE(window.OnUpdateCommand(orvia::cmd::ID_FALLBACK_TRANSITION, state));
    EXPECT_FALSE(state.removed);
    EXPECT_TRUE(state.enabled) << "the canvas has a scene";
    auto optionsShown = AnswerNextDialog<TransitionOptionsDlg>([](TransitionOptionsDlg& dialog) {
        dialog.NameList()->setEditText(QStringLiteral("Take Out"));
        dialog.accept();
    });
    EXPECT_TRUE(window.OnCommand(orvia::cmd::ID_FALLBACK_TRANSITION));
    EXPECT_TRUE(*optionsShown);
    EXPECT_EQ(orvia::FallbackTransitionName(), QStringLiteral("Take Out"));

    auto pickerShown = AnswerNextDialog<TransitionPickDlg>([](TransitionPickDlg& dialog) { dialog.reject(); });
    EXPECT_TRUE(window.OnCommand(orvia::cmd::ID_TRANSITION_PICKER));
    EXPECT_TRUE(*pickerShown);
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
}

} // namespace
