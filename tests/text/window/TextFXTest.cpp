// Advanced text effects of a text window: the parameter map that the effect
// dialog writes (ApplyTextFX), which pair an element gets (template entry,
// then row, then window), and the character nodes a collection makes for
// playout: blur copies named ".blur", the first character of each row, the
// order of templates by drawing order, and a collection that switches the
// effects off on a window that never had nodes.
//
// The effect object comes through the effect-maker service; a recording
// effect stands in for it, and without a maker there is no effect.
// Character primitives are the recording stand-in.

#include "text/window/RecordingCharPrimitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowGLFixture.h"

#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "support/scene/SceneTestSupport.h"
#include "text/ports/TextEffect.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Block = CWindow2D::TextFXBlock;
using Fields = orvia::TextFXBlockFields;

// A block with its enabled word, scope and a mark to tell it apart.
Block MakeBlock(int32_t scope, uint8_t mark, bool enabled = true)
{
    Block block{};
    Fields::Set(block.data(), enabled, scope);
    block[100] = mark;
    return block;
}

uint8_t MarkOf(const std::optional<Block>& block)
{
    return block ? (*block)[100] : 0;
}

// What the collection asks of the effect, noted; it blurs when told to.
struct EffectLog
{
    bool blurs = false;
    std::vector<std::pair<CNode*, bool>> applied;   // character node, first of row
    std::vector<CNode*> appliedBlur;
    int emptyRows = 0;
};

class RecordingEffect : public orvia::ITextEffect
{
public:
    explicit RecordingEffect(EffectLog& log) : m_log(log) {}
    bool SetParams(const uint8_t* first, const uint8_t* second) override
    {
        const bool changed = first != m_first || second != m_second || !m_set;
        m_first = first;
        m_second = second;
        m_set = true;
        return changed;
    }
    void SelectPass(bool) override
    {
        // Only the last pass is kept.
        m_log.applied.clear();
        m_log.appliedBlur.clear();
        m_log.emptyRows = 0;
    }
    void SetRowCharCount(int32_t) override {}
    void SetRowCount(int32_t) override {}
    void RestartTiming(bool) override {}
    void SkipEmptyRow() override { ++m_log.emptyRows; }
    bool HasRowScope() const override { return false; }
    bool HasTemplateScope() const override { return false; }
    bool GetBlur(int32_t* h, int32_t* v) const override
    {
        *h = 2;
        *v = 2;
        return m_log.blurs;
    }
    void ApplyToNodes(CNode* character, CNode* blur, bool firstOfRow) override
    {
        m_log.applied.emplace_back(character, firstOfRow);
        m_log.appliedBlur.push_back(blur);
    }

private:
    EffectLog& m_log;
    const uint8_t* m_first = nullptr;
    const uint8_t* m_second = nullptr;
    bool m_set = false;
};

class RecordingEffectMaker : public orvia::ITextEffectMaker
{
public:
    std::unique_ptr<orvia::ITextEffect> MakeTextEffect(const uint8_t*, const uint8_t*) override
    {
        return std::make_unique<RecordingEffect>(log);
    }
    EffectLog log;
};

class TextFX : public orvia::test::TemplateWindowTest
{
protected:
    void SetUp() override
    {
        TemplateWindowTest::SetUp();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, &orvia::test::MakeRecording);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, nullptr);
        TemplateWindowTest::TearDown();
    }
    CMyElementOL& List() { return window.LegacyWindow().DisplayData().ElementList(); }
    std::vector<CMyCharObj*> Characters(CLegacy2DElement* field)
    {
        std::vector<CMyCharObj*> out;
        for (const auto& row : field->RowBased()->LegacyRowArray()) {
            for (const CLegacyRowEntry& entry : row->Entries()) {
                if (entry.GetCharacter() && !entry.GetCharacter()->IsSpace())
                    out.push_back(entry.GetCharacter());
            }
        }
        return out;
    }

    RecordingEffectMaker maker;
    orvia::ScopedService<orvia::ITextEffectMaker> installed{&maker};
};

