// The dialogs' own controls: self-closing help balloons, the text length
// check, the most-recently-used combo box, and the spin, time-code and
// angle fields driven by their dispatch ids.

#include "core/preferences/Preferences.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"
#include "support/WidgetApplication.h"
#include "ui/AutoSpacingPropPage.h"
#include "ui/SpellingPreferencesPage.h"
#include "ui/controls/BalloonMessages.h"
#include "ui/controls/BalloonMsgWnd.h"
#include "ui/controls/CircularSlider.h"
#include "ui/controls/SmartComboBox.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"
#include "ui/controls/WideDialogText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <thread>

namespace {

using namespace orvia::ui;

// Balloon tips switched on in the system's settings for the test's length.
class BalloonTipsOn
{
public:
    explicit BalloonTipsOn(uint32_t value = 1)
    {
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QString::fromLatin1(kBalloonTipsKey), QString::fromLatin1(kBalloonTipsValue),
                                            value);
    }
    ~BalloonTipsOn() { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(kBalloonTipsKey)); }
    BalloonTipsOn(const BalloonTipsOn&) = delete;
    BalloonTipsOn& operator=(const BalloonTipsOn&) = delete;
};

class DialogControls : public ::testing::Test
{
protected:
    // Balloons show only in a program with windows: a suite run before this
    // one in the same process may have left the prompts headless.
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless);
        CloseAllBalloons();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static CBalloonMsgWnd* Newest()
    {
        const std::vector<CBalloonMsgWnd*> open = CBalloonMsgWnd::OpenBalloons();
        return open.empty() ? nullptr : open.back();
    }
    bool m_wasHeadless = false;
};

TEST_F(DialogControls, ABalloonClosesAfter334TicksOf30Ms)
{
    const QPoint at(200, 150);
    ASSERT_TRUE(ShowBalloonAt(QStringLiteral("Auto Hide"), QStringLiteral("Hides the bar"), &at, 1));
    CBalloonMsgWnd* balloon = Newest();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_TRUE(balloon->HasPosition());
    EXPECT_EQ(balloon->pos(), at);
    for (int tick = 1; tick < 334; ++tick)
        balloon->OnTimerTick();
    EXPECT_EQ(CBalloonMsgWnd::OpenBalloons().size(), 1u) << "still open after 333 ticks";
    balloon->OnTimerTick();
    EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty()) << "closed at the 334th";
}

TEST_F(DialogControls, SeveralBalloonsCloseEachOnItsOwnOrAllTogether)
{
    ShowBalloonAt(QStringLiteral("One"), QStringLiteral("first"), nullptr, 0);
    ShowBalloonAt(QStringLiteral("Two"), QStringLiteral("second"), nullptr, 3);
    ASSERT_EQ(CBalloonMsgWnd::OpenBalloons().size(), 2u);
    CBalloonMsgWnd::OpenBalloons().front()->RequestStop();
    ASSERT_EQ(CBalloonMsgWnd::OpenBalloons().size(), 1u);
    EXPECT_EQ(Newest()->Title(), QStringLiteral("Two"));
    ShowBalloonAt(QStringLiteral("Three"), QStringLiteral("third"), nullptr, 0);
    CloseAllBalloons();
    EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty());
}

TEST_F(DialogControls, AFocusChangeOrAClickClosesTheBalloon)
{
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    window.show();
    first->setFocus();
    ShowBalloonMessage(QStringLiteral("Data Commands"), QStringLiteral("help"), &window, 0);
    ASSERT_EQ(CBalloonMsgWnd::OpenBalloons().size(), 1u);
    EXPECT_TRUE(Newest()->HasPosition()) << "at the window's centre";
    second->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty()) << "the focus moved";

    ShowBalloonMessage(QStringLiteral("Data Triggers"), QStringLiteral("help"), nullptr, 0);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_FALSE(Newest()->HasPosition()) << "no window: no position";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Newest(), &press);
    EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty()) << "clicked";
}

TEST_F(DialogControls, ABalloonAskedOnAnotherThreadShowsOnTheUserInterfaceThread)
{
    std::thread worker([] { ShowBalloonAt(QStringLiteral("TouchScreen"), QStringLiteral("from a worker"), nullptr, 2); });
    worker.join();
    EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty()) << "not before the loop runs";
    QCoreApplication::processEvents();
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->Text(), QStringLiteral("from a worker"));
    EXPECT_EQ(Newest()->Icon(), CBalloonMsgWnd::kIconWarning);
}

