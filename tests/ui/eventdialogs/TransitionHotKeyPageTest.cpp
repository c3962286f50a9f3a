// The hot keys in the message page's "Transition Properties" group: they
// show the active transition's hot key and GPI, and "Configuration" opens the
// hot-key dialog, whose OK gives the transition the shortcut it captured.

#include "ui/eventdialogs/TransitionHotKeyPage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/eventdialogs/AddEventDialogService.h"
#include "ui/eventdialogs/DlgAddEvent.h"
#include "ui/eventdialogs/DlgEventHotkey.h"
#include "ui/properties/MessagePropPage.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace transition_hotkey_page_test {

const CS kCanvas(640, 360, 1, 1, 0, 0, 25.0f);
constexpr uint16_t kF5Code = 0x3F;

class TransitionHotKeyPageTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kCanvas);
        CSceneGraph& scene = *m_editor->Document().GetCurrentScene();
        CNode* node = orvia::test::MakeNode(0, QStringLiteral("Bug"));
        ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
        ASSERT_TRUE(node->AddTransformation(QStringLiteral("Effect In"), true, nullptr, -1));
        auto* manager = dynamic_cast<CTransformEventMgr*>(&scene.GetTransformEvents());
        ASSERT_NE(manager, nullptr);
        m_transition = manager->GetEventForName(QStringLiteral("Effect In"));
        ASSERT_NE(m_transition, nullptr);
        scene.SetActiveTransformName(QStringLiteral("Effect In"));
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_message = dynamic_cast<CMessagePropPage*>(m_window->Sheet()->FindPage(QStringLiteral("Message")));
        ASSERT_NE(m_message, nullptr);
        m_page = m_message->HotKeys();
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        m_editor.reset();
        SceneTest::TearDown();
    }
    // Clicks "Configuration" with the operator acting on the dialog once
    // it is up; the dialog is cancelled unless the operator closed it.
    void Configure(std::function<void(CDlgEventHotkey&)> act) { Operate(m_page->ConfigureButton(), act); }
    // Clicks the button with the operator acting on the dialog of type D.
    template <typename D>
    void Operate(QPushButton* button, std::function<void(D&)> act)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = true;
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        button->click();
        EXPECT_TRUE(opened);
    }

    CTransformEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    CAddEventDialogService m_addDialog{nullptr};
    orvia::ScopedService<orvia::IAddEventDialog> m_addDialogService{&m_addDialog};
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CMessagePropPage* m_message = nullptr;
    CTransitionHotKeyPage* m_page = nullptr;
    CTransformEvent* m_transition = nullptr;
};

TEST_F(TransitionHotKeyPageTest, ConfigurationGivesTheActiveTransitionTheCapturedShortcut)
{
    m_message->UpdatePage();
    EXPECT_EQ(m_message->TransitionGroup()->title(), QStringLiteral("'Effect In' Properties"));
    EXPECT_EQ(m_page->KeyboardField()->text(), QStringLiteral("Not Assigned"));
    EXPECT_EQ(m_page->GpiField()->text(), QStringLiteral("N/A"));

    Configure([](CDlgEventHotkey& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Transition 'Effect In' Hotkey Configuration"));
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(dialog.KeyField(), &focus);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
        QApplication::sendEvent(dialog.KeyField(), &press);
        dialog.accept();
    });
    EXPECT_TRUE(m_transition->MatchesHotKey(kF5Code, false, false, true)) << "Shift+F5";
    EXPECT_EQ(m_page->KeyboardField()->text(), QStringLiteral("SHIFT-F5"));
    EXPECT_TRUE(m_editor->Document().IsModified());

    Configure([](CDlgEventHotkey& dialog) { dialog.ClearButton()->click(); });
    EXPECT_TRUE(m_transition->MatchesHotKey(kF5Code, false, false, true)) << "Cancel keeps the key";
}

