#include "text/richtext/RichTextPara.h"

#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/ports/GlyphCharacterMaker.h"
#include "text/richtext/ParagraphLayout.h"

#include "platform/archive/Archive.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The text with every lone surrogate replaced by U+FFFD.
QString WithoutLoneSurrogates(const QString& text)
{
    QString clean = text;
    const qsizetype n = clean.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = clean.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(clean.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(unit))
            clean[i] = QChar(0xFFFD);
    }
    return clean;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

CRichTextPara::CRichTextPara()
{
    const orvia::CharFormat2A format = orvia::DefaultCharFormat();
    m_defaultFormat.Set(format);
    m_currentFormat.Set(format);
    m_formats.push_back(format);
}

CRichTextPara::CRichTextPara(const QString& text, const orvia::CharFormat2A& format) : CRichTextPara()
{
    SetCurrentCharFormat(format);
    SetText(text);
}

CRichTextPara::CRichTextPara(const CRichTextPara& other)
{
    CopyFrom(other);
}

CRichTextPara::CRichTextPara(const CRichTextPara& other, CopyLayout layout)
{
    CopyFrom(other, layout);
}

CRichTextPara& CRichTextPara::operator=(const CRichTextPara& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CRichTextPara::~CRichTextPara() = default;

void CRichTextPara::CopyFrom(const CRichTextPara& other, CopyLayout layout)
{
    DiscardLayout();
    m_chars = other.m_chars;
    other.CopySettingsTo(this);
    m_selStart = other.m_selStart;
    m_selEnd = other.m_selEnd;
    for (CRichTextChar& c : m_chars) {
        c.SetLine(-1);
        c.SetGlyphs(-1, -1);
    }
    if (other.m_laidOut && layout == CopyLayout::Same)
        Layout(other.m_layoutWidth, other.m_layoutCache);
}

void CRichTextPara::CopySettingsTo(CRichTextPara* target) const
{
    if (!target || target == this)
        return;
    target->DiscardLayout();
    target->m_formats = m_formats;
    target->SetDefaultCharFormat(GetDefaultCharFormat());
    target->SetCurrentCharFormat(GetCurrentCharFormat());
    target->m_keyboardLayout = m_keyboardLayout;
    target->m_options = m_options;
    target->m_effects = m_effects;
    target->m_alignment = m_alignment;
    target->m_fontScale = m_fontScale;
    target->m_digits = m_digits;
    target->m_breakGlyphs = m_breakGlyphs;
    // Characters the target already has must keep valid format indexes.
    for (CRichTextChar& c : target->m_chars) {
        if (c.GetFormatIndex() >= target->m_formats.size())
            c.SetFormatIndex(0);
    }
}

// ---- characters ----------------------------------------------------------

CRichTextChar* CRichTextPara::GetChar(int32_t index)
{
    return (index >= 0 && index < GetCharCount()) ? &m_chars[static_cast<size_t>(index)] : nullptr;
}

const CRichTextChar* CRichTextPara::GetChar(int32_t index) const
{
    return (index >= 0 && index < GetCharCount()) ? &m_chars[static_cast<size_t>(index)] : nullptr;
}

QString CRichTextPara::GetText() const
{
    QString text;
    text.reserve(static_cast<qsizetype>(m_chars.size()));
    for (const CRichTextChar& c : m_chars)
        text.append(QChar(c.GetCode()));
    return text;
}

void CRichTextPara::SetText(const QString& text)
{
    DiscardLayout();
    m_chars.clear();
    InsertText(0, text);
}

void CRichTextPara::InsertText(int32_t position, const QString& text)
{
    InsertText(position, text, GetCurrentCharFormat());
}

void CRichTextPara::InsertText(int32_t position, const QString& text, const orvia::CharFormat2A& format)
{
    InsertUnits(position, WithoutLoneSurrogates(text), FormatIndexOf(format), CRichTextChar::kText);
}

void CRichTextPara::InsertSoftBreaks(const std::vector<int32_t>& positions)
{
    if (positions.empty())
        return;
    // Each break's place and format, taken from the text before any break.
    std::vector<std::pair<int32_t, uint16_t>> breaks;
    breaks.reserve(positions.size());
    for (const int32_t asked : positions) {
        const uint16_t format = FormatIndexOf(GetCharFormat(std::max(0, asked - 1)));
        int32_t position = Clamp(asked, 0, GetCharCount());
        if (SplitsPair(position))
            ++position;
        breaks.emplace_back(position, format);
    }
    DiscardLayout();
    std::vector<CRichTextChar> chars;
    chars.reserve(m_chars.size() + breaks.size());
    size_t next = 0;
    for (const auto& [position, format] : breaks) {
        for (; next < static_cast<size_t>(position); ++next)
            chars.push_back(std::move(m_chars[next]));
        CRichTextChar c(CRichTextChar::kSoftLineBreak, 0, format, CRichTextChar::kText);
        c.SetKeyboardLayout(m_keyboardLayout);
        chars.push_back(std::move(c));
    }
    for (; next < m_chars.size(); ++next)
        chars.push_back(std::move(m_chars[next]));
    m_chars = std::move(chars);
    Renumber(breaks.front().first);
}

void CRichTextPara::InsertObject(int32_t position, uint8_t kind)
{
    if (kind != CRichTextChar::kPicture && kind != CRichTextChar::kMovie)
        return;
    InsertUnits(position, QString(QChar(CRichTextChar::kSoftLineBreak)), FormatIndexOf(GetCurrentCharFormat()), kind);
}

void CRichTextPara::InsertUnits(int32_t position, const QString& text, uint16_t format, uint8_t kind)
{
    if (text.isEmpty())
        return;
    DiscardLayout();
    position = Clamp(position, 0, GetCharCount());
    if (SplitsPair(position))
        ++position;
    std::vector<CRichTextChar> added;
    added.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        CRichTextChar c(text.at(i).unicode(), 0, format, kind);
        c.SetKeyboardLayout(m_keyboardLayout);
        added.push_back(std::move(c));
    }
    m_chars.insert(m_chars.begin() + position, added.begin(), added.end());
    Renumber(position);
}