TEST_F(TextFX, AnElementGetsItsTemplatesEntryThenItsRowsThenTheWindows)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Name"));
    ASSERT_NE(field, nullptr);
    const int32_t row = static_cast<uint16_t>(field->Line());
    CMyElementObj* sameRow = List().Insert(List().GetCount(), std::make_unique<CMyCharObj>(U'A'));
    sameRow->SetLine(field->Line());
    CMyElementObj* otherRow = List().Insert(List().GetCount(), std::make_unique<CMyCharObj>(U'B'));
    otherRow->SetLine(static_cast<int16_t>(field->Line() + 7));

    const Block templateBlock = MakeBlock(1, 1);
    const Block rowBlock = MakeBlock(0, 2);
    const Block windowBlock = MakeBlock(2, 3);
    const struct
    {
        const char* what;
        bool withTemplate, withRow, withWindow;
        uint8_t field, sameRow, otherRow;
        bool onlyWindowWide;
    } cases[] = {
        {"all three", true, true, true, 1, 2, 3, false},
        {"row and window", false, true, true, 2, 2, 3, false},
        {"window only", false, false, true, 3, 3, 3, true},
        {"template only", true, false, false, 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.ClearTextFX();
        if (c.withTemplate)
            window.SetTextFX(CWindow2D::TemplateTextFXKey(1), &templateBlock, nullptr);
        if (c.withRow)
            window.SetTextFX(row, &rowBlock, nullptr);
        if (c.withWindow)
            window.SetTextFX(-1, &windowBlock, nullptr);
        CWindow2D::TextFXParams params;
        EXPECT_EQ(window.FindTextFX(field, &params), c.field != 0);
        EXPECT_EQ(MarkOf(params.first), c.field);
        EXPECT_EQ(params.onlyWindowWide, c.onlyWindowWide);
        EXPECT_EQ(window.FindTextFX(sameRow, &params), c.sameRow != 0);
        EXPECT_EQ(MarkOf(params.first), c.sameRow);
        EXPECT_EQ(window.FindTextFX(otherRow, &params), c.otherRow != 0);
        EXPECT_EQ(MarkOf(params.first), c.otherRow);
    }
    window.ClearTextFX();
    CWindow2D::TextFXParams params;
    EXPECT_FALSE(window.FindTextFX(field, &params)) << "an empty map applies nothing";

    // The caller's buffers: a missing block leaves its buffer as it was.
    window.SetTextFX(-1, &windowBlock, nullptr);
    Block first{};
    Block second = MakeBlock(0, 9);
    bool only = false;
    EXPECT_TRUE(window.GetTextFXFor(&first, &second, field, &only));
    EXPECT_EQ(first[100], 3);
    EXPECT_EQ(second[100], 9);
    EXPECT_TRUE(only);
    EXPECT_FALSE(window.GetTextFXFor(nullptr, &second, field, &only));
}

TEST_F(TextFX, TheDialogsApplyWritesTheEntriesItsScopesName)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Name"));
    ASSERT_TRUE(window.GoToTemplateField(1));
    // The caret on the template's row.
    window.LegacyWindow().DLObject().Caret().row = static_cast<uint16_t>(field->Line());
    const int32_t row = window.LegacyWindow().DLObject().CurrentRow();
    const int32_t templateKey = CWindow2D::TemplateTextFXKey(1);

    // Everything: one window entry with the first block and no second.
    const Block older = MakeBlock(0, 7);
    window.SetTextFX(row, &older, &older);
    const Block all = MakeBlock(2, 5);
    window.ApplyTextFX(&all, nullptr, 0);
    EXPECT_EQ(window.GetTextFXKeys(), std::vector<int32_t>{-1});
    CWindow2D::TextFXParams params;
    ASSERT_TRUE(window.FindTextFX(nullptr, &params));
    EXPECT_EQ(MarkOf(params.first), 5);
    EXPECT_FALSE(params.second.has_value());

    // Row and template scopes, both enabled: two entries.
    window.ClearTextFX();
    const Block rowFirst = MakeBlock(0, 1);
    const Block templateSecond = MakeBlock(1, 2);
    window.ApplyTextFX(&rowFirst, &templateSecond, 0);
    Block first{};
    Block second{};
    ASSERT_TRUE(window.GetTextFX(row, &first, &second));
    EXPECT_EQ(first[100], 1) << "the first block under the caret's row";
    ASSERT_TRUE(window.GetTextFX(templateKey, &first, &second));
    EXPECT_EQ(second[100], 2) << "the second block under the active template";

    // A row-scope apply replaces the template entries lying on that row.
    const Block rowAgain = MakeBlock(0, 4, false);
    window.ApplyTextFX(&rowAgain, nullptr, 0);
    EXPECT_FALSE(window.GetTextFX(templateKey, &first, &second));
    ASSERT_TRUE(window.GetTextFX(row, &first, &second));
    EXPECT_EQ(first[100], 4);

    // A template scope without an active template writes nothing.
    window.ClearTextFX();
    window.LegacyWindow().DLObject().InTemplate(false);
    window.ApplyTextFX(&templateSecond, nullptr, 0);
    EXPECT_EQ(window.GetTextFXCount(), 0u);
}

