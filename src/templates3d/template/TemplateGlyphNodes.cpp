// C3DTemplate's glyph nodes: every laid-out glyph of the text is drawn by a
// node of its own that owns a 3D character and hangs under the template's
// node. A new text takes over the nodes of the unchanged characters of the
// old one; the nodes no one takes over are released through the scene's
// release queue, on the user-interface thread.

#include "templates3d/template/Template3D.h"

#include "core/types/FontData.h"
#include "platform/dispatch/HResult.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/NodeReleaseQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/template/TemplateGlyphMaker.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Codes with a meaning here.
constexpr char16_t kSoftBreak = 2;
// A line break's node is invisible.
constexpr double kInvisible = 100.0;
// SetAttributeAllTransforms: overwrite a key at the start.
constexpr int32_t kOverwriteStartKey = 2;

// The glyphs of a character, first to last (none before layout).
template <class Visit>
void ForEachGlyphOf(CRichTextPara& text, const CRichTextChar& c, Visit visit)
{
    if (c.GetFirstGlyph() < 0)
        return;
    for (int32_t g = c.GetFirstGlyph(); g <= c.GetLastGlyph(); ++g) {
        if (CRichTextGlyph* glyph = text.GetGlyph(g))
            visit(*glyph);
    }
}

bool SameGlyphChain(CRichTextPara& a, const CRichTextChar& ca, CRichTextPara& b, const CRichTextChar& cb)
{
    const int32_t count = ca.GetLastGlyph() - ca.GetFirstGlyph();
    if (ca.GetFirstGlyph() < 0 || cb.GetFirstGlyph() < 0 || count != cb.GetLastGlyph() - cb.GetFirstGlyph())
        return false;
    for (int32_t i = 0; i <= count; ++i) {
        const CRichTextGlyph* ga = a.GetGlyph(ca.GetFirstGlyph() + i);
        const CRichTextGlyph* gb = b.GetGlyph(cb.GetFirstGlyph() + i);
        if (!ga || !gb || ga->GetGlyphId() != gb->GetGlyphId())
            return false;
    }
    return true;
}

// Gives the node of a glyph of the old text to the glyph of the new text
// that takes its place. A node whose 3D character draws the old glyph (as a
// rule) changes hands at once; any other goes the general way.
void HandOverNode(CRichTextGlyph& from, CRichTextGlyph& to)
{
    CNode* node = from.GetNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    auto* character = primitive && primitive->GetTypeId() == orvia::ptype::Character3D
        ? static_cast<CCharacterPrimitive*>(primitive)
        : nullptr;
    if (character && character->GetOwnerNode() == node && character->GetGlyph() == &from)
        to.TakeNodeOf(from, *character);
    else
        to.SetNode(node);
}

} // namespace

void C3DTemplate::SetCompareFormats(bool on)
{
    m_text->compareFormats = on;
}

// ---------------------------------------------------------------------------
// Carry-over