void CRichTextPara::DeleteChars(int32_t position, int32_t count)
{
    if (position < 0 || position >= GetCharCount() || count <= 0)
        return;
    DiscardLayout();
    int32_t end = position + std::min(count, GetCharCount() - position);
    if (SplitsPair(position))
        --position;
    if (SplitsPair(end))
        ++end;
    m_chars.erase(m_chars.begin() + position, m_chars.begin() + end);
    Renumber(position);
}

void CRichTextPara::MakeUpper()
{
    DiscardLayout();
    for (CRichTextChar& c : m_chars) {
        if (c.IsEmbeddedObject() || QChar::isSurrogate(c.GetCode()))
            continue;
        const QString upper = QString(QChar(c.GetCode())).toUpper();
        if (upper.size() == 1)
            c.SetCode(upper.at(0).unicode());
    }
}

void CRichTextPara::Merge(const CRichTextPara& other)
{
    if (&other == this) {
        const CRichTextPara copy(other);
        Merge(copy);
        return;
    }
    DiscardLayout();
    const int32_t start = GetCharCount();
    for (const CRichTextChar& source : other.m_chars) {
        CRichTextChar c = source;
        c.SetFormatIndex(FormatIndexOf(other.GetFormat(source.GetFormatIndex())));
        c.SetLine(-1);
        c.SetGlyphs(-1, -1);
        c.SetFont(nullptr);
        m_chars.push_back(std::move(c));
    }
    Renumber(start);
}

bool CRichTextPara::SplitsPair(int32_t position) const
{
    if (position <= 0 || position >= GetCharCount())
        return false;
    return QChar::isHighSurrogate(m_chars[static_cast<size_t>(position) - 1].GetCode())
        && QChar::isLowSurrogate(m_chars[static_cast<size_t>(position)].GetCode());
}

void CRichTextPara::Renumber(int32_t from)
{
    for (int32_t i = std::max(0, from); i < GetCharCount(); ++i)
        m_chars[static_cast<size_t>(i)].SetIndex(i);
}

// ---- formats -------------------------------------------------------------

uint16_t CRichTextPara::FormatIndexOf(const orvia::CharFormat2A& format)
{
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i] == format)
            return static_cast<uint16_t>(i);
    }
    if (m_formats.size() >= kMaxFormats)
        return 0;   // a full table keeps the first format
    m_formats.push_back(format);
    return static_cast<uint16_t>(m_formats.size() - 1);
}

