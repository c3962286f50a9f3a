// CWindow2D: the character nodes of advanced text effects. A collection
// (CollectEmbeddedNodes, asked by the scene, the canvas view and the effect
// dialog) walks the element list, gives the effect the parameters that
// apply to each element, makes the nodes of characters, embedded objects
// and the characters of templates, and lets the effect key them for
// playout. The effect object comes from the effect maker; without a maker
// installed there is no effect: the characters keep their laid-out places,
// nothing is keyed and nothing blurs.
//
// Modes: 0 switches the effects off (the nodes collected are the ones to
// remove; their elements are drawn by the window again), 1 collects the
// nodes, 2 collects them for playout and applies the effect.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/CharElementPrimitive.h"
#include "text/ports/TextEffect.h"
#include "text/ports/TextWindowView.h"

#include <cmath>
#include <map>

namespace {

namespace e2d = orvia::engine2d;
constexpr const char* kDropper = "CWindow2D::BuildTextFXNodes";
constexpr const char* kBlurSuffix = ".blur";

void HideNode(CNode* node)
{
    if (node && node->GetPrimitive())
        node->GetPrimitive()->SetVisible(false, 1);
}

void AddNode(std::list<CNode*>& nodes, CNode* node, bool front)
{
    if (!node)
        return;
    front ? nodes.push_front(node) : nodes.push_back(node);
}

CLegacyRowBased* TextFXRowBasedOf(CMyElementObj* element)
{
    if (!element || element->Kind() != e2d::kElementRowBased)
        return nullptr;
    return static_cast<CLegacy2DElement*>(element)->RowBased();
}

// The frames of the window's own node (0, 0 without one).
std::pair<int32_t, int32_t> WindowFrames(const CPrimitive& window)
{
    const CNode* node = window.GetOwnerNode();
    return node ? std::make_pair(node->GetStartFrame(), node->GetEndFrame()) : std::make_pair(0, 0);
}

// The installed maker's effect over the two blocks (either may be null), or
// null: no maker, or a maker that makes none.
std::unique_ptr<orvia::ITextEffect> MakeEffect(const uint8_t* first, const uint8_t* second)
{
    orvia::ITextEffectMaker* maker = orvia::Service<orvia::ITextEffectMaker>();
    return maker ? maker->MakeTextEffect(first, second) : nullptr;
}

const uint8_t* DataOf(const std::optional<CWindow2D::TextFXBlock>& block)
{
    return block ? block->data() : nullptr;
}

// The effect's blur sizes; false without an effect.
bool EffectBlurs(const orvia::ITextEffect* fx, int32_t* horizontal, int32_t* vertical)
{
    return fx && fx->GetBlur(horizontal, vertical);
}

// Tells the effect of the next element of a collection: the blocks that
// apply to it (null: none), a new row's character count, the timing restarts
// of a row or a template scope, and the number of rows. True when the
// element's parameters changed or its row restarted the timing.
bool TellEffectOfElement(orvia::ITextEffect& fx, const CWindow2D::TextFXParams* params, bool newRow,
                         int32_t rowCount, int32_t rows, bool* rowScope, bool* templateScope)
{
    bool changed = false;
    if (params) {
        changed = fx.SetParams(DataOf(params->first), DataOf(params->second));
        if (changed || newRow)
            fx.SetRowCharCount(rowCount);
    } else {
        fx.SetParams(nullptr, nullptr);
    }
    *rowScope = fx.HasRowScope();
    if (*rowScope) {
        if (newRow) {
            fx.RestartTiming(true);
            changed = true;
        }
        fx.SetRowCharCount(rowCount);
    }
    *templateScope = fx.HasTemplateScope();
    if (*templateScope)
        fx.RestartTiming(false);
    fx.SetRowCount(rows);
    return changed;
}

} // namespace

void CWindow2D::Data::MoveNodeFrames(CNode& node, int32_t start, int32_t end)
{
    node.SetStartFrame(start, true);
    SetCharNodeEnd(node, end);
}

CNode* CWindow2D::Data::MakeBlurNode(CMyElementObj& element, const CNode* characterNode, std::list<CNode*>& nodes)
{
    CMyElementObj* blur = element.GetBlurElement();
    if (!blur)
        return nullptr;
    const bool made = blur->Node() == nullptr;
    bool special = false;
    CNode* blurNode = owner.GetCharNode(blur, &special, true);
    if (!blurNode)
        return nullptr;
    if (made && characterNode)
        blurNode->SetNameA(characterNode->GetName() + kBlurSuffix);
    if (characterNode)
        blurNode->SetStartFrame(characterNode->GetStartFrame(), true);
    AddNode(nodes, blurNode, special);
    return blurNode;
}