TEST_F(TextFX, PlayoutCollectionKeysEachCharacterAndNamesItsBlurCopy)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Hi\rYo"));
    ASSERT_NE(field, nullptr);
    const Block all = MakeBlock(2, 1);
    window.ApplyTextFX(&all, nullptr, 0);
    window.SetScaleToView(true);
    maker.log.blurs = true;

    CNodeList list;
    orvia::ITextWindowSceneRole& role = window;
    role.CollectEmbeddedNodes(2, list);
    const std::vector<CMyCharObj*> characters = Characters(field);
    ASSERT_EQ(characters.size(), 4u);
    std::vector<CNode*> expected;
    std::vector<std::pair<CNode*, bool>> keyed;
    const bool firstOfRow[] = {true, false, true, false};
    for (size_t i = 0; i < characters.size(); ++i) {
        CNode* node = characters[i]->Node();
        ASSERT_NE(node, nullptr);
        ASSERT_NE(characters[i]->GetBlurElement(), nullptr) << "the effect blurs: each character has a copy";
        CNode* blur = characters[i]->GetBlurElement()->Node();
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->GetName(), node->GetName() + ".blur");
        EXPECT_EQ(blur->GetStartFrame(), node->GetStartFrame());
        expected.push_back(node);
        expected.push_back(blur);
        keyed.emplace_back(node, firstOfRow[i]);
    }
    EXPECT_EQ(std::vector<CNode*>(list.Nodes().begin(), list.Nodes().end()), expected)
        << "character then its blur copy, row by row";
    EXPECT_EQ(maker.log.applied, keyed) << "the first character of each row is marked";
    EXPECT_TRUE(role.HasEmbeddedNodes());
    EXPECT_TRUE(window.GetAdvancedTextFX());

    // Blur off: the copies go at the next collection.
    maker.log.blurs = false;
    role.CollectEmbeddedNodes(2, list);
    for (CMyCharObj* character : Characters(field))
        EXPECT_EQ(character->GetBlurElement(), nullptr);
    EXPECT_EQ(list.Nodes().size(), 4u);

    // Off: the nodes come back for removal and the window draws its text.
    role.CollectEmbeddedNodes(0, list);
    EXPECT_EQ(list.Nodes().size(), 4u);
    for (CMyCharObj* character : Characters(field))
        EXPECT_FALSE(character->AnimationMode());
    EXPECT_FALSE(window.GetAdvancedTextFX());
}

TEST_F(TextFX, WithoutAnEffectMakerTheCharactersGetNodesButNoKeysAndNoBlur)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Hi\rYo"));
    ASSERT_NE(field, nullptr);
    const Block all = MakeBlock(2, 1);
    window.ApplyTextFX(&all, nullptr, 0);
    window.SetScaleToView(true);
    maker.log.blurs = true;
    CNodeList list;
    orvia::ITextWindowSceneRole& role = window;
    {
        // No maker installed: no effect, the characters keep their laid-out places.
        orvia::ScopedService<orvia::ITextEffectMaker> none{nullptr};
        for (int32_t mode : {1, 2}) {
            SCOPED_TRACE(mode);
            role.CollectEmbeddedNodes(mode, list);
            const std::vector<CMyCharObj*> characters = Characters(field);
            ASSERT_EQ(characters.size(), 4u);
            std::vector<CNode*> expected;
            for (CMyCharObj* character : characters) {
                ASSERT_NE(character->Node(), nullptr);
                EXPECT_EQ(character->GetBlurElement(), nullptr) << "nothing blurs";
                expected.push_back(character->Node());
            }
            EXPECT_EQ(std::vector<CNode*>(list.Nodes().begin(), list.Nodes().end()), expected);
            EXPECT_TRUE(maker.log.applied.empty()) << "nothing is keyed";
        }
        // A changed template is rebuilt the same way.
        field->RowBased()->SetChanged(true);
        list.Nodes().clear();
        window.RefreshChangedTextFXNodes(list);
        EXPECT_EQ(list.Nodes().size(), 4u);
        EXPECT_TRUE(maker.log.applied.empty());
    }
    // Off: the nodes come back for removal, with or without a maker.
    role.CollectEmbeddedNodes(0, list);
    EXPECT_EQ(list.Nodes().size(), 4u);
    for (CMyCharObj* character : Characters(field))
        EXPECT_FALSE(character->AnimationMode());
}

