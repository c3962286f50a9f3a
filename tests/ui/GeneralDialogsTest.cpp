// The small general dialogs: the one-line entry and its length check, the
// progress window, the stretch-or-centre popup's choices.

#include "ui/dialogs/CustomStatic.h"
#include "ui/dialogs/ProgressDlg.h"
#include "ui/dialogs/StretchCenterDialog.h"
#include "ui/dialogs/StringEntryDlg.h"

#include "platform/prompt/PromptCollector.h"
#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(StringEntryDlg, MaximumLengthRefusesALongerTextAndKeepsTheDialogOpen)
{
    orvia::test::WidgetApplication();
    orvia::PromptCollector prompts;
    CStringEntryDlg dialog;
    dialog.SetWideText(QStringLiteral("abc"));
    dialog.SetMaxLength(5);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter String"));
    EXPECT_EQ(dialog.NarrowText(), "abc") << "the narrow form follows the wide one";
    dialog.show();
    dialog.Edit()->setText(QStringLiteral("sixsix"));
    dialog.accept();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Please enter no more than 5 characters."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.WideText(), QStringLiteral("abc"));

    dialog.Edit()->setText(QStringLiteral("five5"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.WideText(), QStringLiteral("five5"));
    EXPECT_EQ(dialog.NarrowText(), "five5");
}

TEST(StringEntryDlg, NarrowTextAndCaptionFillTheDialog)
{
    orvia::test::WidgetApplication();
    CStringEntryDlg dialog;
    dialog.SetNarrowText("caf\xE9");
    dialog.SetCaption(QStringLiteral("New name for selected transition:"));
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.WideText(), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(dialog.Edit()->text(), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New name for selected transition:"));
    dialog.Edit()->setText(QStringLiteral("any length at all"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "no maximum";
}

TEST(ProgressDlg, PercentagesAreClampedAndANegativeOneChangesOnlyTheText)
{
    orvia::test::WidgetApplication();
    CProgressDlg progress;
    EXPECT_EQ(progress.Text(), QStringLiteral("Working..."));
    const QString loading = QStringLiteral("Loading");
    progress.SetProgress(&loading, 150);
    EXPECT_EQ(progress.Percent(), 100);
    EXPECT_EQ(progress.Text(), loading);
    const QString half = QStringLiteral("Half");
    progress.SetProgress(nullptr, 50);
    EXPECT_EQ(progress.Percent(), 50);
    EXPECT_EQ(progress.Text(), loading);
    progress.SetProgress(&half, -1);
    EXPECT_EQ(progress.Percent(), 50);
    EXPECT_EQ(progress.Text(), half);
    EXPECT_FALSE(progress.IsCancelled());
    progress.show();
    progress.reject();
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(progress.isVisible()) << "the caller closes it";
}

// The popup over an owner, with the choices it hands over.
class StretchCenterTest : public ::testing::Test
{
protected:
    StretchCenterTest()
    {
        m_owner.resize(300, 200);
        m_owner.show();
        QCursor::setPos(m_owner.mapToGlobal(QPoint(100, 100)));
        m_popup = new CStretchCenterDialog(&m_owner, 7, [this](int32_t choice, intptr_t value) {
            m_choices.push_back({choice, value});
        });
    }

    QPoint CentreOf(int32_t choice) const
    {
        const CCustomStatic* item = m_popup->Item(choice);
        return item->mapToGlobal(item->rect().center());
    }
    void Click(const QPoint& global)
    {
        const QPointF local = m_popup->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_popup, &press);
    }
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_popup, &press);
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QApplication& m_application = orvia::test::WidgetApplication();
    QWidget m_owner;
    QPointer<CStretchCenterDialog> m_popup;
    std::vector<std::pair<int32_t, intptr_t>> m_choices;
};

TEST_F(StretchCenterTest, AClickOnAnItemHandsItsChoiceOverAfterThePopupWent)
{
    ASSERT_TRUE(m_popup);
    EXPECT_EQ(m_popup->pos(), QCursor::pos() - QPoint(10, 10));
    Click(CentreOf(CStretchCenterDialog::kCenter));
    EXPECT_TRUE(m_choices.empty()) << "posted, not sent";
    Settle();
    ASSERT_EQ(m_choices.size(), 1u);
    EXPECT_EQ(m_choices[0], (std::pair<int32_t, intptr_t>{1, 7}));
    EXPECT_FALSE(m_popup) << "the popup deleted itself";
}

TEST_F(StretchCenterTest, HoverFollowsThePointerAndEnterChoosesTheItemUnderIt)
{
    QCursor::setPos(CentreOf(CStretchCenterDialog::kStretchToFit));
    m_popup->Item(CStretchCenterDialog::kStretchToFit)->TrackPoint(QCursor::pos());
    m_popup->Item(CStretchCenterDialog::kCenter)->TrackPoint(QCursor::pos());
    EXPECT_TRUE(m_popup->Item(CStretchCenterDialog::kStretchToFit)->IsHovered());
    EXPECT_FALSE(m_popup->Item(CStretchCenterDialog::kCenter)->IsHovered());
    Key(Qt::Key_Return);
    Settle();
    ASSERT_EQ(m_choices.size(), 1u);
    EXPECT_EQ(m_choices[0].first, 0);
}

TEST_F(StretchCenterTest, ClicksBesideTheItemsWaitEnterBesideThemAndDeactivationCloseWithoutAChoice)
{
    const QPoint beside = m_popup->mapToGlobal(QPoint(m_popup->width() + 40, m_popup->height() + 40));
    Click(beside);
    Settle();
    EXPECT_TRUE(m_popup) << "a click beside the items does nothing";
    QCursor::setPos(beside);
    Key(Qt::Key_Enter);
    Settle();
    EXPECT_FALSE(m_popup);
    EXPECT_TRUE(m_choices.empty());

    QPointer<CStretchCenterDialog> second =
        new CStretchCenterDialog(&m_owner, 3, [this](int32_t choice, intptr_t value) {
            m_choices.push_back({choice, value});
        });
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(second, &deactivate);
    Settle();
    EXPECT_FALSE(second);
    EXPECT_TRUE(m_choices.empty());
}

} // namespace