void C3DTemplate::CarryOverCharacterNodes(CRichTextPara* text, int32_t firstLine, int32_t lastLine)
{
    CRichTextPara* old = m_pPara.get();
    if (!text || !old || text->GetCharCount() == 0 || text == old)
        return;
    int32_t oldLimit = old->GetCharCount();
    int32_t newLimit = text->GetCharCount();
    int32_t start = 0;
    if (firstLine >= 0 && lastLine >= 0) {
        if (firstLine > 0 && firstLine < text->GetLineCount())
            start = text->GetLine(firstLine)->GetFirstCharIndex();
        if (lastLine + 1 < text->GetLineCount()) {
            newLimit = text->GetLine(lastLine + 1)->GetFirstCharIndex();
            oldLimit = std::min(old->GetCharCount(), newLimit);
        }
    }
    std::vector<bool> oldMatched(static_cast<size_t>(old->GetCharCount()), false);
    const bool compareFormats = m_text->compareFormats;
    // The same character: code, glyphs and (with the switch) format.
    auto same = [&](int32_t i, int32_t j) {
        const CRichTextChar& fresh = *text->GetChar(i);
        const CRichTextChar& before = *old->GetChar(j);
        if (fresh.GetCode() != before.GetCode())
            return false;
        if (compareFormats && !(old->GetFormat(before.GetFormatIndex()) == text->GetFormat(fresh.GetFormatIndex())))
            return false;
        return SameGlyphChain(*text, fresh, *old, before);
    };
    auto isSoftBreak = [](const CRichTextChar& c) { return c.GetCode() == kSoftBreak && !c.IsEmbeddedObject(); };
    // The two texts are walked side by side. A soft break that only one of
    // them has (a wrap's) is stepped over; elsewhere a difference is read as
    // the fewest characters deleted or inserted after which the two agree
    // again, else as one character replaced.
    constexpr int32_t kResyncWindow = 64;
    const CRichTextChar* lastMatched = nullptr;
    int32_t i = start, j = start;
    while (i < newLimit && j < oldLimit) {
        CRichTextChar& fresh = *text->GetChar(i);
        CRichTextChar& before = *old->GetChar(j);
        // A character that shares the glyphs of the one matched last (one
        // cluster) goes with it.
        if (lastMatched && before.GetFirstGlyph() >= 0 && before.GetFirstGlyph() == lastMatched->GetFirstGlyph()
            && before.GetLastGlyph() == lastMatched->GetLastGlyph()) {
            oldMatched[static_cast<size_t>(j)] = true;
            ++i;
            ++j;
            continue;
        }
        if (same(i, j)) {
            for (int32_t g = 0; g <= fresh.GetLastGlyph() - fresh.GetFirstGlyph(); ++g) {
                CRichTextGlyph* to = text->GetGlyph(fresh.GetFirstGlyph() + g);
                CRichTextGlyph* from = old->GetGlyph(before.GetFirstGlyph() + g);
                to->SetPosition(from->GetPosition());
                HandOverNode(*from, *to);
            }
            oldMatched[static_cast<size_t>(j)] = true;
            lastMatched = &before;
            ++i;
            ++j;
            continue;
        }
        lastMatched = nullptr;
        if (isSoftBreak(fresh) != isSoftBreak(before)) {
            (isSoftBreak(fresh) ? i : j) += 1;
            continue;
        }
        bool agreed = false;
        for (int32_t k = 1; k <= kResyncWindow && !agreed; ++k) {
            if (j + k < oldLimit && same(i, j + k)) {
                j += k;
                agreed = true;
            } else if (i + k < newLimit && same(i + k, j)) {
                i += k;
                agreed = true;
            }
        }
        if (!agreed) {
            ++i;
            ++j;
        }
    }
    for (int32_t j = 0; j < oldLimit; ++j) {
        if (oldMatched[static_cast<size_t>(j)])
            continue;
        std::vector<CNode*> met;
        ForEachGlyphOf(*old, *old->GetChar(j), [&](CRichTextGlyph& glyph) {
            CNode* node = glyph.GetNode();
            if (!node || std::find(met.begin(), met.end(), node) != met.end())
                return;
            met.push_back(node);
            glyph.SetNode(nullptr);
            m_pRemovedNodes->Nodes().push_back(node);
        });
    }
}

void C3DTemplate::ReleaseCharNodes(CRichTextPara& text, const CRichTextChar& c)
{
    // The character's glyphs may share a node; a node linked to a glyph is
    // in no released list yet.
    std::vector<CNode*> met;
    ForEachGlyphOf(text, c, [&](CRichTextGlyph& glyph) {
        CNode* node = glyph.GetNode();
        if (!node || std::find(met.begin(), met.end(), node) != met.end())
            return;
        met.push_back(node);
        glyph.SetNode(nullptr);
        m_pRemovedNodes->Nodes().push_back(node);
    });
}