const orvia::CharFormat2A& CRichTextPara::GetFormat(uint16_t index) const
{
    return index < m_formats.size() ? m_formats[index] : m_formats.front();
}

orvia::CharFormat2A CRichTextPara::GetCharFormat(int32_t index) const
{
    const CRichTextChar* c = GetChar(index);
    return c ? GetFormat(c->GetFormatIndex()) : GetDefaultCharFormat();
}

void CRichTextPara::SetCharFormat(int32_t start, int32_t end, const orvia::CharFormat2A& format)
{
    start = Clamp(start, 0, GetCharCount());
    end = Clamp(end, start, GetCharCount());
    if (start == end)
        return;
    DiscardLayout();
    const uint16_t index = FormatIndexOf(format);
    for (int32_t i = start; i < end; ++i)
        m_chars[static_cast<size_t>(i)].SetFormatIndex(index);
}

orvia::CharFormat2A CRichTextPara::GetDefaultCharFormat() const
{
    return m_defaultFormat.Get();
}

void CRichTextPara::SetDefaultCharFormat(orvia::CharFormat2A format)
{
    format.SetFaceName(format.FaceName());   // drops a leading '@'
    m_defaultFormat.Set(format);
}

orvia::CharFormat2A CRichTextPara::GetCurrentCharFormat() const
{
    return m_currentFormat.Get();
}

void CRichTextPara::SetCurrentCharFormat(orvia::CharFormat2A format)
{
    m_currentFormat.Set(format);
}

// ---- settings ------------------------------------------------------------

void CRichTextPara::SetOptions(uint32_t options)
{
    if (options != m_options)
        DiscardLayout();
    m_options = options;
}

void CRichTextPara::SetVertical(bool vertical)
{
    SetOptions(vertical ? (m_options | kOptionVertical) : (m_options & ~kOptionVertical));
}

void CRichTextPara::SetEffects(uint32_t effects)
{
    if (effects != m_effects)
        DiscardLayout();
    m_effects = effects;
}

void CRichTextPara::SetRightToLeft(bool rightToLeft)
{
    SetEffects(rightToLeft ? (m_effects | kEffectRightToLeft) : (m_effects & ~kEffectRightToLeft));
}

void CRichTextPara::SetAlignment(uint16_t alignment)
{
    if (alignment < kAlignLeft || alignment > kAlignCenter)
        alignment = kAlignLeft;
    if (alignment != m_alignment)
        DiscardLayout();
    m_alignment = alignment;
}

void CRichTextPara::GetSelection(int32_t* start, int32_t* end) const
{
    if (start)
        *start = m_selStart;
    if (end)
        *end = m_selEnd;
}

void CRichTextPara::SetSelection(int32_t start, int32_t end)
{
    m_selStart = start;
    m_selEnd = end;
}

void CRichTextPara::SetBreakGlyphs(bool on)
{
    if (on != m_breakGlyphs)
        DiscardLayout();
    m_breakGlyphs = on;
}

void CRichTextPara::SetScaleAndDigits(double fontScale, orvia::DigitSubstitution digits)
{
    if (!(fontScale > 0.0))
        fontScale = 1.0;
    if (fontScale != m_fontScale || digits != m_digits)
        DiscardLayout();
    m_fontScale = fontScale;
    m_digits = digits;
}

// ---- layout --------------------------------------------------------------

void CRichTextPara::DiscardLayout()
{
    if (!m_laidOut && m_lines.empty())
        return;
    m_laidOut = false;
    // A glyph that goes tells the node drawing it (its 3D character keeps a
    // pointer back) that it draws nothing now.
    for (CRichTextGlyph* glyph : m_glyphIndex) {
        if (glyph && glyph->GetNode())
            glyph->SetNode(nullptr);
    }
    m_glyphIndex.clear();
    m_lines.clear();
    for (CRichTextChar& c : m_chars) {
        c.SetLine(-1);
        c.SetGlyphs(-1, -1);
    }
}

bool CRichTextPara::Layout(double maxWidth, CGlyphFontCache* cache)
{
    DiscardLayout();
    CGlyphFontCache& fonts = cache ? *cache : orvia::ServiceOrDefault<CGlyphFontCache>();
    orvia::ParagraphLayout layout(*this, fonts, maxWidth);
    m_laidOut = layout.Run();
    m_layoutWidth = maxWidth;
    m_layoutCache = cache;
    return m_laidOut;
}