// Makes the node of a template's characters for an effect, or takes
// them back (modes as CollectEmbeddedNodes); special nodes go first; a
// blur node made now is named after its character's node with ".blur";
// a null `fx` (no effect maker installed) keys nothing and blurs nothing.
void CWindow2D::Data::BuildTextFXNodes(CMyElementObj* element, CNodeList& list, int32_t mode, orvia::ITextEffect* fx,
                                 bool firstRow, bool* isSpecial)
{
    CLegacyRowBased* rowBased = TextFXRowBasedOf(element);
    if (!rowBased)
        return;
    std::list<CNode*>& nodes = list.Nodes();

    // The template's own node gives way to the nodes of its characters.
    if (CNode* own = element->Node()) {
        if (mode == 0) {
            element->AnimationMode(false);
            nodes.push_back(own);
        } else if (parentView) {
            element->AnimationMode(false);
            parentView->DropNodeFromScene(owner, *own);
            element->AnimationMode(true);
            element->SetNode(nullptr);
            own->Release(kDropper);
        } else {
            HideNode(own);
            nodes.push_back(own);
        }
    }

    int32_t blurH = 0;
    int32_t blurV = 0;
    const bool blurs = EffectBlurs(fx, &blurH, &blurV);
    const auto [start, end] = WindowFrames(owner);
    const bool withMap = owner.GetTextFXCount() != 0;

    for (int32_t rowIndex = 0; rowIndex < rowBased->RowCount(); ++rowIndex) {
        CLegacyRow* row = rowBased->GetRow(rowIndex);
        if (!row)
            continue;
        if (rowIndex > 0)
            firstRow = true;
        const int32_t characters = row->NonSpaceEntryCount();
        if (fx) {
            fx->SetRowCharCount(characters);
            if (characters == 0 && mode == 2)
                fx->SkipEmptyRow();
        }
        for (int32_t index = 0; index < row->EntryCount(); ++index) {
            const CLegacyRowEntry& entry = row->GetEntry(index);
            CMyCharObj* character = entry.GetCharacter();
            if (!character || character->IsSpace()) {
                firstRow = false;
                continue;
            }
            CMyElementObj* blur = character->GetBlurElement();
            if (mode == 0) {
                character->AnimationMode(false);
                AddNode(nodes, character->Node(), false);
                AddNode(nodes, blur ? blur->Node() : nullptr, false);
                continue;
            }
            if (entry.IsHidden()) {
                // A hidden entry's nodes stay, hidden, at the front.
                HideNode(character->Node());
                AddNode(nodes, character->Node(), true);
                if (blur) {
                    HideNode(blur->Node());
                    AddNode(nodes, blur->Node(), true);
                }
                continue;
            }
            bool special = false;
            CNode* node = owner.GetCharNode(character, &special, true);
            if (isSpecial && special)
                *isSpecial = true;
            AddNode(nodes, node, special);
            CNode* blurNode = nullptr;
            if (blur) {
                if (!blurs)
                    row->DeleteBlurEntry(index);   // the effect no longer blurs
                else
                    blurNode = MakeBlurNode(*character, node, nodes);
            }
            if (mode == 2 && node) {
                if (withMap)
                    MoveNodeFrames(*node, start, end);
                if (fx)
                    fx->ApplyToNodes(node, blurNode, firstRow);
            }
            firstRow = false;
        }
    }
    rowBased->SetChanged(false);
}

// Rebuilds one template's effect nodes (advanced effects on).
void CWindow2D::Data::BuildElementTextFXNodes(CMyElementObj* element, CNodeList& list)
{
    if (!TextFXRowBasedOf(element) || !advancedTextFX.load())
        return;
    owner.UpdateRowBasedElements(element);
    TextFXParams params;
    if (owner.FindTextFX(element, &params)) {
        std::unique_ptr<orvia::ITextEffect> fx = MakeEffect(DataOf(params.first), DataOf(params.second));
        if (fx)
            fx->SetOwner(owner.GetOwnerNode());
        int32_t h = 0;
        int32_t v = 0;
        if (EffectBlurs(fx.get(), &h, &v))
            TextFXRowBasedOf(element)->CreateBlur(h, v);
        bool special = false;
        BuildTextFXNodes(element, list, 2, fx.get(), false, &special);
        return;
    }
    // Nothing applies any more: the node's keys of an effect go.
    if (CNode* node = element->Node()) {
        if (auto* animated = dynamic_cast<orvia::ICharElementPrimitive*>(node->GetPrimitive()))
            animated->Reload();
    }
}

void CWindow2D::CollectEmbeddedNodes(int32_t mode, CNodeList& list)
{
    const bool detached = m_state->parentView == nullptr && !m_state->scaleToView;
    const bool advanced = mode != 0;
    m_state->advancedTextFX = advanced;
    if (mode == 0)
        m_state->animatedNode = nullptr;
    if (detached && !m_state->hasFXNodes.load() && mode == 0)
        return;
    const CMyElementOL& elements = m_state->engineWindow.DisplayData().ElementList();
    if (elements.IsEmpty())
        return;

    std::unique_ptr<orvia::ITextEffect> fx = MakeEffect(nullptr, nullptr);
    if (fx)
        fx->SetOwner(GetOwnerNode());
    const bool withMap = GetTextFXCount() != 0;
    const int32_t passes = (withMap && mode == 2) ? 2 : 1;
    bool phase = passes == 2;
    for (int32_t pass = 0; pass < passes; ++pass) {
        const bool blurPass = phase;
        if (fx)
            fx->SelectPass(phase);
        phase = !phase;
        m_state->CollectPass(mode, fx.get(), blurPass, list);
    }
    if (advanced && m_state->parentView)
        m_state->parentView->Invalidate();
    m_state->hasFXNodes = !list.Nodes().empty();
    if (advanced)
        m_state->UseMipmappedGlyphs();
}