void C3DTemplate::ReleaseLineNodes(CRichTextPara* text)
{
    if (!text)
        return;
    for (int32_t i = 0; i < text->GetCharCount(); ++i) {
        ForEachGlyphOf(*text, *text->GetChar(i), [&](CRichTextGlyph& glyph) {
            CNode* node = glyph.GetNode();
            if (!node)
                return;
            if (node->GetParent() == GetOwnerNode() && !m_bAnimateElements)
                m_selectedNodes.EraseNode(node);
            glyph.SetNode(nullptr);
            auto& removed = m_pRemovedNodes->Nodes();
            if (std::find(removed.begin(), removed.end(), node) == removed.end())
                removed.push_back(node);
        });
    }
}

// ---------------------------------------------------------------------------
// Building nodes

C3DTemplate::HRESULT C3DTemplate::BuildCharacterNodes(CRichTextPara* text, int32_t firstLine, int32_t lastLine)
{
    if (!text)
        return orvia::E_FAIL;
    // New glyphs take their font's size in the scene: the view scale first.
    MeasureViewScale();
    orvia::ITemplateCanvasView* view = orvia::Service<orvia::ITemplateCanvasView>();
    if (view)
        view->LockRedraw(true);
    m_text->lastNewNode = nullptr;
    const int32_t lines = text->GetLineCount();
    const int32_t from = firstLine >= 0 && firstLine < lines ? firstLine : 0;
    const int32_t to = lastLine > 0 && lastLine + 1 <= lines ? lastLine : lines - 1;
    // A space a wrap broke its line after shows nothing: it lets go of its node.
    for (int32_t line = from; line <= to; ++line) {
        const CRichTextLine* l = text->GetLine(line);
        for (int32_t i = l->GetFirstCharIndex(); i < l->GetFirstCharIndex() + l->GetCharCount(); ++i) {
            if (CRichTextChar* c = text->GetChar(i); c && IsWrapSpace(*text, i))
                ReleaseCharNodes(*text, *c);
        }
    }
    orvia::CTemplateGlyphMaker maker(*this, *text, view);
    text->BuildGlyphCharacters(maker, from, to);
    for (const auto& [c, node] : maker.Made()) {
        // A node made outside the line an edit changed has no place yet:
        // the relayout lays out every line.
        if (c->GetLine() != m_text->editedLine)
            m_text->editedLine = -1;
        if (auto* made = dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive())) {
            // The first glyph typed into a template (the one the canvas
            // edits) that has not learnt a look yet gives it its look, with
            // the application's default ramps; every later glyph takes that
            // look. A template read from a message keeps the look its glyphs
            // were stored with.
            const bool learn = !m_bHasDefaultChar && m_text->selectedForTyping && !made->IsBlankGlyph();
            SyncCharacterStyle(made, !learn);
            TakeExtrusion(*made);
            if (!ApplyGlyphScale(*made))
                m_text->unsizedGlyphs = true;
        }
        node->SetEditLevel(GetOwnerNode()->GetEditLevel());
        if (c->IsLineBreak())
            node->SetAttributeAllTransforms(static_cast<int32_t>(orvia::attr::Transparency), kInvisible, kOverwriteStartKey);
    }
    if (view)
        view->LockRedraw(false);
    return orvia::S_OK;
}

CNode* C3DTemplate::MakeCharacterNode(const orvia::TemplateCharRequest& request, orvia::ITemplateCanvasView* view,
                                      int32_t index)
{
    m_text->lastNewNode = nullptr;
    if (view) {
        view->CreateTemplateChar(request, *this);
        return m_text->lastNewNode;
    }
    // No canvas view: the template's scene takes the node.
    auto* character = new CCharacterPrimitive(request.code, request.font, this, request.glyphId,
                                              CCharacterPrimitive::kNoBuildParameter, request.scale,
                                              static_cast<int32_t>(request.flags));
    auto* node = new CNode(character, GetSceneGraph(), true);
    AttachCharacter(character);
    if (m_text->lastNewNode != node) {
        CLogger::Instance().Log(7, "TextOps", "No node for character %d of a 3D template", index);
        node->AddRef("C3DTemplate::MakeCharacterNode");
        node->Release("C3DTemplate::MakeCharacterNode");
    }
    return m_text->lastNewNode;
}

