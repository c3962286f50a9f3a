// Cutting a window's laid-out text into text blocks (lines, words,
// characters, templates with one child block per row; keys by kind;
// deferred characters last; display lists compiled as blocks finish) and
// into element groups for the vertex buffers of dynamic text.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvia::test::CountPrefix;
using orvia::test::RecordingGL;

// The text of a block's characters, in drawing order.
std::string TextOf(const CTextBlock& block)
{
    std::string text;
    for (const CMyElementObj* e : block.m_elements) {
        if (e && e->Kind() == 0)
            text += static_cast<char>(static_cast<const CMyCharObj*>(e)->Code());
    }
    return text;
}

std::vector<const CTextBlock*> Blocks(const CTextBlockMap& map)
{
    std::vector<const CTextBlock*> out;
    for (const auto& [key, block] : map)
        out.push_back(block);
    return out;
}

class BuildBlocksTest : public orvia::test::RecordingGLWindowTest
{
protected:
    CLegacy2DElement* AddTemplate(CWindow2D& window, const QString& text)
    {
        tagTemplate0 settings;
        settings.placement = {10, 10, 310, 200};
        settings.number = 1;
        settings.name = QStringLiteral("Name");
        settings.text = text;
        CLegacy2DElement* element = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
        window.LegacyWindow().DisplayData().Layout();
        return element;
    }
    // Turns the character at `index` of the element list upside down.
    CMyCharObj* TurnUpsideDown(CWindow2D& window, int32_t index)
    {
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        auto record = std::make_unique<CMyRotationRecord>();
        record->m_entries.push_back({0, 180});
        auto* c = static_cast<CMyCharObj*>(data.ElementList().At(index));
        c->SetKey(data.RotationMap().Add(std::move(record)));
        return c;
    }
};

TEST_F(BuildBlocksTest, ACrawlCutsOneBlockPerWordAndLeavesTheSpaceOut)
{
    CWindow2D window(CWindow2D::kCrawl);
    Fill(window, QStringLiteral("ab cd"));
    gl.ClearCalls();
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    const CTextBlockMap& map = *window.GetTextBlocks();
    ASSERT_EQ(map.size(), 2u);
    const auto blocks = Blocks(map);
    EXPECT_EQ(TextOf(*blocks[0]), "ab");
    EXPECT_EQ(TextOf(*blocks[1]), "cd");
    // Crawl direction 1: keyed by the right edge; chained left to right.
    EXPECT_EQ(map.begin()->first, blocks[0]->m_rect.right);
    EXPECT_EQ(blocks[0]->m_pNext, blocks[1]);
    EXPECT_LT(blocks[0]->m_rect.right, blocks[1]->m_rect.left + 1);
    // Each block is compiled into its own list as it is finished.
    const auto calls = gl.Calls();
    EXPECT_EQ(CountPrefix(calls, "NewList("), 2);
    EXPECT_EQ(CountPrefix(calls, "EndList("), 2);
    EXPECT_NE(blocks[0]->m_nDisplayList, 0u);
    // The map's bounds cover both words.
    EXPECT_EQ(map.Bounds().left, blocks[0]->m_rect.left);
    EXPECT_EQ(map.Bounds().right, blocks[1]->m_rect.right);

    // The other direction keys by minus the left edge.
    window.SetCrawlDirection(0);
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    const CTextBlockMap& reversed = *window.GetTextBlocks();
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_EQ(TextOf(*reversed.begin()->second), "cd");
    EXPECT_EQ(reversed.begin()->first, -reversed.begin()->second->m_rect.left);
}

TEST_F(BuildBlocksTest, ARollCutsOneBlockPerLineKeyedByItsBottom)
{
    CWindow2D window(CWindow2D::kRoll);
    Fill(window, QStringLiteral("ab\rc\rde"));
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    const CTextBlockMap& map = *window.GetTextBlocks();
    ASSERT_EQ(map.size(), 3u);
    const auto blocks = Blocks(map);
    EXPECT_EQ(TextOf(*blocks[0]), "ab");
    EXPECT_EQ(TextOf(*blocks[2]), "de");
    auto it = map.begin();
    for (const CTextBlock* block : blocks) {
        EXPECT_EQ(it->first, block->m_rect.bottom);
        ++it;
    }
    // Chained top to bottom, each with its own line as group.
    EXPECT_EQ(blocks[0]->m_pNext, blocks[1]);
    EXPECT_EQ(blocks[1]->m_pNext, blocks[2]);
    EXPECT_EQ(blocks[2]->m_pNext, nullptr);
    EXPECT_NE(blocks[0]->m_nGroup, blocks[1]->m_nGroup);

    // Rebuilding replaces the blocks rather than adding to them.
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    EXPECT_EQ(window.GetTextBlocks()->size(), 3u);
}

