// C3DTemplate and its 3D text manager: when the template draws through it,
// what the manager reads of the template (its characters in text order, a
// character's rectangle, the gap after its text, whether its frame clips),
// the commands it fires back into the template, the loop marker it plants,
// and the offset of the unit being drawn.

#include "templates3d/template/Template3D.h"

#include "platform/dispatch/HResult.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/TemplateTextState.h"
#include "templates3d/template/TemplateUiRelay.h"
#include "templates3d/textmgr/TextCommand.h"
#include "templates3d/textmgr/TextManager.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <mutex>

namespace {

CCharacterPrimitive* CharacterOf(const CRichTextGlyph* glyph)
{
    CNode* node = glyph ? glyph->GetNode() : nullptr;
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace

bool C3DTemplate::UseTextManager() const
{
    if (!m_bDrawsThroughTextManager || !m_pTextMgr)
        return false;
    const CSceneGraph* scene = GetSceneGraph();
    return scene && scene->UsesFieldRendering();
}

bool C3DTemplate::FrameClips() const
{
    const int32_t mode = m_editor.GetMode();
    if (GetJustifyClip())
        return m_editor.GetOption(C3DTemplateEditor::kFrameLaidOut) != 0;
    return mode == C3DTemplateEditor::kCrawl || mode == C3DTemplateEditor::kRoll;
}

std::vector<CCharacterPrimitive*> C3DTemplate::GetTextCharacters() const
{
    std::vector<CCharacterPrimitive*> characters;
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara)
        return characters;
    for (int32_t g = 0; g < m_pPara->GetGlyphCount(); ++g) {
        if (CCharacterPrimitive* character = CharacterOf(m_pPara->GetGlyph(g)))
            characters.push_back(character);
    }
    return characters;
}

bool C3DTemplate::GetCharExtents(int32_t index, double extents[4]) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara || index < 0 || index >= m_pPara->GetCharCount())
        return false;
    const CRichTextChar* c = m_pPara->GetChar(index);
    CCharacterPrimitive* character = c ? CharacterOf(m_pPara->GetGlyph(c->GetFirstGlyph())) : nullptr;
    if (!character)
        return false;
    character->GetExtentsAtFrame(extents, GetTemplateFrame(), 0);
    return true;
}

bool C3DTemplate::GetLastCharacterSpace(double* worldGap) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!worldGap || !m_pPara || m_pPara->GetCharCount() == 0)
        return false;
    const double pixels = m_pPara->GetChar(m_pPara->GetCharCount() - 1)->GetSpacingValue();
    if (pixels < 0.0)
        return false;
    *worldGap = pixels * m_dWorldPerPixel;
    return true;
}

std::unique_ptr<CTextCommand> C3DTemplate::CopyCommandChain(bool take)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    std::unique_ptr<CTextCommand> head;
    CTextCommand* last = nullptr;
    for (const orvia::RtfEvent* event = m_text->commands; event; event = event->pNext) {
        auto command = std::make_unique<CTextCommand>(CTextCommand::FromEvent(*event));
        CTextCommand* raw = command.get();
        if (last)
            last->pNext = command.release();
        else
            head = std::move(command);
        last = raw;
    }
    if (take) {
        orvia::RtfEvent::DeleteChain(m_text->commands);
        m_text->commands = nullptr;
    }
    return head;
}

int32_t C3DTemplate::FireTextCommand(const CTextCommand& command)
{
    orvia::RtfEvent event;
    event.nAnchor = orvia::kRtfAnchorNow;
    event.nFrameOffset = command.nOffset;
    event.nKind = command.nCommand;
    event.value = orvia::Variant::FromI4(command.value);
    event.bRightToLeft = command.bFlag;
    event.nPosition = command.nChar;
    if (command.nCommand != orvia::kRtfEventEvent)
        return DoEvent(&event);
    // An event cue is the template's own state, which the user-interface
    // thread reads and writes: it is noted there.
    const CTextCommand copy = command;
    const bool handed = m_uiRelay->Run([this, copy]() {
        orvia::RtfEvent cue;
        cue.nAnchor = orvia::kRtfAnchorNow;
        cue.nKind = copy.nCommand;
        cue.value = orvia::Variant::FromI4(copy.value);
        cue.nPosition = copy.nChar;
        DoEvent(&cue);
    });
    return handed ? orvia::S_OK : orvia::E_FAIL;
}

void C3DTemplate::PlantLoopMarker()
{
    m_uiRelay->Run([this]() {
        auto* marker = new orvia::RtfEvent;
        marker->nAnchor = 0;
        marker->nKind = CTextCommand::kLoopStart;
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (QueueEvent(marker) != orvia::S_OK)
            delete marker;
    });
}

void C3DTemplate::ReleaseUnitNodes(std::vector<CNode*> nodes)
{
    if (nodes.empty())
        return;
    auto release = [](const std::vector<CNode*>& held) {
        for (CNode* node : held)
            node->Release("C3DTextMgr unit");
    };
    if (!m_uiRelay->Run([release, nodes]() { release(nodes); }))
        release(nodes);
}

void C3DTemplate::SetDrawingUnitOffset(double x, double y)
{
    m_unitOffset = {x, y};
    m_bUnitOffset = true;
    ++m_drawingGlyphs;
}

void C3DTemplate::ClearDrawingUnitOffset()
{
    m_bUnitOffset = false;
    --m_drawingGlyphs;
}

void C3DTemplate::UpdateTextManager()
{
    if (!m_bOutputEnabled || !m_bDrawsThroughTextManager || !m_pTextMgr
        || m_pTextMgr->GetState() != C3DTextMgr::kRunning)
        return;
    m_pTextMgr->Update(C3DTextMgr::kAppendUpdate, CopyCommandChain(true));
}

void C3DTemplate::PreRenderEffects(CNode* node, int32_t frame, int32_t field)
{
    if (UseTextManager()) {
        m_pTextMgr->Lock();
        ++m_textMgrHeld;
        m_pTextMgr->PreRender(frame, field);
    }
    CPrimitive::PreRenderEffects(node, frame, field);
}

void C3DTemplate::PostRenderEffects(CNode* node, int32_t frame, int32_t field)
{
    CPrimitive::PostRenderEffects(node, frame, field);
    if (m_textMgrHeld > 0) {
        // The frame's commands fire and the units move once the template
        // has drawn: a triggered command takes effect before the next frame.
        m_pTextMgr->PostRender(frame, field);
        --m_textMgrHeld;
        m_pTextMgr->Unlock();
    }
}

void C3DTemplate::ApplyNodeEffects(CNode* node)
{
    C3DTemplate* owner = node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
    CNode* ownNode = GetOwnerNode();
    if (!ownNode || !owner || !owner->HasEffects()) {
        return;
    }
    const QString active = ownNode->GetTransformationName();
    if (active.isEmpty() || !node->FindTransformation(active)) {
        return;
    }
    for (int32_t i = 0; i < owner->GetEffectCount(); ++i) {
        orvia::IObjectEffect* effect = owner->GetEffectAt(i);
        if (!effect->IsPostScenePass()) {
            continue;
        }
        if (!effect->AppliesPerChild()) {
            effect->SetTarget(owner);
            effect->PostRenderScene();
            continue;
        }
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
            if (CPrimitive* glyph = child->GetPrimitive()) {
                effect->SetTarget(glyph);
                effect->PostRenderScene();
            }
        }
        effect->SetTarget(owner);
    }
}
