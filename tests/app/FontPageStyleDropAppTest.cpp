// A font style dragged out of the running program's browser window onto
// the "2D Font" page's sample becomes the properties window's current
// style, as the page shows it. A style updated from the properties window
// gives the canvas's texts of that style the new font and effects.

#include "app/OrviaApp.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleCommands.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "views/drops/BrowserDragData.h"
#include "views/MfcglView.h"
#include "views/drops/BrowserDropTarget.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace font_page_style_drop_app_test {

// The running program with its windows (offscreen) and the first browser
// window, whose database is a throwaway one.
class FontPageStyleDropApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DISPLAY", ":offscreen", 1);
        m_app = std::make_unique<COrviaApp>(m_commandLine.Count(), m_commandLine.Values());
        m_started = m_app->InitInstance();
        ::unsetenv("DISPLAY");
        ASSERT_TRUE(m_started);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        canvas = m_app->GetCanvasView();
        if (!canvas)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
        ASSERT_NE(windows, nullptr);
        const std::vector<orvia::ui::BrowserWindowState> browsers = windows->Browsers();
        ASSERT_FALSE(browsers.empty());
        frame = dynamic_cast<orvia::assetbrowser::CBrowserFrame*>(browsers.front().frame);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (m_started && canvas)
            m_app->ExitInstance();
    }

    COrviaApp& App() { return *m_app; }

    CMfcglView* canvas = nullptr;
    orvia::assetbrowser::CBrowserFrame* frame = nullptr;

private:
    orvia::test::ProgramArguments m_commandLine;
    orvia::test::CBrowserDbEnvironment m_odbc;
    std::unique_ptr<COrviaApp> m_app;
    bool m_started = false;
};

TEST_F(FontPageStyleDropApp, AStyleDraggedFromTheBrowserOntoTheFontPageSampleBecomesTheCurrentStyle)
{
    orvia::assetdb::FontStyleRecord stored;
    stored.styleName = QStringLiteral("Dropped Headline");
    orvia::engine2d::SetFaceName(stored.font, QStringLiteral("DejaVu Sans"));
    stored.font.lfHeight = -44;
    stored.effects.leading = 9;
    ASSERT_TRUE(frame->Document()->Fonts().AddFontRecord(stored, false));
    const auto& styles = frame->Document()->FontStyles();
    const auto style = std::find_if(styles.begin(), styles.end(),
                                    [](const auto& s) { return s.styleName == QStringLiteral("Dropped Headline"); });
    ASSERT_NE(style, styles.end());

    QMdiSubWindow* propertiesFrame = App().GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    CFontStylePage* page = properties->Pages()->FontStylePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(properties->Sheet()->SetActivePage(page));

    // The drag the browser's font views start, dropped on the sample.
    std::unique_ptr<QMimeData> drag(
        orvia::views::CBrowserDragData::Make({orvia::kDragFontKind, &*style, frame, {}}));
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(page->StyleDropTarget(), nullptr);
    ASSERT_TRUE(page->StyleDropTarget()->Drop(drag.get(), QPoint(2, 2)));
    const CStyleDoc& current = properties->Document();
    EXPECT_EQ(orvia::engine2d::FaceNameOf(current.CurrentFont()), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(current.CurrentEffects().leading, 9);
    EXPECT_TRUE(current.IsStylePending());
    EXPECT_EQ(page->Size(), 44) << "the page shows the dropped style";
    // The drag ends before the program's token table goes.
    drag.reset();
}

// A suite of its own: each suite of the program's tests runs in its own
// process, and a process starts the program's GL once.
class FontStyleUpdateApp : public FontPageStyleDropApp
{
};

TEST_F(FontStyleUpdateApp, AStyleUpdatedFromThePropertiesGivesTheCanvasTextsOfThatStyleItsNewEffects)
{
    orvia::assetdb::FontStyleRecord stored;
    stored.styleName = QStringLiteral("Ticker");
    orvia::engine2d::SetFaceName(stored.font, QStringLiteral("DejaVu Sans"));
    stored.font.lfHeight = -30;
    stored.effects.NewGuid();
    ASSERT_TRUE(frame->Document()->Fonts().AddFontRecord(stored, false));
    const orvia::assetdb::FontStyleRecord* ticker =
        frame->Document()->Fonts().FindFontStyleByName(QStringLiteral("Ticker"));
    ASSERT_NE(ticker, nullptr);

    // A text of the style on the canvas.
    auto* styled = dynamic_cast<CWindow2D*>(canvas->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(styled, nullptr);
    styled->LegacyWindow().SetEffectData(ticker->effects);
    const EFFPAR tickerEffects = ticker->effects;

    // The properties window's style, with other effects, updates "Ticker".
    auto* properties = orvia::Service<CStyleDoc>();
    ASSERT_NE(properties, nullptr);
    orvia::engine2d::SetFaceName(properties->CurrentFont(), QStringLiteral("DejaVu Sans"));
    properties->CurrentFont().lfHeight = -52;
    properties->CurrentEffects().leading = 11;
    ASSERT_TRUE(orvia::assetbrowser::UpdateFontStyleFromCanvas(*frame->Document(), ticker->id, false));
    ticker = nullptr; // the update reloads the styles
    const EFFPAR& shown = styled->LegacyWindow().DefaultEffects();
    EXPECT_EQ(shown.leading, 11) << "the canvas text of the style took its new effects";
    EXPECT_EQ(std::memcmp(shown.guid, tickerEffects.guid, sizeof tickerEffects.guid), 0)
        << "and keeps the style's identifier";
}

} // namespace font_page_style_drop_app_test