TEST_F(TransitionHotKeyPageTest, AddAndRenameNameTransitionsThroughTheAddDialog)
{
    CSceneGraph& scene = *m_editor->Document().GetCurrentScene();
    Operate<CDlgAddEvent>(m_page->AddButton(), [](CDlgAddEvent& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Transition"));
        dialog.NameCombo()->setEditText(QStringLiteral("Sting"));
        dialog.accept();
    });
    EXPECT_TRUE(scene.HasTransform(QStringLiteral("Sting")));
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Sting")) << "the new transition is the active one";
    EXPECT_EQ(m_message->TransitionGroup()->title(), QStringLiteral("'Sting' Properties"));

    Operate<CDlgAddEvent>(m_page->RenameButton(), [](CDlgAddEvent& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Transition"));
        dialog.NameEdit()->setText(QStringLiteral("Bumper"));
        dialog.accept();
    });
    EXPECT_TRUE(scene.HasTransform(QStringLiteral("Bumper")));
    EXPECT_FALSE(scene.HasTransform(QStringLiteral("Sting")));
    EXPECT_EQ(m_message->TransitionGroup()->title(), QStringLiteral("'Bumper' Properties"));

    Operate<CDlgAddEvent>(m_page->AddButton(), [](CDlgAddEvent& dialog) { dialog.reject(); });
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Bumper")) << "Cancel adds nothing";
}

TEST_F(TransitionHotKeyPageTest, TheShownPageFollowsTheActiveTransition)
{
    CSceneGraph& scene = *m_editor->Document().GetCurrentScene();
    CNode* node = scene.GetNextNode(nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->AddTransformation(QStringLiteral("Effect Out"), true, nullptr, -1));
    m_window->show();
    ASSERT_TRUE(m_window->Sheet()->SetActivePage(m_window->Sheet()->indexOf(m_message)));
    ASSERT_TRUE(m_page->isVisible());
    EXPECT_EQ(m_message->TransitionGroup()->title(), QStringLiteral("'Effect In' Properties"));
    ASSERT_TRUE(scene.ActivateTransform(QStringLiteral("Effect Out"), CSceneGraph::kActivateNow));
    EXPECT_EQ(m_message->TransitionGroup()->title(), QStringLiteral("'Effect In' Properties"))
        << "until the document tells";
    m_editor->Document().UpdateAllViews(nullptr, orvia::ISceneDocument::kHintTransformDeleted, nullptr);
    EXPECT_EQ(m_message->TransitionGroup()->title(), QStringLiteral("'Effect Out' Properties"));
    m_window->hide();
}

TEST_F(TransitionHotKeyPageTest, WithoutAnActiveTransitionThereIsNothingToConfigure)
{
    m_editor->Document().GetCurrentScene()->SetActiveTransformName(QStringLiteral("Nothing Here"));
    m_message->UpdatePage();
    EXPECT_FALSE(m_page->ConfigureButton()->isEnabled());
    EXPECT_TRUE(m_page->KeyboardField()->text().isEmpty());
    EXPECT_FALSE(m_message->VisibleBox()->isEnabled());
}

TEST(TransitionHotKeyText, NamesTheModifiersAndTheKey)
{
    const struct
    {
        uint32_t packed;
        const char* text;
    } cases[] = {
        {0, "Not Assigned"},
        {uint32_t{kF5Code} << 16, "F5"},
        {(uint32_t{0x25} << 16) | CDlgEventHotkey::kCtrlBit | CDlgEventHotkey::kAltBit | CDlgEventHotkey::kShiftBit,
         "CTRL-ALT-SHIFT-K"},
        {(uint32_t{kF5Code} << 16) | CDlgEventHotkey::kAltBit, "ALT-F5"},
        {CDlgEventHotkey::kCtrlBit, "Not Assigned"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CTransitionHotKeyPage::KeyText(row.packed), QString::fromLatin1(row.text)) << row.packed;
}

} // namespace transition_hotkey_page_test