TEST_F(TextFX, TemplatesWithoutAnEntryGetNoNodesAndEqualOrdersKeepTheLaterFirst)
{
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 50};
    settings.number = 1;
    settings.priority = 3;
    settings.text = QStringLiteral("A");
    CLegacy2DElement* first = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    settings.placement = {10, 60, 310, 100};
    settings.number = 2;
    settings.text = QStringLiteral("B");
    CLegacy2DElement* second = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    settings.placement = {10, 110, 310, 150};
    settings.number = 3;
    settings.text = QStringLiteral("C");
    CLegacy2DElement* third = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    window.LegacyWindow().DisplayData().Layout();
    ASSERT_TRUE(first && second && third);
    const Block block = MakeBlock(1, 1);
    window.SetTextFX(CWindow2D::TemplateTextFXKey(1), &block, nullptr);
    window.SetTextFX(CWindow2D::TemplateTextFXKey(2), &block, nullptr);
    window.SetScaleToView(true);

    CNodeList list;
    static_cast<orvia::ITextWindowSceneRole&>(window).CollectEmbeddedNodes(1, list);
    const CNode* a = Characters(first).at(0)->Node();
    const CNode* b = Characters(second).at(0)->Node();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Characters(third).at(0)->Node(), nullptr) << "no entry applies to the third template";
    EXPECT_EQ(std::vector<const CNode*>(list.Nodes().begin(), list.Nodes().end()),
              (std::vector<const CNode*>{b, a}));
}

TEST_F(TextFX, SwitchingOffADetachedWindowWithoutNodesChangesNothing)
{
    AddTemplate(window, 1, QStringLiteral("Name"));
    window.SetScaleToView(false);
    CNodeList list;
    // A node of the caller's (never dereferenced here).
    CNode* sentinel = reinterpret_cast<CNode*>(&list);
    list.Nodes().push_back(sentinel);
    static_cast<orvia::ITextWindowSceneRole&>(window).CollectEmbeddedNodes(0, list);
    ASSERT_EQ(list.Nodes().size(), 1u);
    EXPECT_EQ(list.Nodes().front(), sentinel);
    list.Nodes().clear();
}

TEST_F(TextFX, AChangedTemplateRebuildsOnlyItsOwnNodes)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Hi"));
    window.SetAdvancedTextFX(true);
    window.SetScaleToView(true);
    CNodeList list;
    // Without entries nothing applies: the field's effect keys are reset.
    window.RefreshChangedTextFXNodes(list);
    EXPECT_TRUE(list.Nodes().empty());

    const Block block = MakeBlock(1, 1);
    window.SetTextFX(CWindow2D::TemplateTextFXKey(1), &block, nullptr);
    field->RowBased()->SetChanged(true);
    window.RefreshChangedTextFXNodes(list);
    EXPECT_EQ(list.Nodes().size(), 2u) << "the map is not empty: the whole window is collected";
    EXPECT_FALSE(field->RowBased()->IsChanged());
}

} // namespace

namespace {

// A template's new text, with the window's effects on, is keyed at once:
// the field's new characters get nodes the effect keys; with the effects
// off the update keys nothing.
TEST_F(TextFX, ANewFieldValueKeysItsCharactersWhileTheEffectsAreOn)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Hi"));
    ASSERT_NE(field, nullptr);
    window.SetScaleToView(true);
    const Block all = MakeBlock(2, 1);
    window.ApplyTextFX(&all, nullptr, 0);
    orvia::ITextWindowSceneRole& role = window;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        CNodeList list;
        role.CollectEmbeddedNodes(on ? 2 : 0, list);
        maker.log.applied.clear();
        ASSERT_TRUE(window.SetValueText(on ? QStringLiteral("Yes") : QStringLiteral("No"), 1));
        const std::vector<CMyCharObj*> characters = Characters(field);
        ASSERT_EQ(characters.size(), on ? 3u : 2u);
        EXPECT_EQ(maker.log.applied.size(), on ? 3u : 0u);
        for (CMyCharObj* character : characters)
            EXPECT_EQ(character->Node() != nullptr, on);
    }
    CNodeList list;
    role.CollectEmbeddedNodes(0, list);
}

} // namespace

