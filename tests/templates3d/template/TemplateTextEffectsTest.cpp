// Advanced text effects applied to a 3D template: the installed effect
// maker's effect keys the template's glyph nodes row by row (blank
// characters left out), each resting at its glyph's place and spanning the
// template node's frames; the template animates its elements from then on
// and keeps the records; a playing scene or records without an effect
// change nothing.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/ports/TextEffect.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvia::test {
namespace {

// What an effect was told, call by call.
struct EffectCall
{
    CNode* node = nullptr;
    bool newRow = false;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int32_t rowChars = 0;
};

class RecordingEffect : public ITextEffect
{
public:
    explicit RecordingEffect(std::vector<EffectCall>* calls, bool perRow) : m_calls(calls), m_perRow(perRow) {}
    bool SetParams(const uint8_t*, const uint8_t*) override { return true; }
    void SelectPass(bool timing) override { m_timing = timing; }
    void SetRowCharCount(int32_t count) override { m_rowChars = count; }
    void SetRowCount(int32_t) override {}
    void RestartTiming(bool) override {}
    void SkipEmptyRow() override {}
    bool HasRowScope() const override { return m_perRow; }
    bool HasTemplateScope() const override { return false; }
    bool GetBlur(int32_t*, int32_t*) const override { return false; }
    void SetRestPosition(double x, double y, double z) override
    {
        m_rest = {nullptr, false, x, y, z, 0};
    }
    void ApplyToNodes(CNode* character, CNode*, bool firstOfRow) override
    {
        EXPECT_FALSE(m_timing) << "a template's effect writes keys";
        EffectCall call = m_rest;
        call.node = character;
        call.newRow = firstOfRow;
        call.rowChars = m_rowChars;
        m_calls->push_back(call);
    }

private:
    std::vector<EffectCall>* m_calls;
    bool m_perRow;
    bool m_timing = true;
    int32_t m_rowChars = 0;
    EffectCall m_rest;
};

class RecordingEffectMaker : public ITextEffectMaker
{
public:
    std::unique_ptr<ITextEffect> MakeTextEffect(const uint8_t* first, const uint8_t*) override
    {
        ++made;
        const bool perRow = TextFXBlockFields::Scope(first) == TextFXBlockFields::kScopeRow;
        return std::make_unique<RecordingEffect>(&calls, perRow);
    }
    std::vector<EffectCall> calls;
    int32_t made = 0;
};

TextFXParams PresetRecord(int32_t index)
{
    TextFXParams record = TextFXParams::Defaults();
    EXPECT_TRUE(record.FillPreset(index));
    return record;
}

class TemplateTextEffects3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        m_template->ApplyDefaultFont(font);
        m_template->ReplaceText(QStringLiteral("A B\rCD"));
        m_template->SetAnimateElements(false);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
    RecordingEffectMaker m_maker;
    ScopedService<ITextEffectMaker> m_installed{&m_maker};
};

TEST_F(TemplateTextEffects3D, TheEffectKeysEveryVisibleGlyphRowByRowAtItsPlace)
{
    TextFXParams in = PresetRecord(5);   // "Slide Left"
    in.nApplyTo = 0;                     // each row on its own
    const TextFXParams out = PresetRecord(4);
    ASSERT_EQ(m_template->ApplyTextEffects(&in, &out), C3DTemplate::kTextEffectsApplied);

    ASSERT_EQ(m_maker.calls.size(), 4u);   // A, B, C, D: the space and the break are left out
    const std::vector<bool> rows{true, false, true, false};
    const std::vector<int32_t> rowChars{2, 2, 2, 2};
    for (size_t i = 0; i < m_maker.calls.size(); ++i) {
        const EffectCall& call = m_maker.calls[i];
        auto* character = dynamic_cast<CCharacterPrimitive*>(call.node->GetPrimitive());
        ASSERT_NE(character, nullptr);
        EXPECT_FALSE(character->IsBlankGlyph());
        EXPECT_EQ(call.newRow, rows[i]) << i;
        EXPECT_EQ(call.rowChars, rowChars[i]) << i;
        EXPECT_EQ(call.x, character->GetGlyph()->GetPosition()[0]) << i;
        EXPECT_EQ(call.y, character->GetGlyph()->GetPosition()[1]) << i;
        EXPECT_EQ(call.z, -2.0);
        EXPECT_EQ(call.node->GetStartFrame(), m_node->GetStartFrame());
        EXPECT_EQ(call.node->GetEndFrame(), m_node->GetEndFrame());
    }
    EXPECT_TRUE(m_template->IsAnimateElements());
    TextFXParams keptIn = TextFXParams::Defaults();
    TextFXParams keptOut = TextFXParams::Defaults();
    int32_t present = 0;
    ASSERT_TRUE(m_template->GetTextEffects(&keptIn, &keptOut, &present));
    EXPECT_EQ(keptIn.ToBytes(), in.ToBytes());
    EXPECT_EQ(keptOut.ToBytes(), out.ToBytes());

    int32_t current = 0;
    int32_t longest = 0;
    int32_t lines = 0;
    m_template->CountTextEffectCharacters(&current, &longest, &lines);
    EXPECT_EQ(longest, 2);
    EXPECT_EQ(lines, 2);
}

TEST_F(TemplateTextEffects3D, APlayingSceneOrRecordsWithoutAnEffectChangeNothing)
{
    const TextFXParams in = PresetRecord(3);
    m_scene.SetPlayStateWord(0x4u);
    EXPECT_EQ(m_template->ApplyTextEffects(&in, nullptr), C3DTemplate::kTextEffectsRefusedWhilePlaying);
    m_scene.SetPlayStateWord(0);
    const TextFXParams undefined = TextFXParams::Defaults();
    EXPECT_EQ(m_template->ApplyTextEffects(&undefined, nullptr), C3DTemplate::kTextEffectsApplied);
    EXPECT_EQ(m_template->ApplyTextEffects(nullptr, nullptr), C3DTemplate::kTextEffectsApplied);
    EXPECT_EQ(m_maker.made, 0);
    EXPECT_FALSE(m_template->HasTextEffects());
    EXPECT_FALSE(m_template->IsAnimateElements());
}

TEST_F(TemplateTextEffects3D, WithoutAnEffectMakerTheRecordsAreKeptAndNothingIsKeyed)
{
    ScopedService<ITextEffectMaker> none{nullptr};
    const TextFXParams in = PresetRecord(3);
    ASSERT_EQ(m_template->ApplyTextEffects(&in, nullptr), C3DTemplate::kTextEffectsApplied);
    EXPECT_EQ(m_maker.made, 0);
    EXPECT_TRUE(m_template->HasTextEffects());
    EXPECT_TRUE(m_template->IsAnimateElements());
}

TEST_F(TemplateTextEffects3D, ARandomEffectKeysEachGlyphOnce)
{
    TextFXParams in = PresetRecord(9);
    in.bRandom = 1;
    ASSERT_EQ(m_template->ApplyTextEffects(&in, nullptr), C3DTemplate::kTextEffectsApplied);
    std::vector<CNode*> keyed;
    for (const EffectCall& call : m_maker.calls)
        keyed.push_back(call.node);
    std::sort(keyed.begin(), keyed.end());
    EXPECT_EQ(std::unique(keyed.begin(), keyed.end()), keyed.end());
    EXPECT_EQ(keyed.size(), 4u);
}

} // namespace
} // namespace orvia::test
