// CWindow2D: the map of advanced text-effect parameters (`textFX`):
// which pair of blocks applies to a row, to a template or to the whole
// window, how the effect dialog's apply writes it, and which pair an element
// gets (template entry first, then its row's, then the window's).
//
// Keys: a row number (scope 0), kTemplateKeyMark | template number (scope 1),
// -1 (scope 2). The map is guarded by `textFXLock`; the blocks are copied in
// and out under it, so that a playout thread never holds a block the dialog
// frees.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "text/window/AnimatedElementGroup.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"

#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/TextEffect.h"

namespace {

using Fields = orvia::TextFXBlockFields;
constexpr int32_t kWindowKey = -1;

std::unique_ptr<CWindow2D::TextFXBlock> CopyOf(const CWindow2D::TextFXBlock* block)
{
    return block ? std::make_unique<CWindow2D::TextFXBlock>(*block) : nullptr;
}

} // namespace

int32_t CWindow2D::TemplateTextFXKey(int32_t templateNumber)
{
    return static_cast<int32_t>(kTemplateKeyMark | (static_cast<uint32_t>(templateNumber) & 0xFFFFu));
}

int32_t CWindow2D::Data::CurrentTextFXRow() const
{
    return static_cast<int32_t>(DL().CurrentRow());
}

// The blocks for an element (null: the caret's row and active template):
// the template's entry, else the row's, else the window's (-1).
bool CWindow2D::FindTextFX(const CMyElementObj* element, TextFXParams* out) const
{
    if (out)
        *out = TextFXParams{};
    int32_t row = 0;
    const CLegacyRowBased* rowBased = nullptr;
    if (element) {
        row = static_cast<uint16_t>(element->Line());
        if (element->Kind() == orvia::engine2d::kElementRowBased)
            rowBased = static_cast<const CLegacy2DElement*>(element)->RowBased();
    } else {
        row = m_state->CurrentTextFXRow();
        rowBased = m_state->DL().ActiveTemplate();
    }
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    if (m_state->textFX.empty())
        return false;
    auto found = m_state->textFX.end();
    if (rowBased)
        found = m_state->textFX.find(TemplateTextFXKey(rowBased->Number()));
    if (found == m_state->textFX.end())
        found = m_state->textFX.find(row);
    if (found == m_state->textFX.end())
        found = m_state->textFX.find(kWindowKey);
    if (found == m_state->textFX.end())
        return false;
    if (out) {
        out->key = found->first;
        if (found->second.first)
            out->first = *found->second.first;
        if (found->second.second)
            out->second = *found->second.second;
        out->onlyWindowWide = m_state->textFX.size() == 1 && found->first == kWindowKey;
    }
    return true;
}

// Copies the applying blocks into the buffers (a missing block leaves
// its buffer); false for a null buffer or when nothing applies.
bool CWindow2D::GetTextFXFor(TextFXBlock* first, TextFXBlock* second, const CMyElementObj* element,
                             bool* onlyWindowWide) const
{
    if (onlyWindowWide)
        *onlyWindowWide = false;
    if (!first || !second)
        return false;
    TextFXParams params;
    if (!FindTextFX(element, &params))
        return false;
    if (params.first)
        *first = *params.first;
    if (params.second)
        *second = *params.second;
    if (onlyWindowWide)
        *onlyWindowWide = params.onlyWindowWide;
    return true;
}

// The element whose effects the canvas shows for the caret: the caret's
// template element, else null (FindTextFX then takes the caret's row
// and active template).
CMyElementObj* CWindow2D::GetEffectElement() const
{
    CMyElementObj* current = m_state->DL().CurrentElement();
    return current && current->Kind() == orvia::engine2d::kElementRowBased ? current : nullptr;
}

// The effect dialog's apply: each block goes to the entry its scope
// names (0 the caret's row, 1 the active template, 2 the whole window);
// two enabled blocks of different scopes are applied one by one, the
// first block first for order 0. The characters' nodes are then
// rebuilt and keyed for the records (and join the window's scene).
void CWindow2D::ApplyTextFX(const TextFXBlock* first, const TextFXBlock* second, int32_t order)
{
    m_state->StoreTextFX(first, second, order);
    m_state->RegenerateTextFXNodes();
}

void CWindow2D::Data::RegenerateTextFXNodes()
{
    // The characters take the keys of the records now stored: the playout
    // collection rebuilds and keys their nodes, and the nodes that are new
    // join the window's scene (those already in it keep their place). A
    // window outside a scene builds its nodes when it is placed.
    const CNode* node = owner.GetOwnerNode();
    if (owner.GetTextFXCount() == 0 || !node || !node->GetScene())
        return;
    CNodeList nodes;
    owner.CollectEmbeddedNodes(2, nodes);
    AddTextFXNodesToScene(nodes);
}

void CWindow2D::Data::RefreshTextFXAfterUpdate()
{
    // A template's new text gets character nodes keyed as the others.
    CNodeList nodes;
    owner.CollectChangedEmbeddedNodes(nodes);
    AddTextFXNodesToScene(nodes);
}

void CWindow2D::Data::AddTextFXNodesToScene(CNodeList& nodes)
{
    CNode* node = owner.GetOwnerNode();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene || nodes.Nodes().empty())
        return;
    scene->ApplyNodeList(nodes, false, false);   // no undo steps, the selection stays
    orvia::text::JoinAnimatedGroup(owner, *scene, nodes);
}