TEST_F(BuildBlocksTest, ATypeOnCutsOneBlockPerCharacterKeyedByItsSequence)
{
    CWindow2D window(CWindow2D::kTypeOn);
    window.SetTypeOnOption1(true);
    Fill(window, QStringLiteral("ab de\rf"));
    window.SetLastTypeOnPos(7);
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    CTextBlockMap& map = *window.GetTextBlocks();
    ASSERT_EQ(map.size(), 5u);
    int32_t expected = 1;
    for (const auto& [key, block] : map) {
        EXPECT_EQ(key, expected);
        EXPECT_EQ(block->m_nSequenceKey, expected);
        EXPECT_EQ(block->m_elements.size(), 1u);
        EXPECT_EQ(block->m_fFade, 0.0f);   // starts hidden
        ++expected;
    }
    EXPECT_EQ(TextOf(*map.Find(3)->second), "d");
    EXPECT_EQ(window.GetLastTypeOnPos(), 0);
    EXPECT_EQ(window.GetTypeOnPos(), -1);
    EXPECT_EQ(window.GetTypeOnTotal(), -1);
}

TEST_F(BuildBlocksTest, ARandomTypeOnShufflesWithinLinesAndRenumbersFromOne)
{
    // In the pbuffer context the stored seed is used: the order repeats.
    orvia::SetCurrentContextType(ContextTypePBuf);
    auto keysOf = [&](int32_t seed) {
        CWindow2D window(CWindow2D::kTypeOn);
        Fill(window, QStringLiteral("abcd\refgh"));
        window.SetRandomTypeOn(true);
        window.SetRandomSeed(seed);
        EXPECT_TRUE(window.RebuildTextBlocks(&gl));
        std::string order;
        int32_t expected = 1;
        for (const auto& [key, block] : *window.GetTextBlocks()) {
            EXPECT_EQ(key, expected++);
            order += TextOf(*block);
        }
        return order;
    };
    const std::string first = keysOf(1234);
    EXPECT_EQ(first, keysOf(1234));
    ASSERT_EQ(first.size(), 8u);
    // The first line is revealed before the second, in some order.
    std::string line1 = first.substr(0, 4);
    std::sort(line1.begin(), line1.end());
    EXPECT_EQ(line1, "abcd");
}

TEST_F(BuildBlocksTest, DeletedAndAnimatedElementsStayOutAndUpsideDownOnesComeLast)
{
    CWindow2D window(CWindow2D::kText);
    Fill(window, QStringLiteral("abcd"));
    TurnUpsideDown(window, 1);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.ElementList().At(2)->SetDelFlag();
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    ASSERT_EQ(window.GetTextBlocks()->size(), 1u);
    EXPECT_EQ(TextOf(*window.GetTextBlocks()->begin()->second), "adb");

    data.ElementList().At(3)->AnimationMode(true);
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    EXPECT_EQ(TextOf(*window.GetTextBlocks()->begin()->second), "ab");
}

