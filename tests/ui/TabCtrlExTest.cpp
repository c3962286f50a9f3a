// The tab bar with disabled tabs, alone and as the properties sheet's tabs:
// steps over a disabled tab, the only enabled tab, clicks and the program's
// selection.

#include "ui/StylePropSheet.h"
#include "ui/controls/TabCtrlEx.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TabCtrlExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            m_tabs.addTab(QStringLiteral("Tab %1").arg(i));
        m_tabs.resize(400, 30);
        m_tabs.show();
    }

    void Press(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&m_tabs, &press);
    }

    void Click(int tab)
    {
        const QPointF at = m_tabs.tabRect(tab).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, m_tabs.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&m_tabs, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_tabs.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&m_tabs, &release);
    }

    QApplication& m_app = orvia::test::WidgetApplication();
    CTabCtrlEx m_tabs;
};

TEST_F(TabCtrlExTest, ArrowKeysStepOverADisabledTabAndWrapAtTheEnds)
{
    ASSERT_TRUE(m_tabs.EnableTab(2, false));
    m_tabs.setCurrentIndex(1);
    Press(Qt::Key_Right);
    EXPECT_EQ(m_tabs.currentIndex(), 3);
    Press(Qt::Key_Left);
    EXPECT_EQ(m_tabs.currentIndex(), 1);
    m_tabs.setCurrentIndex(3);
    Press(Qt::Key_Down);
    EXPECT_EQ(m_tabs.currentIndex(), 0);
    Press(Qt::Key_Up);
    EXPECT_EQ(m_tabs.currentIndex(), 3);
}

TEST_F(TabCtrlExTest, DisablingTheOnlyEnabledTabFailsAndKeepsItSelected)
{
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(m_tabs.EnableTab(i, false));
    m_tabs.setCurrentIndex(0);
    EXPECT_FALSE(m_tabs.EnableTab(0, false));
    EXPECT_TRUE(m_tabs.IsTabEnabled(0));
    EXPECT_EQ(m_tabs.currentIndex(), 0);
}

TEST_F(TabCtrlExTest, DisablingTheCurrentTabMovesToTheNextEnabledWrapping)
{
    m_tabs.EnableTab(0, false);
    m_tabs.setCurrentIndex(3);
    int changed = 0;
    QObject::connect(&m_tabs, &QTabBar::currentChanged, [&changed](int) { ++changed; });
    ASSERT_TRUE(m_tabs.EnableTab(3, false));
    EXPECT_EQ(m_tabs.currentIndex(), 1);
    EXPECT_EQ(changed, 1);
    // The disabled list keeps the order of disabling.
    int position = -1;
    EXPECT_FALSE(m_tabs.IsTabEnabled(3, &position));
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(m_tabs.EnableTab(3, true));
    EXPECT_TRUE(m_tabs.IsTabEnabled(3));
}

TEST_F(TabCtrlExTest, AClickOnADisabledTabChangesNothing)
{
    m_tabs.setCurrentIndex(0);
    m_tabs.EnableTab(2, false);
    Click(2);
    EXPECT_EQ(m_tabs.currentIndex(), 0);
    Click(3);
    EXPECT_EQ(m_tabs.currentIndex(), 3);
}

TEST_F(TabCtrlExTest, IndicesOutsideTheTabsAreNeitherEnabledNorChangeable)
{
    EXPECT_FALSE(m_tabs.IsTabEnabled(-1));
    EXPECT_FALSE(m_tabs.IsTabEnabled(m_tabs.count()));
    EXPECT_FALSE(m_tabs.EnableTab(4, false));
    EXPECT_EQ(m_tabs.SetCurrentTab(7), -1);
}

TEST_F(TabCtrlExTest, TheProgramsSelectionOfADisabledTabSkipsOnlyForStepsAndWraps)
{
    m_tabs.setCurrentIndex(3);
    m_tabs.EnableTab(1, false);
    // Two away, neither end: refused.
    EXPECT_EQ(m_tabs.SetCurrentTab(1), -1);
    EXPECT_EQ(m_tabs.currentIndex(), 3);
    m_tabs.EnableTab(1, true);
    m_tabs.EnableTab(2, false);
    // One away backwards: on to 1.
    m_tabs.setCurrentIndex(3);
    EXPECT_EQ(m_tabs.SetCurrentTab(2), 0);
    EXPECT_EQ(m_tabs.currentIndex(), 1);
    // A wrap from the last onto a disabled first goes forward.
    m_tabs.EnableTab(2, true);
    m_tabs.setCurrentIndex(3);
    m_tabs.EnableTab(0, false);
    EXPECT_EQ(m_tabs.SetCurrentTab(0), 0);
    EXPECT_EQ(m_tabs.currentIndex(), 1);
}

TEST_F(TabCtrlExTest, APageThatRefusesToBeLeftKeepsTheSelection)
{
    m_tabs.setCurrentIndex(0);
    m_tabs.SetPageChangeQuery([](int current) { return current != 0; });
    Press(Qt::Key_Right);
    Click(3);
    EXPECT_EQ(m_tabs.currentIndex(), 0);
}

TEST_F(TabCtrlExTest, ABitmapWithoutAMaskTakesItsBackgroundAsTransparent)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    picture.setPixel(4, 4, qRgb(0, 0, 255));
    const QPixmap bitmap = QPixmap::fromImage(picture);
    EXPECT_EQ(m_tabs.SetTabBitmap(4, bitmap), -1);
    EXPECT_EQ(m_tabs.SetTabBitmap(1, QPixmap()), -1);
    ASSERT_EQ(m_tabs.SetTabBitmap(1, bitmap), 1);
    const QImage shown = m_tabs.tabIcon(1).pixmap(8, 8).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the background colour is the mask";
    EXPECT_EQ(qAlpha(shown.pixel(4, 4)), 255);

    QBitmap everything(8, 8);
    everything.fill(Qt::color1);
    ASSERT_EQ(m_tabs.SetTabBitmap(2, bitmap, &everything), 2);
    const QImage masked = m_tabs.tabIcon(2).pixmap(8, 8).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 255) << "a given mask decides";
}

TEST(TabCtrlExSheet, ThePropertiesSheetGreysPagesThroughItsTabs)
{
    orvia::test::WidgetApplication();
    CStylePropSheet sheet;
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    for (int i = 0; i < 3; ++i)
        sheet.AddPage(pages[i], QStringLiteral("Page %1").arg(i));
    sheet.SetActivePage(1);
    sheet.EnablePage(pages[1], false);
    EXPECT_FALSE(sheet.IsPageEnabled(pages[1]));
    EXPECT_FALSE(sheet.Tabs()->IsTabEnabled(1));
    EXPECT_EQ(sheet.currentIndex(), 2);
    EXPECT_FALSE(sheet.SetActivePage(1));
    sheet.EnablePage(pages[0], false);
    sheet.EnablePage(pages[2], false);
    EXPECT_TRUE(sheet.IsPageEnabled(pages[2]));
    EXPECT_EQ(sheet.currentIndex(), 2);
}

} // namespace