void CWindow2D::Data::StoreTextFX(const TextFXBlock* first, const TextFXBlock* second, int32_t order)
{
    // Two enabled blocks of different scopes go to two entries.
    if (first && second && Fields::IsEnabled(first->data()) && Fields::IsEnabled(second->data())
        && Fields::Scope(first->data()) != Fields::Scope(second->data())) {
        if (order == 0) {
            SetFirstTextFX(first, second);
            SetSecondTextFX(first, second);
        } else {
            SetSecondTextFX(first, second);
            SetFirstTextFX(first, second);
        }
        return;
    }
    if (!first && !second)
        return;
    int32_t key = kWindowKey;
    int32_t scope = -1;
    if (first) {
        scope = Fields::Scope(first->data());
        if (scope == Fields::kScopeRow) {
            key = CurrentTextFXRow();
            ClearTextFXForRow(key);
        } else if (scope == Fields::kScopeTemplate) {
            const CLegacyRowBased* active = DL().ActiveTemplate();
            if (!active)
                return;
            key = TemplateTextFXKey(active->Number());
        } else if (scope == Fields::kScopeAll) {
            owner.ClearTextFX();
        }
    }
    Data::TextFXEntry entry{CopyOf(first), CopyOf(second)};
    std::lock_guard<std::mutex> guard(textFXLock);
    textFX.insert_or_assign(key, std::move(entry));
}

void CWindow2D::Data::SetFirstTextFX(const TextFXBlock* first, const TextFXBlock* second)
{
    SetOneTextFX(first, second, true);
}

void CWindow2D::Data::SetSecondTextFX(const TextFXBlock* first, const TextFXBlock* second)
{
    SetOneTextFX(second, first, false);
}

void CWindow2D::Data::SetOneTextFX(const TextFXBlock* own, const TextFXBlock* other, bool ownIsFirst)
{
    const auto slot = [ownIsFirst](Data::TextFXEntry& entry) -> std::unique_ptr<TextFXBlock>& {
        return ownIsFirst ? entry.first : entry.second;
    };
    int32_t key = kWindowKey;
    std::unique_ptr<TextFXBlock> copy = CopyOf(own);
    if (own) {
        const int32_t scope = Fields::Scope(own->data());
        if (scope == Fields::kScopeRow) {
            key = CurrentTextFXRow();
            // The templates on the row take the same block.
            SetTextFXForRow(key, *own, ownIsFirst);
            std::lock_guard<std::mutex> guard(textFXLock);
            const auto it = textFX.find(key);
            if (it != textFX.end()) {
                slot(it->second) = std::move(copy);
                return;
            }
        } else if (scope == Fields::kScopeTemplate) {
            const CLegacyRowBased* active = DL().ActiveTemplate();
            if (!active)
                return;
            key = TemplateTextFXKey(active->Number());
            std::lock_guard<std::mutex> guard(textFXLock);
            const auto it = textFX.find(key);
            if (it != textFX.end()) {
                slot(it->second) = std::move(copy);
                return;
            }
        } else if (scope == Fields::kScopeAll) {
            std::lock_guard<std::mutex> guard(textFXLock);
            bool hadWindowEntry = false;
            for (auto& [entryKey, entry] : textFX) {
                if (entryKey == kWindowKey)
                    hadWindowEntry = true;
                else
                    slot(entry) = CopyOf(own);
            }
            if (hadWindowEntry) {
                slot(textFX[kWindowKey]) = std::move(copy);
                return;
            }
        }
    }
    std::unique_ptr<TextFXBlock> otherCopy = CopyOf(other);
    if (!copy && !otherCopy)
        return;
    Data::TextFXEntry entry;
    slot(entry) = std::move(copy);
    (ownIsFirst ? entry.second : entry.first) = std::move(otherCopy);
    std::lock_guard<std::mutex> guard(textFXLock);
    textFX.insert_or_assign(key, std::move(entry));
}

std::vector<int32_t> CWindow2D::Data::TemplateKeysOnRow(int32_t row) const
{
    std::vector<int32_t> keys;
    const CMyElementOL& list = engineWindow.DisplayData().ElementList();
    const int32_t count = list.GetNumberOfTextRegions();
    for (int32_t region = 1; region < count; ++region) {
        const CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        const CLegacy2DElement* element = rowBased ? rowBased->Element() : nullptr;
        if (element && static_cast<uint16_t>(element->Line()) == row)
            keys.push_back(TemplateTextFXKey(rowBased->Number()));
    }
    return keys;
}

void CWindow2D::Data::SetTextFXForRow(int32_t row, const TextFXBlock& params, bool first)
{
    const std::vector<int32_t> keys = TemplateKeysOnRow(row);
    std::lock_guard<std::mutex> guard(textFXLock);
    for (const int32_t key : keys) {
        const auto it = textFX.find(key);
        if (it != textFX.end())
            (first ? it->second.first : it->second.second) = std::make_unique<TextFXBlock>(params);
    }
}

void CWindow2D::Data::ClearTextFXForRow(int32_t row)
{
    const std::vector<int32_t> keys = TemplateKeysOnRow(row);
    std::lock_guard<std::mutex> guard(textFXLock);
    for (const int32_t key : keys)
        textFX.erase(key);
}
