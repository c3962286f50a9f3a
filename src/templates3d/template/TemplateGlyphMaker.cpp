#include "templates3d/template/TemplateGlyphMaker.h"

#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/template/Template3D.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextPara.h"

namespace orvia {
namespace {

// Codes with a meaning here.
constexpr char16_t kParagraphBreak = 13;
constexpr char16_t kSoftBreak = 2;
// A soft break's node is made as a paragraph break with this glyph id.
constexpr uint16_t kSoftBreakGlyphId = 2;
// Creation flag: the glyph's run has its bit 15 set.
constexpr uint16_t kRunBit15 = 0x8000;
constexpr uint32_t kCreateRunFlag = 8;

} // namespace

CTemplateGlyphMaker::CTemplateGlyphMaker(C3DTemplate& owner, const CRichTextPara& text, ITemplateCanvasView* view)
    : m_owner(owner), m_text(text), m_view(view)
{
}

CTemplateGlyphMaker::~CTemplateGlyphMaker()
{
    for (auto& entry : m_fonts) {
        if (entry.second)
            ReleaseCachedFont(entry.second);
    }
}

CFontData* CTemplateGlyphMaker::FontOf(const CRichTextChar& c)
{
    const uint16_t format = c.GetFormatIndex();
    auto found = m_fonts.find(format);
    if (found == m_fonts.end()) {
        const LogFontA font = CharFormatToLogFont(m_text.GetFormat(format));
        found = m_fonts.emplace(format, orvia::ServiceOrDefault<CGlyphFontCache>().AcquireFontData(font)).first;
    }
    return found->second;
}

CNode* CTemplateGlyphMaker::MakeGlyphCharacter(const CRichTextGlyph& glyph, const GlyphCharacterRequest& request)
{
    const CRichTextChar* c = glyph.GetChar();
    if (!c || C3DTemplate::IsWrapSpace(m_text, c->GetIndex()))
        return nullptr;
    TemplateCharRequest made;
    made.code = request.code;
    made.glyphId = request.glyphId;
    made.secondIndex = glyph.GetSecondIndex();
    if (request.code == kSoftBreak) {
        made.code = kParagraphBreak;
        made.glyphId = kSoftBreakGlyphId;
        made.secondIndex = 0;
    }
    const CRichTextRun* run = glyph.GetRun();
    made.flags = run && (run->GetFlags() & kRunBit15) ? kCreateRunFlag : 0;
    made.font = FontOf(*c);
    CNode* node = m_owner.MakeCharacterNode(made, m_view, c->GetIndex());
    if (node)
        m_made.emplace_back(c, node);
    return node;
}

} // namespace orvia
