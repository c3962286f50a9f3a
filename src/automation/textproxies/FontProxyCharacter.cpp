// CFontProxy: one character of the font as a character object. The
// character is typed into a scratch text window that belongs to no scene,
// so a scene the operator edits, or one a play thread renders on air, never
// sees it; the window goes again before the member returns.

#include "automation/textproxies/FontProxy.h"

#include "automation/AutomationMember.h"
#include "automation/CanvasContextBorrow.h"
#include "automation/elements/CharacterProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/textproxies/FontRecords.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

// The row whose base line the character's descent is measured from.
constexpr uint16_t kScratchBaseRowKey = 1;
constexpr const char* kScratchNodeUse = "CFontProxy::CharacterData";

// The scratch window's node, held for the call and let go (with the
// window) on every way out.
class CScratchTextWindow
{
public:
    CScratchTextWindow() : m_window(new CWindow2D), m_node(new CNode(m_window, nullptr, true))
    {
        m_node->AddRef(kScratchNodeUse);
    }
    ~CScratchTextWindow()
    {
        // The window's glyph resources go with the view's context current.
        CCanvasContextBorrow context;
        m_node->Release(kScratchNodeUse);
    }
    CScratchTextWindow(const CScratchTextWindow&) = delete;
    CScratchTextWindow& operator=(const CScratchTextWindow&) = delete;
    CWindow2D& Window() const { return *m_window; }

private:
    CWindow2D* m_window; // owned by the node
    CNode* m_node;
};

CDispatchObject* ScratchCharacter(const LogFontA& font, const EFFPAR& effects, int32_t code)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (!canvas || !canvas->HasActiveView())
        return nullptr;
    CScratchTextWindow scratch;
    CWindow2D& window = scratch.Window();
    window.LegacyWindow().SetFontEffectData(font, effects);
    window.LegacyWindow().DLObject().HandleChar(static_cast<char32_t>(code));
    const auto& elements = window.LegacyWindow().DisplayData().ElementList().Elements();
    if (elements.empty() || !elements.front() || elements.front()->Kind() != engine2d::kElementCharacter)
        return nullptr;
    auto* character = static_cast<CMyCharObj*>(elements.front().get());
    const auto rect = CCharacterProxy::PixelRect(*character, window);
    const int32_t descent = CCharacterProxy::DescentBelowRow(rect[3], kScratchBaseRowKey, window);
    CDispatchObject* glyph = CCharacterProxy::DrawGlyph(*character, window);
    if (!glyph)
        return nullptr;
    // The object keeps what it was given; its window is gone after the call.
    return new CCharacterProxy(character, &window, glyph, code, rect, descent);
}

} // namespace

CDispatchObject* CFontProxy::CharacterData(int32_t code)
{
    return RunMember(this, "CFontProxy::CharacterData",
                     EntryLine("CFontProxy::CharacterData", this, QString::asprintf(",asciiValue=%d", code)),
                     [&]() -> CDispatchObject* {
                         LogFontA font{};
                         EFFPAR effects{};
                         m_records->Reach([&](LogFontA& f, EFFPAR& e, auto*) {
                             font = f;
                             effects = e;
                         });
                         return ScratchCharacter(font, effects, code);
                     });
}

} // namespace orvia::automation