bool CRichTextPara::Layout(double maxWidth, double fontScale, orvia::DigitSubstitution digits, CGlyphFontCache* cache)
{
    SetScaleAndDigits(fontScale, digits);
    return Layout(maxWidth, cache);
}

double CRichTextPara::GetHeight() const
{
    double height = 0.0;
    for (const CRichTextLine& line : m_lines)
        height += line.GetHeight();
    return height;
}

CRichTextLine* CRichTextPara::GetLine(int32_t index)
{
    return (index >= 0 && index < GetLineCount()) ? &m_lines[static_cast<size_t>(index)] : nullptr;
}

const CRichTextLine* CRichTextPara::GetLine(int32_t index) const
{
    return (index >= 0 && index < GetLineCount()) ? &m_lines[static_cast<size_t>(index)] : nullptr;
}

int32_t CRichTextPara::GetLineOfChar(int32_t charIndex) const
{
    if (m_lines.empty() || charIndex < 0)
        return -1;
    auto after = std::upper_bound(m_lines.begin(), m_lines.end(), charIndex,
                                  [](int32_t index, const CRichTextLine& line) { return index < line.GetFirstCharIndex(); });
    if (after == m_lines.begin())
        return 0;
    return static_cast<int32_t>(after - m_lines.begin()) - 1;
}

CRichTextGlyph* CRichTextPara::GetGlyph(int32_t index)
{
    return (index >= 0 && index < GetGlyphCount()) ? m_glyphIndex[static_cast<size_t>(index)] : nullptr;
}

const CRichTextGlyph* CRichTextPara::GetGlyph(int32_t index) const
{
    return (index >= 0 && index < GetGlyphCount()) ? m_glyphIndex[static_cast<size_t>(index)] : nullptr;
}

int32_t CRichTextPara::GetLineOfGlyph(int32_t glyphIndex) const
{
    if (glyphIndex < 0 || glyphIndex >= GetGlyphCount())
        return -1;
    for (const CRichTextLine& line : m_lines) {
        if (glyphIndex < line.GetFirstGlyph() + line.GetGlyphCount())
            return line.GetLineIndex();
    }
    return -1;
}

int32_t CRichTextPara::GetFirstGlyphOfLine(int32_t lineIndex) const
{
    const CRichTextLine* line = GetLine(lineIndex);
    return line ? line->GetFirstGlyph() : -1;
}

int32_t CRichTextPara::BuildGlyphCharacters(orvia::IGlyphCharacterMaker& maker, int32_t firstLine, int32_t lastLine)
{
    const int32_t lines = GetLineCount();
    const int32_t from = std::max(0, firstLine);
    const int32_t to = lastLine < 0 || lastLine >= lines ? lines - 1 : lastLine;
    int32_t made = 0;
    for (int32_t l = from; l <= to; ++l) {
        const CRichTextLine& line = m_lines[static_cast<size_t>(l)];
        for (int32_t i = line.GetFirstCharIndex(); i < line.GetFirstCharIndex() + line.GetCharCount(); ++i) {
            const CRichTextChar* character = GetChar(i);
            if (!character || character->GetFirstGlyph() < 0)
                continue;
            for (int32_t g = character->GetFirstGlyph(); g <= character->GetLastGlyph(); ++g) {
                CRichTextGlyph* glyph = GetGlyph(g);
                if (glyph == nullptr || glyph->GetNode() != nullptr || glyph->GetChar() == nullptr)
                    continue;
                orvia::GlyphCharacterRequest request;
                request.code = glyph->GetChar()->GetCode();
                request.logFont = orvia::CharFormatToLogFont(GetCharFormat(glyph->GetChar()->GetFormatIndex()));
                request.glyphId = static_cast<uint16_t>(glyph->GetGlyphId());
                if (CNode* node = maker.MakeGlyphCharacter(*glyph, request)) {
                    glyph->SetNode(node);
                    ++made;
                }
            }
        }
    }
    return made;
}

// ---- storage -------------------------------------------------------------

