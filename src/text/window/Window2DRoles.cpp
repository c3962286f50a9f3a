// CWindow2D as the scene sees it: the scene role (kind, links, embedded
// nodes, the byte flag), the template role (text regions, templates and
// their elements) and the render role (the pick flag and the layout words a
// draw under the scene camera keeps) through which the scene's membership
// code, its passes and its template look-ups reach a text window without
// knowing the class.
//
// Handles: a region's template is its CLegacyRowBased; a display or
// template element is the CLegacy2DElement that places a template.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"

#include <bit>

namespace {

// Makes (or takes) the node of an element and of its blur copy for the
// advanced text effects: special nodes go to the front, others to the end;
// a blur node made now is named after the element's node with ".blur", and
// the blur node starts with the element's.
void CollectCharNodes(CWindow2D& window, CMyElementObj& element, CNodeList& list)
{
    bool special = false;
    CNode* node = window.GetCharNode(&element, &special, false);
    if (!node)
        return;
    auto& nodes = list.Nodes();
    special ? nodes.push_front(node) : nodes.push_back(node);
    CMyElementObj* blur = element.GetBlurElement();
    if (!blur)
        return;
    const bool made = blur->Node() == nullptr;
    bool blurSpecial = false;
    CNode* blurNode = window.GetCharNode(blur, &blurSpecial, false);
    if (!blurNode)
        return;
    if (made)
        blurNode->SetNameA(node->GetName() + ".blur");
    blurNode->SetStartFrame(node->GetStartFrame(), true);
    nodes.push_back(blurNode);
}

// Makes (or takes) the nodes of a template's characters, row by row.
void CollectTemplateCharNodes(CWindow2D& window, const CLegacyRowBased& rowBased, CNodeList& list)
{
    for (const auto& row : rowBased.LegacyRowArray()) {
        if (!row)
            continue;
        for (const CLegacyRowEntry& entry : row->Entries()) {
            if (CMyCharObj* character = entry.GetCharacter())
                CollectCharNodes(window, *character, list);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Scene role

// Scene role: the kind; the companion node of advanced text effects as
// the window's linked node; the embedded-node flag (the last collection
// found nodes); the element nodes collected; the byte flag is the
// fixed-scroll-position mark. SetObjectTextureMode is declared above.
int32_t CWindow2D::GetWindowKind() const
{
    return m_state->kind;
}

// Whether the user may edit the window's text: never in windows of kinds
// 3, 4, 5 and 7; in the others always, unless editing is restricted, when
// only a node of edit level below 3 may be.
bool CWindow2D::IsTextEditable() const
{
    switch (m_state->kind) {
    case 3:
    case 4:
    case 5:
    case 7:
        return false;
    default:
        break;
    }
    if (!CNode::IsRestrictedEditing()) {
        return true;
    }
    const CNode* node = GetOwnerNode();
    return node && node->GetEditLevel() < 3;
}

void CWindow2D::RefreshLinks()
{
    // The embedded primitives reach their scene through the window: every
    // one the embedded-object map names gets the window as its parent.
    m_state->engineWindow.DisplayData().EmbeddedMap().ForEach([this](uint16_t, const CMyDataTemp<CMyBitmapDWord>& entry) {
        CPrimitive* embedded = entry.m_pData ? entry.m_pData->Value() : nullptr;
        if (embedded && embedded != this && embedded->GetParentPrimitive() != this)
            embedded->SetParentPrimitive(this);
    });
}

bool CWindow2D::HasEmbeddedNodes() const
{
    return m_state->hasFXNodes.load();
}

// With advanced text effects on, the character nodes (made as needed) of
// one template of the window, or of every element for null, into `list`
// (emptied first); nothing for a template of another window.
void CWindow2D::CollectTextFXNodes(CLegacyRowBased* rowBased, CNodeList& list)
{
    list.Nodes().clear();
    if (!m_state->advancedTextFX.load())
        return;
    const CMyElementOL& elements = m_state->engineWindow.DisplayData().ElementList();
    if (rowBased) {
        // Only a template of this window.
        if (elements.RegionOf(rowBased) >= 1)
            CollectTemplateCharNodes(*this, *rowBased, list);
        return;
    }
    for (const auto& element : elements.Elements()) {
        if (element->IsDeleted())
            continue;
        if (element->Kind() == orvia::engine2d::kElementRowBased) {
            if (const CLegacyRowBased* fieldRows = static_cast<const CLegacy2DElement&>(*element).RowBased())
                CollectTemplateCharNodes(*this, *fieldRows, list);
            continue;
        }
        CollectCharNodes(*this, *element, list);
    }
}

// With advanced text effects on, the character node (made as needed)
// and blur node of the element that embeds `object` into `list`
// (emptied first); nothing for an object the window does not embed.
void CWindow2D::CollectEmbeddedNodesOf(const CPrimitive* object, CNodeList& list)
{
    list.Nodes().clear();
    if (!m_state->advancedTextFX.load() || !object)
        return;
    if (CMyElementObj* element = FindEmbeddingElement(object))
        CollectCharNodes(*this, *element, list);
}

// With advanced text effects on, the nodes of the templates whose text
// changed, rebuilt and keyed (RefreshChangedTextFXNodes), into `list`
// (emptied first); nothing while the effects are off.
void CWindow2D::CollectChangedEmbeddedNodes(CNodeList& list)
{
    list.Nodes().clear();
    // Off, the window draws its characters itself: nothing to place (and a
    // rebuild here would switch the effects on).
    if (!m_state->advancedTextFX.load())
        return;
    RefreshChangedTextFXNodes(list);
}

// The animated group (CWindow2D::SetAnimatedNode): none while the
// advanced text effects are off, which also forgets it.
CNode* CWindow2D::GetLinkedNode() const
{
    return m_state->GetAnimatedNode();
}

void CWindow2D::DropLink()
{
    m_state->animatedNode = nullptr;
}

void CWindow2D::SetWindowsFlag(uint8_t value)
{
    // The play start clears it: the next enable of a play run sets it again.
    m_state->fixedScrollPos = value != 0;
}

void CWindow2D::Stop()
{
    // A text window has nothing that runs by itself; clocks and timers stop here.
}

// Asked by the node's static decision: an embedded movie or flipbook that a
// visible element of the text shows plays frame by frame, so the message
// must go on being drawn. The window's own text path is not changed by it.
bool CWindow2D::PlaysEmbeddedMedia() const
{
    bool plays = false;
    m_state->engineWindow.DisplayData().EmbeddedMap().ForEach([&](uint16_t, const CMyDataTemp<CMyBitmapDWord>& entry) {
        CPrimitive* embedded = entry.m_pData ? entry.m_pData->Value() : nullptr;
        if (!plays && embedded && embedded != this && embedded->IsAnimated() && FindEmbeddingElement(embedded))
            plays = true;
    });
    return plays;
}

// ---------------------------------------------------------------------------
// Template role

// Template role: regions and templates are the element list's; a
// template handle is its CLegacyRowBased, an element handle its
// CLegacy2DElement; a template's id is its field number.
int32_t CWindow2D::GetRegionCount() const
{
    return m_state->engineWindow.DisplayData().ElementList().GetNumberOfTextRegions();
}

void* CWindow2D::GetRegionTemplate(int32_t region) const
{
    if (region < 1 || region >= GetRegionCount())
        return nullptr;
    return m_state->engineWindow.DisplayData().ElementList().GetTextRegionPtr(region);
}

int32_t CWindow2D::GetTemplateId(const void* textTemplate) const
{
    // Only a template of this window is read.
    const auto* rowBased = static_cast<const CLegacyRowBased*>(textTemplate);
    const CMyElementOL& elements = m_state->engineWindow.DisplayData().ElementList();
    if (!rowBased || elements.RegionOf(rowBased) < 1)
        return -1;
    return rowBased->Number();
}

void* CWindow2D::FindDisplayElement(const QString& name) const
{
    const CMyElementOL& elements = m_state->engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < elements.GetNumberOfTextRegions(); ++region) {
        const CLegacyRowBased* rowBased = elements.GetTextRegionPtr(region);
        CLegacy2DElement* element = elements.Get2DElementForTemplate(region);
        if (rowBased && element && !element->IsDeleted() && rowBased->Name() == name)
            return element;
    }
    return nullptr;
}

void* CWindow2D::FindTemplateElement(int32_t templateId) const
{
    const CMyElementOL& elements = m_state->engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < elements.GetNumberOfTextRegions(); ++region) {
        const CLegacyRowBased* rowBased = elements.GetTextRegionPtr(region);
        CLegacy2DElement* element = elements.Get2DElementForTemplate(region);
        if (rowBased && element && !element->IsDeleted() && rowBased->Number() == templateId)
            return element;
    }
    return nullptr;
}

void* CWindow2D::GetActiveTemplateElement() const
{
    const CPelmar2dCGDLObject& dl = m_state->DL();
    if (!dl.InTemplate())
        return nullptr;
    const CLegacyRowBased* rowBased = dl.ActiveTemplate();
    return rowBased ? rowBased->Element() : nullptr;
}

void CWindow2D::ResetThreadRows()
{
    // Each template starts the play range with fresh update data made from
    // its present text; an update already handed to the drawing thread is
    // kept, so that no new text is lost.
    const CMyElementOL& elements = m_state->engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < elements.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rowBased = elements.GetTextRegionPtr(region))
            rowBased->SetTlsData(rowBased->NewTlsData());
    }
}

void CWindow2D::ShowScrollBars(bool show)
{
    // The stored wish (showScrollBars) stays; an object texture has none shown.
    if (m_state->objectTexture.load())
        return;
    if (show && m_state->showScrollBars)
        UpdateScrollBarVisibility();
    else if (!show)
        HideScrollBars();
}

bool CWindow2D::HasEmbeddedObjects() const
{
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (!element->IsDeleted() && element->IsImage())
            return true;
    }
    return false;
}

void CWindow2D::RebuildLayout()
{
    m_state->engineWindow.DrawResult();
}

// The layout words are the sub-pixel correction pair the layout writes,
// as their 32-bit patterns: a draw under the scene camera leaves the
// editing frame where the window's own layout put it.
void CWindow2D::GetLayoutWords(int32_t& first, int32_t& second) const
{
    first = std::bit_cast<int32_t>(m_state->subPixelOffset[0]);
    second = std::bit_cast<int32_t>(m_state->subPixelOffset[1]);
}

void CWindow2D::SetLayoutWords(int32_t first, int32_t second)
{
    m_state->subPixelOffset = {std::bit_cast<float>(first), std::bit_cast<float>(second)};
}