void CWindow2D::Data::CollectPass(int32_t mode, orvia::ITextEffect* fx, bool blurPass, CNodeList& list)
{
    const bool advanced = mode != 0;
    const bool withMap = owner.GetTextFXCount() != 0;
    std::list<CNode*>& nodes = list.Nodes();
    nodes.clear();
    // Templates' nodes by drawing order, one key per template.
    std::map<double, std::list<CNode*>> ordered;
    const auto [start, end] = WindowFrames(owner);
    CPelmar2dCGDLObject& dl = engineWindow.DLObject();
    bool first = true;
    int16_t lastLine = 0;
    int32_t rowCount = 0;

    for (const auto& owned : engineWindow.DisplayData().ElementList().Elements()) {
        CMyElementObj* element = owned.get();
        if (!element || element->IsDeleted())
            continue;
        if (mode == 2 && withMap && element->Node())
            MoveNodeFrames(*element->Node(), start, end);
        const bool newRow = first || element->Line() != lastLine;
        first = false;
        lastLine = element->Line();
        if (newRow)
            rowCount = dl.RowCount(element->Line());

        TextFXParams params;
        const bool applies = owner.FindTextFX(element, &params);
        bool changed = false;
        bool rowScope = false;
        bool templateScope = false;
        if (fx) {
            changed = TellEffectOfElement(*fx, applies ? &params : nullptr, newRow, rowCount, dl.GetNumberOfRows(),
                                          &rowScope, &templateScope);
        }

        int32_t blurH = 0;
        int32_t blurV = 0;
        if (blurPass && advanced && changed && EffectBlurs(fx, &blurH, &blurV)
            && dl.CreateBlur(blurH, blurV, element, rowScope, templateScope) > 0) {
            owner.UpdateTemplateElements(-1);
            if (CGL* gl = GL(ContextTypeCurrent))
                gl->Flush();
        }

        if (CLegacyRowBased* rowBased = TextFXRowBasedOf(element)) {
            if (advanced && !applies)
                continue;
            CNodeList scratch;
            bool special = false;
            BuildTextFXNodes(element, scratch, mode, fx, newRow && !templateScope, &special);
            if (!advanced) {
                nodes.splice(nodes.end(), scratch.Nodes());
                continue;
            }
            double key = std::floor(static_cast<double>(rowBased->Priority()));
            while (ordered.count(key) != 0)
                key -= 1.0;
            ordered[key].splice(ordered[key].end(), scratch.Nodes());
            continue;
        }
        if (!advanced) {
            element->AnimationMode(false);
            AddNode(nodes, element->Node(), false);
            AddNode(nodes, element->GetBlurElement() ? element->GetBlurElement()->Node() : nullptr, false);
            continue;
        }
        bool special = false;
        CNode* node = owner.GetCharNode(element, &special, false);
        if (!node)
            continue;
        AddNode(nodes, node, special);
        CNode* blurNode = MakeBlurNode(*element, node, nodes);
        if (mode == 2 && fx)
            fx->ApplyToNodes(node, blurNode, newRow);
    }
    if (advanced) {
        for (auto& [key, templateNodes] : ordered)
            nodes.splice(nodes.end(), templateNodes);
    }
}

// After template updates: the nodes of templates that changed.
void CWindow2D::RefreshChangedTextFXNodes(CNodeList& list)
{
    std::vector<CMyElementObj*> templates;
    for (const auto& owned : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (TextFXRowBasedOf(owned.get()) && !owned->IsDeleted())
            templates.push_back(owned.get());
    }
    for (auto it = templates.rbegin(); it != templates.rend(); ++it) {
        CLegacyRowBased* rowBased = TextFXRowBasedOf(*it);
        if (!rowBased->IsChanged())
            continue;
        if (GetTextFXCount() != 0) {
            list.Nodes().clear();
            CollectEmbeddedNodes(2, list);
            return;
        }
        m_state->BuildElementTextFXNodes(*it, list);
        rowBased->SetChanged(false);
    }
}

void CWindow2D::Data::UseMipmappedGlyphs()
{
    // Characters that scale and turn on their own nodes are sampled with the
    // smoothest filter the glyph pages have (they keep no mipmaps, so a
    // mipmap filter draws as linear).
    engineWindow.DisplayData().FontCache().TextureFilter(1);
}