namespace {

void StoreFormat(CArchive& ar, const orvia::CharFormat2A& format)
{
    ar.Write(&format, sizeof(format));
}

orvia::CharFormat2A LoadFormat(CArchive& ar)
{
    orvia::CharFormat2A format;
    if (ar.Read(&format, sizeof(format)) != sizeof(format))
        throw CArchiveException(CArchiveException::endOfFile);
    format.cbSize = sizeof(format);
    format.szFaceName[orvia::kFaceNameSize - 1] = 0;
    return format;
}

} // namespace

void CRichTextPara::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordMagic << kRecordVersion << m_options << m_effects << m_alignment << m_selStart << m_selEnd
           << m_keyboardLayout << m_fontScale << static_cast<uint8_t>(m_digits);
        StoreFormat(ar, GetDefaultCharFormat());
        StoreFormat(ar, GetCurrentCharFormat());
        ar.WriteCount(m_formats.size());
        for (const orvia::CharFormat2A& format : m_formats)
            StoreFormat(ar, format);
        ar.WriteCount(m_chars.size());
        for (const CRichTextChar& c : m_chars) {
            ar << static_cast<uint16_t>(c.GetCode()) << c.GetFormatIndex() << c.GetKind() << c.GetKeyboardLayout();
            for (int i = 0; i < CRichTextChar::kSpacingCount; ++i)
                ar << c.GetSpacing(i);
        }
        return;
    }

    // Everything is read and checked before the paragraph changes.
    uint32_t magic = 0;
    uint16_t version = 0;
    ar >> magic >> version;
    if (magic != kRecordMagic)
        throw CArchiveException(CArchiveException::badClass);
    if (version == 0 || version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema);
    uint32_t options = 0;
    uint32_t effects = 0;
    uint16_t alignment = 0;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    uint32_t keyboardLayout = 0;
    double fontScale = 1.0;
    uint8_t digits = 0;
    ar >> options >> effects >> alignment >> selStart >> selEnd >> keyboardLayout >> fontScale >> digits;
    const orvia::CharFormat2A defaultFormat = LoadFormat(ar);
    const orvia::CharFormat2A currentFormat = LoadFormat(ar);
    const uint64_t formatCount = ar.ReadCount(kMaxFormats);
    if (formatCount == 0)
        throw CArchiveException(CArchiveException::badIndex);
    std::vector<orvia::CharFormat2A> formats;
    for (uint64_t i = 0; i < formatCount; ++i)
        formats.push_back(LoadFormat(ar));
    const uint64_t charCount = ar.ReadCount(kMaxStoredChars);
    std::vector<CRichTextChar> chars;
    QString codes;
    for (uint64_t i = 0; i < charCount; ++i) {
        uint16_t code = 0;
        uint16_t format = 0;
        uint8_t kind = 0;
        uint32_t layout = 0;
        ar >> code >> format >> kind >> layout;
        if (format >= formats.size())
            throw CArchiveException(CArchiveException::badIndex);
        if (kind != CRichTextChar::kText && kind != CRichTextChar::kPicture && kind != CRichTextChar::kMovie)
            throw CArchiveException(CArchiveException::genericException);
        CRichTextChar c(code, static_cast<int32_t>(i), format, kind);
        c.SetKeyboardLayout(layout);
        for (int s = 0; s < CRichTextChar::kSpacingCount; ++s) {
            double value = 0.0;
            ar >> value;
            c.SetSpacing(s, value);
        }
        chars.push_back(std::move(c));
        codes.append(QChar(code));
    }
    // Stored text obeys the same rule as typed text: no lone surrogates.
    const QString clean = WithoutLoneSurrogates(codes);
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i].SetCode(clean.at(static_cast<qsizetype>(i)).unicode());

    DiscardLayout();
    m_formats = std::move(formats);
    m_chars = std::move(chars);
    SetDefaultCharFormat(defaultFormat);
    SetCurrentCharFormat(currentFormat);
    m_options = options;
    m_effects = effects;
    m_alignment = (alignment >= kAlignLeft && alignment <= kAlignCenter) ? alignment : kAlignLeft;
    m_selStart = selStart;
    m_selEnd = selEnd;
    m_keyboardLayout = keyboardLayout;
    m_fontScale = (std::isfinite(fontScale) && fontScale > 0.0) ? fontScale : 1.0;
    m_digits = digits <= static_cast<uint8_t>(orvia::DigitSubstitution::Traditional)
        ? static_cast<orvia::DigitSubstitution>(digits)
        : orvia::DigitSubstitution::None;
}
