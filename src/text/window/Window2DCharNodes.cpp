// CWindow2D: the scene nodes that elements get when advanced text effects
// animate them one by one. Each node owns a 2D character primitive (type 17)
// that draws its element in place of the window.
//
// Ownership: the element's node field holds one reference of the node
// (CNode::AddRef when it is made or read); ReleaseCharNodes gives it back and
// clears the field. A scene that shows the node holds references of its own;
// a node that outlives its element that way is detached from the element and
// the window first, so that it never reaches them after they are gone.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/CharElementPrimitive.h"

#include <new>

namespace {

namespace e2d = orvia::engine2d;

constexpr const char* kHolder = "CWindow2D::GetCharNode";
constexpr const char* kReleaser = "CWindow2D::ReleaseCharNodes";

orvia::ICharElementPrimitive* CharPrimitiveOf(const CNode* node)
{
    return node ? dynamic_cast<orvia::ICharElementPrimitive*>(node->GetPrimitive()) : nullptr;
}

// Gives back the element's reference of its node and clears the field.
void ReleaseElementNode(CMyElementObj* element)
{
    if (!element)
        return;
    CNode* node = element->Node();
    if (!node)
        return;
    element->SetNode(nullptr);
    if (node->GetRefCount() > 1) {
        // Someone else (a scene) keeps the node: it must not reach the element.
        if (orvia::ICharElementPrimitive* primitive = CharPrimitiveOf(node)) {
            primitive->SetElement(nullptr);
            primitive->SetWindow(nullptr);
        }
    }
    node->Release(kReleaser);
}

void ReleaseWithBlur(CMyElementObj* element)
{
    if (!element)
        return;
    ReleaseElementNode(element);
    ReleaseElementNode(element->GetBlurElement());
}

} // namespace

// The element's scene node, made on first use: a node (one reference,
// held by the element) owning a 2D character primitive (type 17, made
// by the primitive factory). Null for null or deleted elements, spaces,
// and when no node can be made. `isSpecial` (optional) reports an
// embedded object, or an upside-down character.
CNode* CWindow2D::GetCharNode(CMyElementObj* element, bool* isSpecial, bool allCharacters)
{
    if (!element || element->IsDeleted())
        return nullptr;
    const bool character = element->Kind() == e2d::kElementCharacter;
    // A character that draws nothing gets no node. (The engine keeps no
    // link field, so `allCharacters` changes nothing here.)
    (void)allCharacters;
    if (character && static_cast<const CMyCharObj*>(element)->IsSpace())
        return nullptr;

    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    CNode* node = element->Node();
    if (!node) {
        std::unique_ptr<CPrimitive> made;
        try {
            made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::AnimatedElement);
        } catch (const std::bad_alloc&) {
            made.reset();
        }
        auto* animated = dynamic_cast<orvia::ICharElementPrimitive*>(made.get());
        if (!animated) {
            CLogger::Instance().Log(3, "Main", "Text window \"%s\": no character node for an element",
                                    m_state->name.toUtf8().constData());
            return nullptr;
        }
        try {
            node = new CNode(made.get(), nullptr, true);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        made.release();   // the node owns it now
        node->AddRef(kHolder);
        animated->BeginAnimating(element, this);
        element->SetNode(node);
        node->SetNameA(element->Name(&data));
        if (CNode* windowNode = GetOwnerNode()) {
            node->SetStartFrame(windowNode->GetStartFrame(), true);
            SetCharNodeEnd(*node, windowNode->GetEndFrame());
        }
        animated->SetMaskInside(IsMaskInside());
        animated->SetMaskGroup(GetMaskGroup());
        animated->Prepare();
    } else {
        // A node made before (and perhaps given back to the window by a
        // collection that switched the effects off) draws its element again.
        element->RefreshNode(1);
    }

    // An embedded object's node is a special one (collected first).
    if (isSpecial && element->IsImage())
        *isSpecial = true;
    if (isSpecial && character) {
        // An upside-down character is drawn before the others.
        const uint16_t key = element->Key();
        const CMyRotationRecord* rotation = key != 0xFFFF ? data.RotationMap().Lookup(key) : nullptr;
        if (rotation)
            *isSpecial = rotation->IsUpsideDown(false);
    }
    return node;
}

// The end of a character node's active transformation (absolute frame).
void CWindow2D::SetCharNodeEnd(CNode& node, int32_t end)
{
    // The node's active transformation ends at `end` (absolute), keys kept.
    CTransformation* transformation = node.GetTransformation();
    if (transformation && end >= transformation->GetStart())
        transformation->Resize(static_cast<float>(end - transformation->GetStart()), false, true);
}

// The element and its blur element give their nodes back.
void CWindow2D::Data::ReleaseCharNode(CMyElementObj* element)
{
    ReleaseWithBlur(element);
}

// Releases the nodes of the elements from list index `position` to the
// end (with their template characters and blur copies) and clears the fields.
void CWindow2D::ReleaseCharNodes(size_t position)
{
    const auto& elements = m_state->engineWindow.DisplayData().ElementList().Elements();
    for (size_t i = position; i < elements.size(); ++i) {
        CMyElementObj* element = elements[i].get();
        if (!element)
            continue;
        if (element->Kind() == e2d::kElementRowBased) {
            if (const CLegacyRowBased* rowBased = static_cast<CLegacy2DElement*>(element)->RowBased()) {
                for (const auto& row : rowBased->LegacyRowArray()) {
                    if (!row)
                        continue;
                    for (const CLegacyRowEntry& entry : row->Entries())
                        ReleaseWithBlur(entry.GetCharacter());
                }
            }
        }
        ReleaseWithBlur(element);
    }
}
