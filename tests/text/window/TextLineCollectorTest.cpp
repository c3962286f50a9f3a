// The plain text lines of a scene's text windows: free characters by row,
// template rows trimmed, clocks skipped, nothing without text.

#include "text/window/TextLineCollector.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A clock as the scene holds it (type 16), without its clock parts.
class ClockWindow : public CWindow2D
{
public:
    ClockWindow() : CWindow2D(kClock) { SetTypeId(orvia::ptype::ClockTimer); }
};

class TextLineCollectorTest : public orvia::test::TemplateWindowTest
{
protected:
    static CMyElementObj* AddChar(CWindow2D& w, char32_t code, int16_t row)
    {
        CMyElementOL& list = w.LegacyWindow().DisplayData().ElementList();
        CMyElementObj* element = list.Insert(list.GetCount(), std::make_unique<CMyCharObj>(code));
        element->SetLine(row);
        return element;
    }
    CSceneGraph scene{false};
};

TEST_F(TextLineCollectorTest, FreeCharactersGiveOneLinePerRow)
{
    CTextLineCollector collector(&scene);
    AddChar(window, U'a', 1);
    AddChar(window, U' ', 1);
    AddChar(window, U'b', 2);
    AddChar(window, U'x', 3)->SetDelFlag();
    AddChar(window, U'\u0101', 4);
    const QStringList* lines = collector.CollectFreeTextLines(&window);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, QStringList({QStringLiteral("a "), QStringLiteral("b"), QString(QChar(0x101))}));

    CWindow2D late;
    AddChar(late, U'z', 3);
    lines = collector.CollectFreeTextLines(&late);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, QStringList({QStringLiteral("z")})) << "no empty line before the first row";

    CTextLineCollector without(nullptr);
    EXPECT_EQ(without.CollectFreeTextLines(&window), nullptr);
    EXPECT_EQ(without.CollectSceneLines(), nullptr);
}

TEST_F(TextLineCollectorTest, TemplateRowsAreTrimmedAndUnderlinesLeftOut)
{
    CTextLineCollector collector(&scene);
    AddTemplate(window, 1, QStringLiteral("  Evening News  "));
    AddTemplate(window, 2, QStringLiteral("    "));
    const QStringList* lines = collector.CollectWindowLines(&window);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, QStringList({QStringLiteral("Evening News")}));
    EXPECT_EQ(collector.CollectTemplateLines(&window, 2), nullptr) << "a row of spaces gives no line";
    EXPECT_EQ(collector.CollectTemplateLines(&window, 9), nullptr);

    CWindow2D empty;
    EXPECT_EQ(collector.CollectWindowLines(&empty), nullptr);
}

TEST_F(TextLineCollectorTest, TheSceneSkipsClocksAndWithoutTextWindowsGivesNull)
{
    CTextLineCollector collector(&scene);
    EXPECT_EQ(collector.CollectSceneLines(), nullptr);
    EXPECT_EQ(collector.CollectWindowLines(nullptr), nullptr);

    auto* crawl = new CWindow2D(CWindow2D::kCrawl);
    AddChar(*crawl, U'c', 1);
    auto* clock = new ClockWindow();
    AddChar(*clock, U'9', 1);
    ASSERT_GE(scene.AddLink(new CNode(clock, &scene, true), nullptr, -1, true), 0);
    ASSERT_GE(scene.AddLink(new CNode(crawl, &scene, true), nullptr, -1, true), 0);
    const QStringList* lines = collector.CollectWindowLines(nullptr);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, QStringList({QStringLiteral("c")}));
}

} // namespace