TEST_F(DialogControls, MessageBoxTypesAndTheFallbackToAPrompt)
{
    struct Case
    {
        uint32_t type;
        int32_t icon;
    };
    const Case cases[] = {{0x40, 1}, {0x30, 2}, {0x10, 3}, {0x20, 0}, {0x00, 0}, {0x50, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(IconForMessageBoxType(c.type), c.icon) << std::hex << c.type;

    QWidget window;
    window.show();
    {
        orvia::PromptCollector prompts;
        EXPECT_FALSE(IsBalloonTipsEnabled()) << "no settings key: off";
        BalloonMessageBox(orvia::MB_ICONQUESTION, QStringLiteral("Title"), QStringLiteral("the text"), &window);
        ASSERT_EQ(prompts.Records().size(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("the text"));
        EXPECT_TRUE(prompts.Records()[0].caption.isEmpty()) << "the title is not shown";
        EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty());
    }
    const BalloonTipsOn on;
    orvia::PromptCollector prompts;
    EXPECT_EQ(BalloonMessageBox(orvia::MB_ICONQUESTION, QStringLiteral("Title"), QStringLiteral("the text"), &window),
              orvia::IDOK);
    EXPECT_EQ(prompts.Count(), 0u);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->Icon(), CBalloonMsgWnd::kIconNone) << "a question shows no icon";
    EXPECT_EQ(Newest()->Title(), QStringLiteral("Title"));
}

TEST_F(DialogControls, HeadlessBalloonsGoToThePromptLog)
{
    orvia::test::LogCapture log;
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    ShowBalloonAt(QStringLiteral("Auto Spacing"), QStringLiteral("nobody sees this"), nullptr, 0);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    EXPECT_TRUE(CBalloonMsgWnd::OpenBalloons().empty());
    EXPECT_EQ(log.Count("MessageBox", "Balloon: Auto Spacing: nobody sees this"), 1u);
}

TEST_F(DialogControls, LoadScaledIcon)
{
    EXPECT_EQ(LoadScaledIcon(QRect(0, 0, 20, 20), nullptr), static_cast<int32_t>(0x80070057u));
    QIcon icon;
    EXPECT_EQ(LoadScaledIcon(QRect(0, 0, 20, 20), &icon), 0);
    EXPECT_FALSE(icon.isNull());
}

TEST_F(DialogControls, TheTextLengthCheck)
{
    orvia::PromptCollector prompts;
    const QString five = QStringLiteral("abcde");
    EXPECT_TRUE(DDV_MaxCharsWide(true, five, 5, nullptr));
    EXPECT_FALSE(DDV_MaxCharsWide(true, five, 4, nullptr));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Please enter no more than 4 characters."));
    EXPECT_EQ(prompts.Records()[0].icon, orvia::PromptIcon::Warning);
    QLineEdit edit;
    EXPECT_TRUE(DDV_MaxCharsWide(false, five, 4, &edit)) << "loading never fails";
    EXPECT_EQ(edit.maxLength(), 4);

    // The spelling page refuses a chosen dictionary path its field would cut.
    orvia::CPreferences preferences;
    orvia::CSpellingPreferencesPage page(preferences);
    page.Dictionary()->setText(QStringLiteral("/dictionaries/kept.u"));
    page.SetDictionaryChooser([](const QString&) { return QStringLiteral("/") + QString(300, QLatin1Char('d')) + QStringLiteral(".u"); });
    page.ChangeDictionary();
    EXPECT_EQ(page.Dictionary()->text(), QStringLiteral("/dictionaries/kept.u"));
    EXPECT_EQ(prompts.Records().back().text, QStringLiteral("Please enter no more than 255 characters."));
}

TEST_F(DialogControls, TheSmartComboBoxKeepsItsMostRecentItems)
{
    CSmartComboBox box;
    EXPECT_EQ(box.font().pixelSize(), 10);
    EXPECT_EQ(box.AddToTop(QString()), -1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box.AddToTop(QStringLiteral("item %1").arg(i)), 0);
    ASSERT_EQ(box.count(), 10);
    EXPECT_EQ(box.itemText(9), QStringLiteral("item 0"));
    box.AddToTop(QStringLiteral("item 10"));
    EXPECT_EQ(box.count(), 10);
    EXPECT_EQ(box.findText(QStringLiteral("item 0")), -1) << "the item at index 9 dropped";
    box.AddToTop(QStringLiteral("ITEM 5"));
    EXPECT_EQ(box.count(), 10) << "the equal item moved up, none dropped";
    EXPECT_EQ(box.itemText(0), QStringLiteral("ITEM 5"));
    EXPECT_EQ(box.findText(QStringLiteral("item 1")), 9);
    // Inserting after the equal item's place lowers the index by one.
    const int before = box.findText(QStringLiteral("item 8"));
    EXPECT_EQ(box.InsertAt(before + 3, QStringLiteral("item 8")), before + 2);
    EXPECT_FALSE(box.SetControlFont(0, 400, QStringLiteral("Sans")));
}

TEST_F(DialogControls, TheSpinFieldByItsIds)
{
    // The auto-spacing page's spacing fields are spin fields set up by ids.
    CAutoSpacingPropPage page;
    auto* field = dynamic_cast<CSpinEditBase*>(page.DefaultField());
    ASSERT_NE(field, nullptr);
    EXPECT_DOUBLE_EQ(field->minimum(), -100.0);
    EXPECT_DOUBLE_EQ(field->maximum(), 100.0);
    EXPECT_EQ(field->GetControlProperty(3), orvia::Variant::FromR8(0.01));
    EXPECT_EQ(field->GetControlProperty(4), orvia::Variant::FromR8(0.5));
    EXPECT_EQ(field->GetControlProperty(1), orvia::Variant::FromI2(3));
    EXPECT_EQ(field->decimals(), 3);
    field->SetValue(1.25);
    EXPECT_DOUBLE_EQ(field->GetValue(), 1.25);
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &pageUp);
    EXPECT_DOUBLE_EQ(field->GetValue(), 1.75) << "the large step";
    field->Enable(false);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->GetControlProperty(orvia::ui::kDispidEnabled), orvia::Variant::FromBool(false));

    CSpinEditBase whole;
    whole.SetParameters(0, 3.4028234663852886e38, 0, 1, 5);
    whole.SetShortProperty1(1);
    EXPECT_EQ(whole.decimals(), 0);
    whole.InvokeControlMethod(10, {orvia::Variant::FromI4(42)});
    EXPECT_DOUBLE_EQ(whole.GetValue(), 42.0);
    EXPECT_EQ(whole.GetControlProperty(99), orvia::Variant()) << "an unknown id";
    EXPECT_FALSE(whole.SetControlProperty(99, orvia::Variant::FromI4(1)));
}

