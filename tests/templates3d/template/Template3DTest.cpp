// The 3D template object: what a new template holds, the size-to-fit scales
// it reports, the deferred initialisation of a loaded template, the cache of
// its dominant hard edge with the relayouts it causes, its node lists and
// selection, and its record stored and loaded again.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/PlainObjectEffect.h"
#include "templates3d/RecordBytes.h"
#include "templates3d/Templates3dRegistration.h"
#include "templates3d/ports/EdgeBorderRole.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {
namespace {

// An edge and border effect as the template reads it.
class EdgeBorder : public PlainObjectEffect, public IEdgeBorderRole
{
public:
    EdgeBorder(int32_t steps, float size) : PlainObjectEffect(kEffectKind, QStringLiteral("3D Edge")), m_steps(steps), m_size(size) {}
    int32_t GetSteps() const override { return m_steps; }
    float GetEdgeSize() const override { return m_size; }
    float GetThreshold() const override { return 2.0f; }
    bool GetFixObtuseAngle() const override { return false; }

private:
    int32_t m_steps;
    float m_size;
};

TEST(Template3D, ANewTemplateHoldsItsDefaults)
{
    C3DTemplate made;
    CPrimitive* base = &made;
    EXPECT_EQ(base->GetTypeId(), 24);
    EXPECT_EQ(base->GetRenderPassMask(), 51);
    EXPECT_EQ(made.GetTemplateFlags(), 0x11CC0u);
    EXPECT_EQ(made.GetJustification(), 0x80001);
    EXPECT_EQ(made.GetVerticalJustificationByte(), 8);
    EXPECT_EQ(made.GetCenter(), (std::array<double, 3>{0.0, 0.0, -2.0}));
    EXPECT_EQ(made.Editor().GetOrigin(), (std::array<double, 3>{0.0, 0.0, -2.0}));
    EXPECT_EQ(made.Editor().GetOptionWord(), 0x344u);
    EXPECT_EQ(made.GetQuality(), 3);
    EXPECT_EQ(base->GetSurfaceCount(), 3);
    EXPECT_TRUE(base->RendersFields());
    EXPECT_TRUE(made.IsInitialised());
    EXPECT_TRUE(made.IsAnimateElements());
    EXPECT_EQ(made.GetDefaultDepth(), -2.0);
    ASSERT_NE(made.GetDefaultCharacter(), nullptr);
    EXPECT_EQ(made.GetDefaultCharacter()->GetCharCode(), -1);
    EXPECT_EQ(made.GetCaretCharacter()->GetCharCode(), -2);
    EXPECT_FALSE(made.GetCaretCharacter()->IsSceneCharacter());
    EXPECT_TRUE(made.IsSelectionEmpty());

    // The factory makes both kinds once they are registered.
    RegisterTemplates3dPrimitives();
    const std::unique_ptr<CPrimitive> fromFactory = orvia::ServiceOrDefault<PrimitiveFactory>().Create(ptype::Template3D, 0);
    ASSERT_NE(dynamic_cast<C3DTemplate*>(fromFactory.get()), nullptr);
    const std::unique_ptr<CPrimitive> character = orvia::ServiceOrDefault<PrimitiveFactory>().Create(ptype::Character3D, 0);
    auto* plain = dynamic_cast<CCharacterPrimitive*>(character.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCharCode(), 0);
    EXPECT_TRUE(plain->IsSceneCharacter());
    EXPECT_TRUE(plain->IsGeometryPending());
}

// The canvas view's insert: each kind's mode, drawn through the manager
// from the start unless static; a kind out of range is a static template.
TEST(Template3D, ATemplateMadeForAnInsertTakesItsAnimationMode)
{
    const struct
    {
        int32_t kind;
        int32_t mode;
    } kinds[] = {
        {0, C3DTemplateEditor::kStatic}, {1, C3DTemplateEditor::kCrawl}, {2, C3DTemplateEditor::kRoll},
        {3, C3DTemplateEditor::kTypeOn}, {4, C3DTemplateEditor::kStatic}, {-1, C3DTemplateEditor::kStatic},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        C3DTemplate made(k.kind);
        EXPECT_EQ(made.GetAnimationMode(), k.mode);
        EXPECT_EQ(made.DrawsThroughTextManager(), k.mode != C3DTemplateEditor::kStatic);
        EXPECT_EQ(made.GetJustification(), 0x80001);
        EXPECT_EQ(made.Editor().GetJustificationCopy(), 0x80001);
        EXPECT_TRUE(made.IsInitialised());
    }
}

// The offset of typed text, and its copy in the effect record's change
// block: (-Y, X, Z); a component not given stays.
TEST(Template3D, TheOffsetGoesIntoTheChangeBlockAsMinusYXZ)
{
    C3DTemplate made;
    const double x = 1.0, y = 2.0, z = 3.0;
    made.SetOffset(&x, &y, &z);
    EXPECT_EQ(made.GetOffset(), (std::array<double, 3>{1.0, 2.0, 3.0}));
    EXPECT_EQ(made.GetChangeBlockOffset(), (std::array<double, 3>{-2.0, 1.0, 3.0}));
    const double y2 = -4.0;
    made.SetOffset(nullptr, &y2, nullptr);
    EXPECT_EQ(made.GetChangeBlockOffset(), (std::array<double, 3>{4.0, 1.0, 3.0}));
}

TEST(Template3D, TheSizeToFitScaleFollowsTheOverrideThenTheUniformScale)
{
    const struct
    {
        bool width, height;
        double overrideW;
        double expectedW, expectedH;
    } cases[] = {
        {false, false, 1.0, 0.8, 0.5},   // the width and height scales
        {true, false, 1.0, 0.8, 0.5},
        {true, true, 1.0, 0.5, 0.5},     // both on: the smaller of the two
        {true, true, 0.25, 0.25, 1.0},   // an override below 1 is in force
    };
    for (const auto& c : cases) {
        C3DTemplate made;
        made.SetSizeToFitWidth(c.width);
        made.SetSizeToFitHeight(c.height);
        made.SetFitScales(0.8, 0.5);
        made.SetOverrideScale(c.overrideW, 1.0);
        EXPECT_EQ(made.GetSizeToFitScaleW(), c.expectedW) << c.width << c.height << c.overrideW;
        EXPECT_EQ(made.GetSizeToFitScaleH(), c.expectedH) << c.width << c.height << c.overrideW;
    }
}

class TemplateInScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
    }
    CCharacterPrimitive* AddGlyph(int32_t code)
    {
        auto* glyph = new CCharacterPrimitive(code, m_font, m_template, CCharacterPrimitive::kNoGlyphId,
                                              CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
        auto* node = new CNode(glyph, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, m_node, -1, true), 0);
        return glyph;
    }

    CFontData* m_font = nullptr;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TemplateInScene, ALoadedTemplateIsLaidOutOnlyByItsInitialisation)
{
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { m_template->Serialize(ar); });
    C3DTemplate* loaded = new C3DTemplate;
    auto* node = new CNode(loaded, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    LoadRecord(stored, [&](CArchive& ar) { loaded->Serialize(ar); });
    EXPECT_FALSE(loaded->IsInitialised());
    EXPECT_EQ(loaded->GetLayoutGeneration(), 0u);
    CPrimitive* base = loaded;
    EXPECT_TRUE(base->Select());
    EXPECT_TRUE(loaded->IsInitialised());
    EXPECT_EQ(loaded->GetLayoutGeneration(), 1u);
    base->Select();
    base->ResetEffects();
    EXPECT_EQ(loaded->GetLayoutGeneration(), 1u);
}

