// C3DTemplate: the advanced text effects in and out that the template keeps
// for its glyphs (the effect dialog applies them, the record stores them).

#include "templates3d/template/Template3D.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"
#include "text/richtext/RichTextRun.h"
#include "text/ports/TextEffect.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// The depth at which an effect's characters rest.
constexpr double kTextEffectRestDepth = -2.0;

// The line of a glyph character's glyph (null without one).
const CRichTextLine* TextEffectLineOf(const CCharacterPrimitive& character)
{
    const CRichTextGlyph* glyph = character.GetGlyph();
    return glyph && glyph->GetRun() ? glyph->GetRun()->GetLine() : nullptr;
}

// The installed effect maker's effect over the two records (a missing one
// passed as none), or null without a maker: the records are kept then and
// nothing is keyed.
std::unique_ptr<orvia::ITextEffect> MakeTemplateTextEffect(const TextFXParams* in, const TextFXParams* out)
{
    orvia::ITextEffectMaker* maker = orvia::Service<orvia::ITextEffectMaker>();
    if (!maker)
        return nullptr;
    const auto inBytes = (in ? *in : TextFXParams::Defaults()).ToBytes();
    const auto outBytes = (out ? *out : TextFXParams::Defaults()).ToBytes();
    return maker->MakeTextEffect(in ? inBytes.data() : nullptr, out ? outBytes.data() : nullptr);
}

} // namespace

std::vector<CNode*> C3DTemplate::CollectTextEffectNodes() const
{
    std::vector<CNode*> nodes;
    const CNode* owner = GetOwnerNode();
    if (!owner)
        return nodes;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        const CPrimitive* primitive = child->GetPrimitive();
        if (primitive && primitive->GetTypeId() == orvia::ptype::Character3D &&
            !static_cast<const CCharacterPrimitive*>(primitive)->IsBlankGlyph())
            nodes.push_back(child);
    }
    return nodes;
}

int32_t C3DTemplate::ApplyTextEffects(const TextFXParams* in, const TextFXParams* out)
{
    CSceneGraph* scene = GetSceneGraph();
    CNode* owner = GetOwnerNode();
    if (!scene || !owner)
        return kTextEffectsApplied;
    if (scene->IsRunning())
        return kTextEffectsRefusedWhilePlaying;
    const bool inCounts = in && in->bDefined != 0;
    const bool outCounts = out && out->bDefined != 0;
    if (!inCounts && !outCounts)
        return kTextEffectsApplied;
    // The effects key every glyph node on its own.
    if (!m_bAnimateElements)
        SetAnimateElements(true);
    if (m_pPara && m_pPara->GetLineCount() > 0)
        LayoutLines(0, -1, nullptr);

    if (std::unique_ptr<orvia::ITextEffect> effect = MakeTemplateTextEffect(in, out)) {
        // The template's node owns the characters: zooms start from the
        // screen points its scene's camera shows, positions count from it.
        effect->SetOwner(GetOwnerNode());
        KeyTextEffectNodes(*effect, in && in->bRandom > 0);
    }
    SetTextEffects(in, out);
    return kTextEffectsApplied;
}

void C3DTemplate::KeyTextEffectNodes(orvia::ITextEffect& effect, bool randomOrder)
{
    CNode* owner = GetOwnerNode();
    effect.SelectPass(false);
    std::vector<CNode*> nodes = CollectTextEffectNodes();
    std::map<const CRichTextLine*, int32_t> perLine;
    for (CNode* node : nodes)
        ++perLine[TextEffectLineOf(*static_cast<CCharacterPrimitive*>(node->GetPrimitive()))];
    effect.SetRowCharCount(static_cast<int32_t>(nodes.size()));
    effect.SetRowCount(m_pPara ? std::max(1, m_pPara->GetLineCount()) : 1);
    if (randomOrder) {
        std::mt19937 order{std::random_device{}()};
        std::shuffle(nodes.begin(), nodes.end(), order);
    }

    const bool perRow = effect.HasRowScope();
    const CRichTextLine* previous = nullptr;
    bool first = true;
    for (CNode* node : nodes) {
        const auto& character = *static_cast<CCharacterPrimitive*>(node->GetPrimitive());
        const CRichTextLine* line = TextEffectLineOf(character);
        const bool newRow = first || line != previous;
        first = false;
        previous = line;
        if (newRow && perRow) {
            effect.RestartTiming(true);
            effect.SetRowCharCount(perLine[line]);
        }
        node->SetStartFrame(owner->GetStartFrame(), false);
        node->SetEndFrame(owner->GetEndFrame(), false, false);
        const CRichTextGlyph* glyph = character.GetGlyph();
        const double x = glyph ? glyph->GetPosition()[0] : 0.0;
        const double y = glyph ? glyph->GetPosition()[1] : 0.0;
        effect.SetRestPosition(x, y, kTextEffectRestDepth);
        effect.ApplyToNodes(node, nullptr, newRow);
    }
}

void C3DTemplate::SetTextEffects(const TextFXParams* in, const TextFXParams* out)
{
    const bool inCounts = in && in->bDefined != 0;
    const bool outCounts = out && out->bDefined != 0;
    if (!inCounts && !outCounts)
        return;
    if (in) {
        if (!m_pTextFXIn)
            m_pTextFXIn = std::make_unique<TextFXParams>(TextFXParams::Defaults());
        *m_pTextFXIn = *in;
    }
    if (out) {
        if (!m_pTextFXOut)
            m_pTextFXOut = std::make_unique<TextFXParams>(TextFXParams::Defaults());
        *m_pTextFXOut = *out;
    }
}

bool C3DTemplate::GetTextEffects(TextFXParams* in, TextFXParams* out, int32_t* present) const
{
    if (!in || !out)
        return false;
    if (present)
        *present = 1;
    if (m_pTextFXIn)
        *in = *m_pTextFXIn;
    if (m_pTextFXOut)
        *out = *m_pTextFXOut;
    return HasTextEffects();
}

void C3DTemplate::ClearTextEffects()
{
    m_pTextFXIn.reset();
    m_pTextFXOut.reset();
}

void C3DTemplate::CountTextEffectCharacters(int32_t* current, int32_t* longest, int32_t* lines) const
{
    if (!current || !longest || !lines)
        return;
    const CRichTextLine* previousLine = nullptr;
    bool first = true;
    const CNode* owner = GetOwnerNode();
    if (!owner)
        return;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        const CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || primitive->GetTypeId() != orvia::ptype::Character3D)
            continue;
        const auto& character = static_cast<const CCharacterPrimitive&>(*primitive);
        const CRichTextGlyph* glyph = character.GetGlyph();
        if (character.IsBlankGlyph() || !glyph)
            continue;
        const CRichTextLine* line = glyph->GetRun() ? glyph->GetRun()->GetLine() : nullptr;
        if (first || line != previousLine) {
            ++*lines;
            *current = 1;
            previousLine = line;
            first = false;
        } else {
            ++*current;
        }
        *longest = std::max(*longest, *current);
    }
}
