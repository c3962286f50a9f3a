// The add-transition dialog as the scene runs it: the names it offers, the
// names it refuses, the empty name, and the copy and rename forms.

#include "ui/eventdialogs/AddEventDialogService.h"
#include "ui/eventdialogs/DlgAddEvent.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Operator = std::function<void(CDlgAddEvent&)>;

class DlgAddEventTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }
    // Runs the scene's add-transition command (rename `name` when given)
    // with the operator acting on the dialog once it is up.
    QString RunCommand(const QString& name, Operator act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<CDlgAddEvent*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        return m_scene->AddEventWithDialog(name);
    }

    orvia::test::ListTransformEventsScope m_scope;
    std::unique_ptr<CSceneGraph> m_scene;
    orvia::test::ListTransformEvents* m_events = nullptr;
    CAddEventDialogService m_service{nullptr};
    orvia::ScopedService<orvia::IAddEventDialog> m_slot{&m_service};
};

QStringList Offered(const QComboBox& combo)
{
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names.append(combo.itemText(i));
    return names;
}

TEST_F(DlgAddEventTest, ATakenStandardNameIsNeitherOfferedNorAcceptedInAnyCase)
{
    m_events->lists[QStringLiteral("Effect In")];
    orvia::PromptCollector prompts;
    bool stayedOpen = false;
    const QString added = RunCommand(QString(), [&](CDlgAddEvent& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Transition"));
        EXPECT_EQ(Offered(*dialog.NameCombo()),
                  (QStringList{"Transition", "Effect Out", "Update In", "Update Out"}));
        EXPECT_EQ(dialog.NameCombo()->currentText(), QStringLiteral("Transition"));
        EXPECT_TRUE(dialog.EmptyButton()->isChecked());
        for (const char* typed : {"effect in", "DEFAULT"}) {
            dialog.NameCombo()->setEditText(QString::fromLatin1(typed));
            dialog.accept();
        }
        stayedOpen = dialog.isVisible();
        dialog.NameCombo()->setEditText(QStringLiteral("Update In"));
        dialog.SelectedButton()->click();
        dialog.accept();
    });
    EXPECT_TRUE(stayedOpen);
    const std::vector<orvia::PromptRecord> shown = prompts.Records();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("'effect in' exists.   Please enter a different name."));
    EXPECT_EQ(shown[1].text, QStringLiteral("'DEFAULT' exists.   Please enter a different name."));
    EXPECT_EQ(added, QStringLiteral("Update In"));
    EXPECT_TRUE(m_events->HasEvent(QStringLiteral("Update In")));
}

TEST_F(DlgAddEventTest, AnEmptyNameAddsTransitionAndTheSceneNumbersARepeat)
{
    const Operator typeNothing = [](CDlgAddEvent& dialog) {
        dialog.NameCombo()->setEditText(QString());
        dialog.accept();
    };
    EXPECT_EQ(RunCommand(QString(), typeNothing), QStringLiteral("Transition"));
    EXPECT_NE(RunCommand(QString(), typeNothing), QStringLiteral("Transition"));
    EXPECT_EQ(m_events->lists.size(), 2u);
    EXPECT_EQ(RunCommand(QString(), [](CDlgAddEvent& dialog) { dialog.reject(); }), QString()) << "Cancel";
    EXPECT_EQ(m_events->lists.size(), 2u);
}

TEST_F(DlgAddEventTest, RenamingShowsOnlyTheNameEdit)
{
    m_events->lists[QStringLiteral("Old")];
    const QString renamed = RunCommand(QStringLiteral("Old"), [](CDlgAddEvent& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Transition"));
        EXPECT_EQ(dialog.NameCombo(), nullptr);
        EXPECT_EQ(dialog.AddGroup(), nullptr);
        ASSERT_NE(dialog.NameEdit(), nullptr);
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Old"));
        dialog.NameEdit()->setText(QStringLiteral("New"));
        dialog.accept();
    });
    EXPECT_EQ(renamed, QStringLiteral("New"));
    EXPECT_TRUE(m_events->HasEvent(QStringLiteral("New")));
    EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Old")));
}

TEST_F(DlgAddEventTest, WithoutARecordOrNameTheDialogAddsOrCopies)
{
    CDlgAddEvent adding(nullptr);
    EXPECT_EQ(Offered(*adding.NameCombo()),
              (QStringList{"Transition", "Effect In", "Effect Out", "Update In", "Update Out"}));
    orvia::AddEventRecord copy;
    copy.mode = 1;
    CDlgAddEvent copying(&copy);
    EXPECT_EQ(copying.windowTitle(), QStringLiteral("Copy Transition To:"));
    orvia::AddEventRecord result;
    copying.GetResult(result);
    EXPECT_EQ(result.name, QStringLiteral("Transition"));
}

} // namespace