TEST_F(TemplateInScene, ALoadedTemplateWithStoredGlyphsInitialisesWithoutBuildingThemAgain)
{
    CCharacterPrimitive* glyph = AddGlyph('T');
    EXPECT_TRUE(glyph->IsVboDeferred());
    EXPECT_EQ(glyph->GetVertexBuffer(), nullptr);
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { m_template->Serialize(ar); });
    LoadRecord(stored, [&](CArchive& ar) { m_template->Serialize(ar); });
    EXPECT_FALSE(m_template->IsInitialised());
    m_template->Enable(0);   // outside the output: the deferred initialisation runs
    EXPECT_TRUE(m_template->IsInitialised());
    EXPECT_EQ(m_template->GetLayoutGeneration(), 0u);
    EXPECT_FALSE(m_template->IsOutputEnabled());
    // Its glyphs now draw from buffers of their own or the cache's.
    EXPECT_NE(glyph->GetVertexBuffer(), nullptr);
}

TEST_F(TemplateInScene, ANewDominantHardEdgeRebuildsTheRingsAndRelaysOutOnce)
{
    CCharacterPrimitive* glyph = AddGlyph('O');
    m_template->UpdateLayout();
    const uint32_t before = m_template->GetLayoutGeneration();

    m_template->AddEffect(std::make_unique<EdgeBorder>(0, 0.03f));
    EXPECT_EQ(m_template->GetLayoutGeneration(), before + 1);
    EXPECT_TRUE(m_template->GetEdgeCache().hardEdge);
    EXPECT_EQ(m_template->GetEdgeCache().size, 0.03f);
    EXPECT_FALSE(glyph->GetEdgeRing().strips.empty());

    // A soft edge, and a smaller hard edge, leave the cache and the dominant effect as they were.
    m_template->AddEffect(std::make_unique<EdgeBorder>(4, 0.1f));
    m_template->AddEffect(std::make_unique<EdgeBorder>(0, 0.01f));
    EXPECT_EQ(m_template->GetLayoutGeneration(), before + 1);
    EXPECT_EQ(m_template->GetEdgeCache().size, 0.03f);

    // Removing the soft edge touches nothing; removing the dominant one
    // moves the cache to the next without a relayout.
    m_template->RemoveEffectAt(1);
    EXPECT_EQ(m_template->GetEdgeCache().size, 0.03f);
    m_template->RemoveEffectAt(0);
    EXPECT_EQ(m_template->GetEdgeCache().size, 0.01f);
    EXPECT_EQ(m_template->GetLayoutGeneration(), before + 1);
    m_template->RemoveEdgeEffects();
    EXPECT_EQ(m_template->GetEffectCount(), 0);
    EXPECT_FALSE(m_template->GetEdgeCache().hardEdge);
}

