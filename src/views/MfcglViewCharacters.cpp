// The canvas view's typed 3D characters: a character typed on the canvas
// with no text window and no 3D template under edit becomes a 3D character
// object of its own at the 3D cursor, and the cursor moves on by the
// character's width, so that characters typed one after another stand side
// by side. A character made for a 3D template takes the template's timing
// and scene and is laid out by the template; it files no undo record of its
// own (the template's text edit is the undo step).

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/fonts/GlyphFontCache.h"

#include <QChar>
#include <QCursor>

#include <new>

namespace attr = orvia::attr;

namespace {

constexpr uint32_t kTypedSpace = 32;
constexpr uint32_t kTypedLastNamedCode = 255;

// Keys of a typed character at its start frame, as new keys of the default
// interpolation that may lengthen the transformation.
void KeyTypedCharacter(CNode& node, int32_t frame, std::initializer_list<std::pair<int32_t, double>> keys)
{
    for (const auto& [id, value] : keys)
        node.SetKeyFrame(id, frame, value, -1, 1, nullptr, true);
}

// The width and height of a typed character: its glyph's box; a blank
// (space) is as wide as its advance.
std::pair<double, double> TypedCharacterSize(CPrimitive& character)
{
    double width = 0.0;
    double height = 0.0;
    character.GetTwoValues(&width, &height);
    if (auto* glyph = dynamic_cast<CCharacterPrimitive*>(&character); glyph && width <= 0.0) {
        double advance = 0.0;
        glyph->GetAdvance(&advance, nullptr);
        width = advance;
    }
    return {width, height};
}

} // namespace

// A typed character's node name: "Space", the character itself (a code
// up to 255 that prints), else "U+" and the code in decimal.
QString CMfcglView::CharacterNodeName(uint32_t code)
{
    if (code <= kTypedLastNamedCode && QChar(static_cast<char16_t>(code)).isPrint())
        return code == kTypedSpace ? QStringLiteral("Space") : QString(QChar(static_cast<char16_t>(code)));
    return QStringLiteral("U+%1").arg(code);
}

// A node for the character primitive, which it takes (deleted when no
// node is made). Without a template (null: the active one) the node
// stands at the 3D cursor, files an undo record and moves the cursor on
// by its width; in a template it takes the template's timing and scene.
void CMfcglView::CreateCharacterNode(CPrimitive* character, C3DTemplate* active)
{
    CTimelineDoc* document = m_state->document;
    CSceneGraph* scene = GetCurrentScene();
    if (!character)
        return;
    if (!document || !scene) {
        delete character;
        return;
    }
    if (IsFrameBufferPlaying())
        m_state->StopPlay(false);
    if (!active)
        active = GetActiveTemplate();
    CNode* templateNode = active ? active->GetOwnerNode() : nullptr;
    if (!templateNode)
        active = nullptr;
    // Without a template the character stands at the cursor; a template
    // lays its characters out itself.
    const bool atCursor = !active;
    const auto [width, height] = TypedCharacterSize(*character);
    CNode* node = nullptr;
    try {
        node = new CNode(character, nullptr, true);
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(15, "Main", "Out of Memory creating node");
        delete character;
        return;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Exception creating node");
        delete character;
        return;
    }
    const int32_t current = GetCurrentFrame();
    int32_t start = current;
    CSceneGraph* target = scene;
    if (active) {
        start = templateNode->GetStartFrame();
        node->SetStartFrame(start, false);
        node->SetEndFrame(templateNode->GetEndFrame(), false, false);
        if (templateNode->GetScene())
            target = templateNode->GetScene();
        // The character draws in the template's render layers.
        if (const CPrimitive* owner = templateNode->GetPrimitive())
            character->SetRenderLayerBits(owner->GetRenderLayerBits());
    } else {
        node->SetStartFrame(start, false);
        m_state->mouse.newNode = node;
    }
    const auto* glyph = dynamic_cast<const CCharacterPrimitive*>(character);
    node->SetName(CharacterNodeName(glyph ? static_cast<uint32_t>(glyph->GetCharCode()) : 0u));
    node->AddRef();
    if (target->AddLink(node, nullptr, -1, true) < 0) {
        node->Release();
        return;
    }
    if (!active)
        document->RecordNodeAdded(node);

    orvia::views::Cursor3D& cursor = m_state->mouse.cursor;
    const double cursorX = cursor.scene[0];
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (atCursor) {
        m_state->SyncCursor(true);
        const int32_t kind =
            buffer ? buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetKind()
                   : orvia::CViewAngle::kFront;
        if (kind == orvia::CViewAngle::kTop)
            cursor.scene[1] = 0.0;
        else if (kind == orvia::CViewAngle::kLeft)
            cursor.scene[0] = m_state->mouse.pickDepth;
        else
            cursor.scene[2] = kInsertDepth;
        KeyTypedCharacter(*node, start,
                          {{attr::XPosition, cursor.scene[0]}, {attr::YPosition, cursor.scene[1]},
                           {attr::ZPosition, cursor.scene[2]}});
    }
    const bool quaternions = target->UsesQuaternions();
    KeyTypedCharacter(*node, start,
                      {{attr::XScale, 1.0}, {attr::YScale, 1.0}, {attr::ZScale, 1.0}, {attr::XRotation, 0.0},
                       {attr::YRotation, 0.0}, {attr::ZRotation, 0.0}, {attr::XCenter, 0.5 * width},
                       {attr::YCenter, 0.5 * height}, {attr::ZCenter, 0.0},
                       {attr::QuaternionRotation, quaternions ? 1.0 : 0.0}, {attr::QuaternionRotationX, 0.0},
                       {attr::QuaternionRotationY, 0.0}, {attr::QuaternionRotationZ, 0.0},
                       {attr::QuaternionRotationW, 1.0}, {attr::QuaternionSpins, 0.0}});
    if (atCursor) {
        // The next character stands one width further on.
        cursor.scene[0] = cursorX + width;
        m_state->mouse.pickDepth += width;
        m_state->UpdateEndFrame();
        if (m_state->SyncCursor(false))
            QCursor::setPos(mapToGlobal(QPoint(static_cast<int>(cursor.window[0]), static_cast<int>(cursor.window[1]))));
    } else if (target == scene) {
        active->UpdateLayout();
    }
    node->Release();
    document->SetModified(true);
    m_state->InvalidateWhole();
}

bool CMfcglView::Data::TypeCharacterNode(uint32_t code)
{
    constexpr uint32_t kTypedDelete = 0x7F;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (!document || code < kTypedSpace || code == kTypedDelete || code > 0xFFFF || surrogate ||
        !owner.GetCurrentScene())
        return false;
    CGlyphFontCache& cache = orvia::ServiceOrDefault<CGlyphFontCache>();
    CFontData* font = cache.AcquireFontData(document->GetCurrentTextFont());
    if (!font && !CCharacterPrimitive::GetDefaultFontData())
        return false;
    owner.EnsureContextCurrent();
    auto* character = new CCharacterPrimitive(static_cast<int32_t>(code), font, nullptr, CCharacterPrimitive::kNoGlyphId,
                                              CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
    if (font)
        cache.ReleaseCachedFont(font); // the character holds its own reference
    // CreateCharacterNode owns the character from here on.
    owner.CreateCharacterNode(character, nullptr);
    owner.ReleaseContext(false);
    return true;
}