bool C3DTemplate::AttachCharacter(CCharacterPrimitive* character)
{
    CNode* owner = GetOwnerNode();
    CNode* node = character ? character->GetOwnerNode() : nullptr;
    if (!node || !owner)
        return false;
    if (CNode* parent = node->GetParent(); parent && parent != node)
        parent->RemoveChild(node);
    CSceneGraph* scene = GetSceneGraph();
    // A node made here is new to the list of new nodes: the child-added
    // hook appends it without searching the list.
    m_text->attachingNode = node;
    bool linked = true;
    if (m_text->deferNodeRemoval || !scene)
        node->SetParent(owner);
    else
        linked = scene->AddLink(node, owner, -1, true) >= 0;
    m_text->attachingNode = nullptr;
    if (!linked)
        return false;
    if (m_edgeCache.hardEdge)
        ApplyEdgeCacheToGlyph(character);
    m_text->lastNewNode = node;
    return true;
}

// ---------------------------------------------------------------------------
// The node commit

void C3DTemplate::CommitNodeChanges()
{
    m_pAddedNodes->Nodes().clear();
    auto& removed = m_pRemovedNodes->Nodes();
    if (removed.empty())
        return;
    std::vector<CNode*> nodes(removed.begin(), removed.end());
    removed.clear();
    for (CNode* node : nodes)
        m_selectedNodes.EraseNode(node);
    if (CSceneGraph* scene = GetSceneGraph()) {
        // Characters leave on the canvas view's thread when there is a view;
        // whatever it does not take goes through the scene's release queue.
        if (orvia::ITemplateCanvasView* view = orvia::Service<orvia::ITemplateCanvasView>())
            nodes = HandCharactersToView(*view, nodes);
        scene->GetNodeReleaseQueue().Queue(nodes);
        return;
    }
    // Not in a scene: the template's node holds them alone.
    for (CNode* node : nodes) {
        if (CNode* parent = node->GetParent(); parent && parent != node)
            parent->RemoveChild(node);
    }
}

std::vector<CNode*> C3DTemplate::HandCharactersToView(orvia::ITemplateCanvasView& view,
                                                      const std::vector<CNode*>& nodes)
{
    std::vector<CCharacterPrimitive*> characters;
    std::vector<CNode*> others;
    for (CNode* node : nodes) {
        if (auto* character = node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr)
            characters.push_back(character);
        else
            others.push_back(node);
    }
    if (characters.empty() || view.ReleaseCharacters(this, characters, false))
        return others;
    return nodes;
}

bool C3DTemplate::IsWrapSpace(const CRichTextPara& text, int32_t index)
{
    const CRichTextChar* c = text.GetChar(index);
    const CRichTextChar* next = text.GetChar(index + 1);
    return c && next && c->IsWhiteSpace() && !c->IsLineBreak() && next->GetCode() == kSoftBreak
        && !next->IsEmbeddedObject();
}

void C3DTemplate::RelayoutText(std::unique_ptr<CRichTextPara> fresh, bool placeGlyphs)
{
    if (!fresh && !m_pPara)
        return;
    // The text is laid out here whatever layout it came with.
    if (!fresh)
        fresh = std::make_unique<CRichTextPara>(*m_pPara, CRichTextPara::CopyLayout::None);
    fresh->SetBreakGlyphs(true);
    if (!fresh->Layout(0.0))
        CLogger::Instance().Log(3, "TextOps", "3D template text has no font to lay out with");
    CarryOverCharacterNodes(fresh.get(), -1, -1);
    if (GetOwnerNode()) {
        BuildCharacterNodes(fresh.get(), -1, -1);
        m_text->laidOutOwnText = true;
    }
    ReplacePara(std::move(fresh));
    ++m_layoutGeneration;
    if (placeGlyphs && GetOwnerNode())
        LayoutLines(0, -1, nullptr);
}
