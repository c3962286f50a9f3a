// The canvas view's 3D characters and template inserts: the characters a
// 3D template's layout asks for (one per glyph, each on a node of its own
// under the template's node) and free 3D characters; a new 3D template of
// one of the four kinds; and "Insert Template Field", a 2D
// template field at the caret of the selected text window, or a 3D
// template with Ctrl held or anything else selected.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/InputState.h"
#include "document/undo/UndoEditText.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/Templates3D.h"

#include <new>

namespace {

constexpr int32_t kTemplateLogLevel = 15;
constexpr const char* kTemplateLogChannel = "Main";
constexpr int32_t kTemplateFieldKind = 0;

bool TemplateFieldControlDown()
{
    const orvia::IInputState* input = orvia::Service<orvia::IInputState>();
    return input && input->ControlDown();
}

// A glyph's character, made for a template or free; null (logged) when it
// could not be made.
CCharacterPrimitive* MakeTemplateGlyph(uint32_t code, CFontData* font, C3DTemplate* owner, uint16_t glyph,
                                       int32_t layoutIndex, double scale, uint32_t flags)
{
    const char* where = owner ? " in 3D Template" : "";
    const char* kind = owner ? "" : "free ";
    try {
        return new CCharacterPrimitive(static_cast<int32_t>(code), font, owner, glyph, layoutIndex, scale,
                                       static_cast<int32_t>(flags));
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(kTemplateLogLevel, kTemplateLogChannel, "Out of Memory constructing %s3D Char %d (glyph=%d)%s",
                                kind, static_cast<int32_t>(code), static_cast<int32_t>(glyph), where);
    } catch (...) {
        CLogger::Instance().Log(kTemplateLogLevel, kTemplateLogChannel, "Exception constructing %s3D Char %d (glyph=%d)%s",
                                kind, static_cast<int32_t>(code), static_cast<int32_t>(glyph), where);
    }
    return nullptr;
}

} // namespace

// A numeric template refuses the character with its message (true).
bool CMfcglView::Data::RefuseTemplateCharacter(const C3DTemplate& active, uint32_t code)
{
    if (code > 0xFFFF || active.IsAllowedCharacter(static_cast<char16_t>(code)))
        return false;
    orvia::PromptRequest request;
    request.text = QStringLiteral("Invalid character for a numeric template!");
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    return true;
}

// One 3D character: for the template (the given one, else the one under
// edit) a glyph on a node under the template's node, named after the
// character, made with the scene's macro recording off; without a
// template a free character at the 3D cursor. Null when nothing could be
// made (logged).
CCharacterPrimitive* CMfcglView::Create3DChar(uint32_t code, uint32_t flags, uint16_t glyph, CFontData* font,
                                              C3DTemplate* active, int32_t layoutIndex, double scale)
{
    if (!active)
        active = GetActiveTemplate();
    // Without a font of its own the character takes the view's current font.
    if (!font)
        font = CMfcglViewCommands::CurrentFont(*this);
    CCharacterPrimitive* character = nullptr;
    // A numeric template's own text was checked as it was typed (with the
    // message, TypeIntoTemplate); a text that came another way (a read, a
    // data update) is drawn as it stands.
    if (active) {
        character = MakeTemplateGlyph(code, font, active, glyph, layoutIndex, scale, flags);
        if (!character)
            return nullptr;
        CSceneGraph* scene = active->GetSceneGraph();
        if (scene)
            scene->SetMacroRecording(false);
        auto* node = new CNode(character, scene, true);
        node->SetName(CharacterNodeName(code));
        if (!active->AttachCharacter(character)) {
            CLogger::Instance().Log(kTemplateLogLevel, kTemplateLogChannel,
                                    "No node created for 3D char %d (glyph=%d) in 3D Template",
                                    static_cast<int32_t>(code), static_cast<int32_t>(glyph));
            // Nobody holds the node: one reference taken and let go deletes
            // it with its character.
            node->AddRef("CMfcglView::Create3DChar");
            node->Release("CMfcglView::Create3DChar");
            character = nullptr;
        }
        if (scene)
            scene->SetMacroRecording(true);
    } else if (!active) {
        character = MakeTemplateGlyph(code, font, nullptr, CCharacterPrimitive::kNoGlyphId,
                                      CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
        if (!character)
            return nullptr;
        CreateCharacterNode(character, nullptr);
    }
    if (GetRedrawLockCount() <= 0) {
        ShowPositionText(rect(), nullptr);
        m_state->InvalidateWhole();
    }
    return character;
}

// A new 3D template of `kind` (0 text, 1 crawl, 2 roll, 3 type-on) through
// the 3D text subsystem, which files its undo step and macro line; a
// canvas playback ends first. The new template, or null.
C3DTemplate* CMfcglView::Insert3DTemplate(int32_t kind)
{
    if (IsCanvasPlaybackRunning())
        m_state->EnsureFrameBufferContext(false);
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    CSceneGraph* scene = GetCurrentScene();
    if (!templates || !scene || !m_state->document || !templates->InsertTemplate(*this, *scene, kind))
        return nullptr;
    CNode* node = m_state->document->GetSelectedNode();
    return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
}

// "Insert Template Field" (ID_INSERT_TEMPLATE_FIELD): with Ctrl held or with anything but a
// text window selected, a 3D template;
// otherwise a 2D template field (the template bar's definition, in the
// document's current font and effects) at the selected window's caret, one
// text edit step.
void CMfcglViewCommands::OnInsertTemplateField(CMfcglView& view)
{
    CNode* selected = view.m_state->document ? view.m_state->document->GetSelectedNode() : nullptr;
    CPrimitive* object = selected ? selected->GetPrimitive() : nullptr;
    auto* window = object && object->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
        ? dynamic_cast<CWindow2D*>(object)
        : nullptr;
    if (TemplateFieldControlDown() || !window) {
        view.Insert3DTemplate(kTemplateFieldKind);
        return;
    }
    tagTemplate0 field;
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>())
        bars->GetFieldDefinition(view, &field);
    field.number = window->GetRegionCount();
    field.font = view.m_state->document->GetCurrentTextFont();
    field.effects = view.m_state->document->GetCurrentTextEffects();
    view.EnsureContextCurrent();
    CMyElementObj* inserted = window->InsertTemplate(&field);
    view.ReleaseContext(false);
    if (!inserted)
        return;
    window->MarkContentChanged();
    view.m_state->document->SetModified(true);
    view.RecordTextUndo(window, CUndoEditText::kEditAddTemplate);
    if (orvia::IsMacroRecording())
        orvia::cmd::RecordCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD);
    view.m_state->InvalidateWhole();
}