TEST_F(BuildBlocksTest, EmbeddedObjectsStandAloneAndOnlyImagesAreCompiled)
{
    CWindow2D window(CWindow2D::kText);
    Fill(window, QStringLiteral("ab"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.ElementList().Insert(1, std::make_unique<CMyBitmapObj>(orvia::engine2d::kElementFlipbook, 5, 20, 20));
    data.ElementList().Insert(3, std::make_unique<CMyBitmapObj>(orvia::engine2d::kElementImage, 6, 20, 20));
    data.Layout();
    gl.ClearCalls();
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    std::vector<const CTextBlock*> blocks;
    for (const auto& [key, block] : *window.GetTextBlocks())
        blocks.push_back(block);
    std::sort(blocks.begin(), blocks.end(),
              [](const CTextBlock* a, const CTextBlock* b) { return a->m_nSequenceKey < b->m_nSequenceKey; });
    ASSERT_EQ(blocks.size(), 4u);   // a, the flipbook, b, the image
    EXPECT_EQ(TextOf(*blocks[0]), "a");
    EXPECT_EQ(blocks[1]->m_elements.front()->Kind(), orvia::engine2d::kElementFlipbook);
    EXPECT_EQ(TextOf(*blocks[2]), "b");
    EXPECT_EQ(blocks[3]->m_elements.front()->Kind(), orvia::engine2d::kElementImage);
    // A moving object is never frozen into a display list.
    EXPECT_EQ(blocks[1]->m_nDisplayList, 0u);
    EXPECT_NE(blocks[3]->m_nDisplayList, 0u);
    EXPECT_EQ(CountPrefix(gl.Calls(), "NewList("), 3);
}

TEST_F(BuildBlocksTest, ATemplateGivesOneBlockWithAChildBlockPerRow)
{
    CWindow2D window(CWindow2D::kText);
    CLegacy2DElement* element = AddTemplate(window, QStringLiteral("AB\rCD"));
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* rb = element->RowBased();
    ASSERT_EQ(rb->RowCount(), 2);
    rb->GetRow(1, false)->SetScalingValue(0.5);
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    const CTextBlockMap& map = *window.GetTextBlocks();
    ASSERT_EQ(map.size(), 1u);
    const CTextBlock& parent = *map.begin()->second;
    ASSERT_TRUE(parent.HasChildren());
    EXPECT_EQ(parent.m_nDisplayList, 0u);   // only the children are compiled
    const auto children = Blocks(*parent.Children());
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->m_nGroup, 0);
    EXPECT_EQ(children[1]->m_nGroup, 1);
    EXPECT_EQ(children[0]->m_dScale, 1.0);
    EXPECT_EQ(children[1]->m_dScale, 0.5);
    EXPECT_EQ(TextOf(*children[0]), "AB");
    EXPECT_EQ(TextOf(*children[1]), "CD");
    EXPECT_NE(children[0]->m_nDisplayList, 0u);
    // The template's block spans its rows, and so do the window's bounds.
    EXPECT_EQ(parent.m_rect.top, std::min(children[0]->m_rect.top, children[1]->m_rect.top));
    EXPECT_EQ(parent.m_rect.bottom, std::max(children[0]->m_rect.bottom, children[1]->m_rect.bottom));
    EXPECT_EQ(map.Bounds().bottom, parent.m_rect.bottom);
}

TEST_F(BuildBlocksTest, ATypeOnTemplateKeysItsCharactersAfterItsOwnKey)
{
    CWindow2D window(CWindow2D::kTypeOn);
    Fill(window, QStringLiteral("x"));
    ASSERT_NE(AddTemplate(window, QStringLiteral("AB\rC")), nullptr);
    ASSERT_TRUE(window.RebuildTextBlocks(&gl));
    const CTextBlockMap& map = *window.GetTextBlocks();
    ASSERT_EQ(map.size(), 2u);
    const CTextBlock* parent = nullptr;
    for (const auto& [key, block] : map) {
        if (block->HasChildren())
            parent = block;
    }
    ASSERT_NE(parent, nullptr);
    std::vector<int32_t> keys;
    for (const auto& [key, block] : *parent->Children())
        keys.push_back(key);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.front(), parent->m_nSequenceKey);
    EXPECT_EQ(keys.back(), parent->m_nSequenceKey + 2);
}

TEST_F(BuildBlocksTest, AddRowBlocksAndFinishTextBlockRefuseWhatTheyCannotUse)
{
    CWindow2D window(CWindow2D::kText);
    Fill(window, QStringLiteral("a"));
    CTextBlock parent(true);
    CMyElementObj* character = window.LegacyWindow().DisplayData().ElementList().At(0);
    EXPECT_FALSE(window.AddRowBlocks(&parent, character));
    EXPECT_FALSE(window.AddRowBlocks(&parent, nullptr));
    CTextBlockMap map;
    EXPECT_FALSE(window.FinishTextBlock(&map, nullptr, nullptr, 0, &gl));
    auto* block = new CTextBlock(false);
    EXPECT_FALSE(window.FinishTextBlock(nullptr, block, nullptr, 0, &gl));
    // The deferred elements are moved into the block and the list emptied.
    std::list<CMyElementObj*> deferred{character};
    ASSERT_TRUE(window.FinishTextBlock(&map, block, &deferred, 0, &gl));
    EXPECT_TRUE(deferred.empty());
    EXPECT_EQ(block->m_elements.size(), 1u);
    EXPECT_EQ(block->m_nDisplayList, 0u);   // not compiled
}