namespace {

// The effect element the canvas asks about for the caret: the caret's
// template, else none, so that the caret's row and active template decide.
TEST_F(TextFX, TheEffectElementIsTheCaretsTemplateElseTheCaretsRowDecides)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Name"));
    ASSERT_NE(field, nullptr);
    const Block templateOnly = MakeBlock(1, 6);
    window.SetTextFX(CWindow2D::TemplateTextFXKey(1), &templateOnly, nullptr);

    ASSERT_TRUE(window.GoToTemplateField(1));
    EXPECT_EQ(window.GetEffectElement(), field);
    Block first{};
    Block second{};
    EXPECT_TRUE(window.GetTextFXFor(&first, &second, window.GetEffectElement(), nullptr));
    EXPECT_EQ(first[100], 6);

    // Out of the template, on another row: nothing applies there.
    window.LegacyWindow().DLObject().InTemplate(false);
    window.LegacyWindow().DLObject().Caret().row = static_cast<uint16_t>(field->Line() + 5);
    EXPECT_EQ(window.GetEffectElement(), nullptr);
    EXPECT_FALSE(window.GetTextFXFor(&first, &second, window.GetEffectElement(), nullptr));
}

// The nodes of one embedded object: its element's character node while
// the effects are on; nothing while they are off or for an object the
// window does not embed.
TEST_F(TextFX, AnEmbeddedObjectsNodesAreItsElementsWhileTheEffectsAreOn)
{
    auto owned = std::make_unique<orvia::test::TestPrimitive>(4);
    CPrimitive* picture = owned.get();
    ASSERT_TRUE(window.InsertPicture(std::move(owned), 20, 20));
    orvia::test::TestPrimitive stranger{4};
    CMyElementObj* element = window.FindEmbeddingElement(picture);
    ASSERT_NE(element, nullptr);

    CNodeList list;
    list.Nodes().push_back(nullptr);   // the list is emptied first
    window.CollectEmbeddedNodesOf(picture, list);
    EXPECT_TRUE(list.Nodes().empty()) << "effects off: the window draws the picture itself";
    EXPECT_EQ(element->Node(), nullptr);

    window.SetAdvancedTextFX(true);
    window.CollectEmbeddedNodesOf(picture, list);
    ASSERT_EQ(list.Nodes().size(), 1u);
    EXPECT_EQ(list.Nodes().front(), element->Node());
    window.CollectEmbeddedNodesOf(&stranger, list);
    EXPECT_TRUE(list.Nodes().empty());
    window.CollectEmbeddedNodesOf(nullptr, list);
    EXPECT_TRUE(list.Nodes().empty());

    window.ReleaseCharNodes(0);
}

// A template whose font a style replaces moves its characters: its nodes
// are among the changed ones and are keyed again, while the effects are
// on; with them off nothing is collected and they stay off.
TEST_F(TextFX, AReplacedTemplateFontRebuildsItsNodesWhileTheEffectsAreOn)
{
    CLegacy2DElement* field = AddTemplate(window, 1, QStringLiteral("Hi"));
    ASSERT_NE(field, nullptr);
    window.SetScaleToView(true);
    const Block all = MakeBlock(2, 1);
    window.ApplyTextFX(&all, nullptr, 0);
    field->RowBased()->SetChanged(false);
    const EFFPAR style = field->RowBased()->Effects();
    const LOGFONTA font = orvia::engine2d::DefaultLogFont();

    CNodeList list;
    window.CollectChangedEmbeddedNodes(list);
    EXPECT_TRUE(list.Nodes().empty()) << "nothing changed yet";

    ASSERT_GT(window.LegacyWindow().DLObject().ReplaceFontByGUID(style, font), 0);
    window.SetAdvancedTextFX(false);
    window.CollectChangedEmbeddedNodes(list);
    EXPECT_TRUE(list.Nodes().empty());
    EXPECT_FALSE(window.GetAdvancedTextFX()) << "the effects stay off";

    window.SetAdvancedTextFX(true);
    maker.log.applied.clear();
    window.CollectChangedEmbeddedNodes(list);
    EXPECT_EQ(list.Nodes().size(), 2u);
    EXPECT_EQ(maker.log.applied.size(), 2u) << "both characters keyed again";
    orvia::ITextWindowSceneRole& role = window;
    role.CollectEmbeddedNodes(0, list);
}

} // namespace
