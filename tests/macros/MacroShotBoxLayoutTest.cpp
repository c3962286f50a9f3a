// The shot box's saved layout: the "Position" and "Columns" texts, a
// rectangle brought back onto the work area or ignored, the splitter held
// at the list's design width, surplus column widths ignored, and "Visible"
// 2 bringing the frame back minimised.

#include "macros/MacroDocumentSupport.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/MacroShotBoxFrame.h"
#include "macros/shotbox/MacroShotBoxState.h"
#include "macros/shotbox/ShotBoxPlacement.h"
#include "output/ports/MonitorLayout.h"
#include "platform/registry/RegistryStore.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QSplitter>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using orvia::macros::CMacroShotBox;

TEST(ShotBoxPlacement, PositionAndColumnTexts)
{
    EXPECT_EQ(orvia::macros::FormatShotBoxPosition(QRect(10, 20, 300, 200)), QStringLiteral("10,20,310,220"));
    EXPECT_EQ(orvia::macros::ParseShotBoxPosition(QStringLiteral(" 10 , 20 ,310,220 ")), QRect(10, 20, 300, 200));
    for (const char* bad : {"", "1,2,3", "a,b,c,d", "10,20,5,30", "1;2;3;4", "-2147483648,0,2147483647,10"})
        EXPECT_FALSE(orvia::macros::ParseShotBoxPosition(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(orvia::macros::FormatShotBoxColumns({80, 60, 400}), QStringLiteral("80,60,400"));
    EXPECT_EQ(orvia::macros::ParseShotBoxColumns(QStringLiteral("1,2,3,4,5,6,7,8,9,10,11")).size(), 10);
    EXPECT_EQ(orvia::macros::ParseShotBoxColumns(QStringLiteral("5, 6,x,7")), (QList<int>{5, 6}));
}

TEST(ShotBoxPlacement, FarOffRectanglesComeBackOrAreIgnored)
{
    const QRect work(0, 0, 1920, 1040);
    constexpr int caption = 24;
    const struct
    {
        QRect saved;
        std::optional<QRect> placed;
    } rows[] = {
        {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
        // Wholly left of and above the work area: moved onto it.
        {QRect(-5000, -3000, 400, 300), QRect(0, 0, 400, 300)},
        // Wider and higher than the work area: narrowed to it.
        {QRect(0, 0, 4000, 2000), QRect(0, 0, 1920, 1040)},
        // Far right or below: its caption cannot be reached.
        {QRect(5000, 100, 400, 300), std::nullopt},
        {QRect(100, 1030, 400, 300), std::nullopt},
        // Only 10 pixels of caption left on the work area.
        {QRect(1910, 100, 400, 300), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(orvia::macros::FitShotBoxRect(row.saved, work, caption), row.placed)
            << row.saved.x() << "," << row.saved.y();
}

class LayoutMonitors : public orvia::IMonitorLayout
{
public:
    std::vector<QRect> GetMonitorRects() const override { return {QRect(0, 0, 1920, 1040)}; }
};

class ShotBoxLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(1200, 900);
        frame = new orvia::macros::CMacroShotBoxFrame;
        shotBox = new CMacroShotBox(frame);
        frame->setWidget(shotBox);
        area.addSubWindow(frame);
        area.show();
        frame->show();
        store.DeleteKey(key);
        store.CreateKey(key);
    }
    void TearDown() override { store.DeleteKey(key); }

    orvia::test::MacroDocumentFixture fixture;
    LayoutMonitors monitors;
    orvia::ScopedService<orvia::IMonitorLayout> installed{&monitors};
    QMdiArea area;
    orvia::macros::CMacroShotBoxFrame* frame = nullptr;
    CMacroShotBox* shotBox = nullptr;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = QString::fromLatin1(orvia::macros::kShotBoxStateKey);
};

TEST_F(ShotBoxLayout, TheSplitterNeverTakesTheListBelowItsDesignWidth)
{
    shotBox->SetListWidth(20);
    EXPECT_EQ(shotBox->ListWidth(), CMacroShotBox::kDesignListWidth);
    shotBox->SetListWidth(300);
    EXPECT_EQ(shotBox->ListWidth(), 300);
    auto* splitter = shotBox->findChild<QSplitter*>(QStringLiteral("ShotBoxSplitter"));
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({10, splitter->width() - 10});
    EXPECT_GE(shotBox->ListWidth(), CMacroShotBox::kDesignListWidth);
}

TEST_F(ShotBoxLayout, SavedValuesComeBackAndSurplusColumnsAreIgnored)
{
    frame->setGeometry(40, 30, 600, 400);
    shotBox->SetListWidth(250);
    ASSERT_EQ(orvia::macros::SaveShotBoxState(false), true);
    EXPECT_EQ(store.GetDword(key, QStringLiteral("Visible"), 99), CMacroShotBox::kShown);
    EXPECT_EQ(store.GetDword(key, QStringLiteral("ListWidth"), 0), 250u);
    EXPECT_EQ(orvia::macros::ParseShotBoxPosition(store.GetString(key, QStringLiteral("Position"))),
              QRect(area.viewport()->mapToGlobal(QPoint(40, 30)), QSize(600, 400)));
    store.SetString(key, QStringLiteral("Columns"), QStringLiteral("90,70,300,55,66"));
    store.SetString(key, QStringLiteral("Position"), QStringLiteral("bad"));
    ASSERT_TRUE(orvia::macros::RestoreShotBoxState());
    EXPECT_EQ(shotBox->List()->header()->sectionSize(0), 90);
    EXPECT_EQ(shotBox->List()->header()->sectionSize(2), 300);
    EXPECT_EQ(shotBox->List()->columnCount(), 3);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(ShotBoxLayout, VisibleTwoRestoresMinimisedAndAMissingValueHides)
{
    store.SetString(key, QStringLiteral("Position"), QStringLiteral("10,10,500,400"));
    store.SetString(key, QStringLiteral("Columns"), QStringLiteral("80,60,400"));
    store.SetDword(key, QStringLiteral("Visible"), CMacroShotBox::kShownMinimised);
    ASSERT_TRUE(orvia::macros::RestoreShotBoxState());
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(shotBox->SavedFrame(), QRect(10, 10, 490, 390));
    store.DeleteValue(key, QStringLiteral("Visible"));
    frame->showNormal();
    ASSERT_TRUE(orvia::macros::RestoreShotBoxState());
    EXPECT_FALSE(frame->isVisible());
}

} // namespace