TEST_F(BuildBlocksTest, GroupsFollowTheKindOfTheWindow)
{
    struct Case
    {
        int32_t kind;
        bool spaces;
        std::vector<std::string> groups;
    };
    const std::vector<Case> cases = {
        {CWindow2D::kText, false, {"abcd", "e"}},
        {CWindow2D::kText, true, {"ab cd", "e"}},
        {CWindow2D::kCrawl, false, {"ab", "cd", "e"}},
        {CWindow2D::kCrawl, true, {"ab", " cd", "e"}},
        {CWindow2D::kTypeOn, false, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        CWindow2D window(c.kind);
        Fill(window, QStringLiteral("ab cd\re"));
        CWindow2D::ElementGroups out;
        ASSERT_EQ(window.GroupElements(&out, false, c.spaces), orvia::S_OK);
        std::vector<std::string> groups;
        for (const auto& [number, element] : out) {
            if (static_cast<size_t>(number) >= groups.size())
                groups.resize(static_cast<size_t>(number) + 1);
            groups[static_cast<size_t>(number)] += static_cast<char>(static_cast<CMyCharObj*>(element)->Code());
        }
        EXPECT_EQ(groups, c.groups) << "kind " << c.kind << " spaces " << c.spaces;
    }
}

TEST_F(BuildBlocksTest, GroupsPutUpsideDownCharactersLastAndTemplatesAlone)
{
    CWindow2D window(CWindow2D::kText);
    Fill(window, QStringLiteral("abc"));
    CMyCharObj* b = TurnUpsideDown(window, 1);
    ASSERT_NE(AddTemplate(window, QStringLiteral("X")), nullptr);
    CWindow2D::ElementGroups out;
    ASSERT_EQ(window.GroupElements(&out, true, false), orvia::S_OK);
    std::vector<CMyElementObj*> line;
    size_t templates = 0;
    for (const auto& [number, element] : out) {
        if (element->Kind() == 8) {
            ++templates;
            EXPECT_EQ(out.count(number), 1u);   // a group of its own
        } else {
            EXPECT_EQ(number, out.begin()->first);
            line.push_back(element);
        }
    }
    EXPECT_EQ(templates, 1u);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line.back(), b);

    out.clear();
    ASSERT_EQ(window.GroupElements(&out, false, false), orvia::S_OK);
    for (const auto& entry : out)
        EXPECT_NE(entry.second->Kind(), 8);
    EXPECT_EQ(window.GroupElements(nullptr, false, false), orvia::E_POINTER);
}

TEST_F(BuildBlocksTest, RegionGroupsAnswerForTheirRegion)
{
    CWindow2D window(CWindow2D::kText);
    ASSERT_NE(AddTemplate(window, QStringLiteral("A B\rCD")), nullptr);
    CWindow2D::ElementGroups out;
    EXPECT_EQ(window.GroupRegionElements(&out, -1, false), orvia::E_INVALIDARG);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(window.GroupRegionElements(&out, 5, false), orvia::E_POINTER);
    EXPECT_EQ(window.GroupRegionElements(nullptr, 1, false), orvia::E_POINTER);
    EXPECT_TRUE(out.empty());

    ASSERT_EQ(window.GroupRegionElements(&out, 1, false), orvia::S_OK);
    ASSERT_EQ(out.size(), 4u);   // A, B, C, D: the space is left out
    EXPECT_EQ(out.count(0), 2u);
    EXPECT_EQ(out.count(1), 2u);

    CWindow2D typeOn(CWindow2D::kTypeOn);
    ASSERT_NE(AddTemplate(typeOn, QStringLiteral("A B\rCD")), nullptr);
    out.clear();
    ASSERT_EQ(typeOn.GroupRegionElements(&out, 1, true), orvia::S_OK);
    ASSERT_EQ(out.size(), 5u);   // every character, the space included, on its own
    EXPECT_EQ(out.rbegin()->first, 4);
}

} // namespace