TEST_F(TemplateInScene, GlyphNodesJoinTheAddedListOnceAndLeaveTheSelectionWhenTheyGo)
{
    CCharacterPrimitive* glyph = AddGlyph('A');
    CNode* glyphNode = glyph->GetOwnerNode();
    EXPECT_EQ(m_template->AddedNodes().Nodes().size(), 1u);
    ASSERT_TRUE(m_template->SelectedNodes().Insert(glyphNode->GetId(), glyphNode));
    EXPECT_FALSE(m_template->IsSelectionEmpty());
    ASSERT_TRUE(m_node->RemoveChild(glyphNode));
    EXPECT_TRUE(m_template->IsSelectionEmpty());
    EXPECT_TRUE(m_template->AddedNodes().Nodes().empty());
}

TEST(Template3DRecord, TheSettingsTravelWithTheRecordAndANewerVersionIsRefused)
{
    C3DTemplate source;
    source.SetSizeToFitWidth(true);
    source.SetSizeToFitHeight(true);
    source.SetFitScales(0.75, 0.6);
    source.SetDigitSubstitution(2);
    source.SetFlag(C3DTemplate::kNumeric, true);
    source.Editor().SetBox(-1.0, 1.0, 0.5, -0.5);
    source.Editor().SetMode(C3DTemplateEditor::kCrawl);
    source.Editor().SetRate(0.02);
    source.GetPara()->SetText(QStringLiteral("Breaking news"));
    LogFontA font;
    font.lfHeight = -36;
    std::strcpy(font.lfFaceName, "DejaVu Serif");
    source.SetDefaultFont(font);
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { source.Serialize(ar); });

    C3DTemplate loaded;
    LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_FALSE(loaded.IsInitialised());
    EXPECT_TRUE(loaded.GetSizeToFitWidth());
    EXPECT_EQ(loaded.GetSizeToFitScaleW(), 0.6);
    EXPECT_EQ(loaded.GetDigitSubstitution(), 2);
    EXPECT_TRUE(loaded.TestFlag(C3DTemplate::kNumeric));
    EXPECT_EQ(loaded.Editor().GetBox(), (std::array<double, 4>{-1.0, 1.0, 0.5, -0.5}));
    EXPECT_EQ(loaded.Editor().GetMode(), C3DTemplateEditor::kCrawl);
    EXPECT_EQ(loaded.Editor().GetRate(), 0.02);
    EXPECT_FALSE(loaded.Editor().GetClipPlanesLatch());
    EXPECT_EQ(loaded.GetPara()->GetText(), QStringLiteral("Breaking news"));
    EXPECT_STREQ(loaded.GetDefaultFont().lfFaceName, "DejaVu Serif");
    EXPECT_TRUE(loaded.IsAnimateElements());   // no stored "_3D Template Animate Mode": true

    RecordBytes newer = stored;
    const long version = FindWord(newer, C3DTemplate::kRecordVersion);
    ASSERT_GT(version, 0);
    newer[static_cast<std::size_t>(version)] = 18;
    C3DTemplate refused;
    EXPECT_THROW(LoadRecord(newer, [&](CArchive& ar) { refused.Serialize(ar); }), CArchiveException);
}

} // namespace
} // namespace orvia::test