TEST_F(DialogControls, TheTimeCodeFieldByItsIds)
{
    CTimeCode field(nullptr);
    field.SetControlProperty(4, orvia::Variant::FromR4(25.0f));
    EXPECT_FLOAT_EQ(field.GetFrameRate(), 25.0f);
    field.SetFrames(25 * 3600 * 25 + 7);
    EXPECT_EQ(field.InvokeControlMethod(5, {}), orvia::Variant::FromI2(25)) << "hours beyond 24";
    EXPECT_EQ(field.InvokeControlMethod(6, {}), orvia::Variant::FromI2(7));
    EXPECT_EQ(field.text(), QStringLiteral("25:00:00:07"));
    field.InvokeControlMethod(9, {orvia::Variant::FromI4(61 * 30 + 5), orvia::Variant::FromI2(30)});
    field.SetControlProperty(1, orvia::Variant::FromI2(1));
    EXPECT_EQ(field.text(), QStringLiteral("01:01:05")) << "the short form";
    EXPECT_EQ(field.GetFrames(), 61 * 30 + 5);
    field.SetEnabledValue(false);
    EXPECT_FALSE(field.isEnabled());
}

TEST_F(DialogControls, TheAngleDialByItsIds)
{
    CCircularSlider dial;
    dial.SetAngle(90.0 - 30.0);
    EXPECT_DOUBLE_EQ(dial.GetAngle(), 60.0);
    dial.SetAngle(-90.0);
    EXPECT_DOUBLE_EQ(dial.GetAngle(), 270.0) << "turned round into the range";
    dial.Enable(false);
    EXPECT_FALSE(dial.isEnabled());
    EXPECT_EQ(dial.GetControlProperty(orvia::ui::kDispidEnabled), orvia::Variant::FromBool(false));
    orvia::PromptCollector prompts;
    dial.AboutBox();
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QString::fromLatin1(CCircularSlider::kAboutText));
}

} // namespace
