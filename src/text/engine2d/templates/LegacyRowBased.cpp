#include "text/engine2d/templates/LegacyRowBased.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/codepages/CodePage.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using orvia::engine2d::Point32;
using orvia::engine2d::Rect32;

std::atomic<bool> CLegacyRowBased::M_bAllCapsOverride{false};

namespace {

using orvia::archive::ReadExactly;

constexpr size_t kMaxLinkText = tagTemplate0::kLinkTextSize - 1;

void NewIdentity(uint8_t (&guid)[16])
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const uint64_t a = generator();
    const uint64_t b = generator();
    std::memcpy(guid, &a, 8);
    std::memcpy(guid + 8, &b, 8);
    guid[7] = static_cast<uint8_t>((guid[7] & 0x0F) | 0x40);
    guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);
}

std::string LinkText(const std::string& text)
{
    return text.substr(0, kMaxLinkText);
}

} // namespace

CLegacyRowBased::CLegacyRowBased(CMyDisplayData* owner)
    : m_pOwner(owner), m_font(orvia::engine2d::DefaultLogFont()), m_defaultFont(orvia::engine2d::DefaultLogFont())
{
    NewIdentity(m_guid);
    EnsureRow();
}

CLegacyRowBased::~CLegacyRowBased() = default;

std::unique_ptr<CLegacyRowBased> CLegacyRowBased::Clone(CMyDisplayData* owner) const
{
    auto copy = std::make_unique<CLegacyRowBased>(owner);
    tagTemplate0 settings;
    FillSettings(settings);
    copy->ApplySettings(settings);
    std::memcpy(copy->m_guid, m_guid, sizeof(m_guid));
    copy->m_bHasOwnFont = m_bHasOwnFont;
    copy->m_font = m_font;
    copy->m_effects = m_effects;
    copy->m_bHasDefaultFont = m_bHasDefaultFont;
    copy->m_defaultFont = m_defaultFont;
    copy->m_defaultEffects = m_defaultEffects;
    copy->m_nBkgKind = m_nBkgKind;
    copy->m_inputLanguage = m_inputLanguage;
    copy->m_pBkgObject = m_pBkgObject;
    copy->m_pBkgImage = m_pBkgImage;
    copy->m_rows.clear();
    for (const auto& row : m_rows)
        copy->m_rows.push_back(row->Clone());
    copy->m_nCaretRow = m_nCaretRow;
    copy->m_nCaretEntry = m_nCaretEntry;
    copy->m_nAnchorRow = m_nAnchorRow;
    copy->m_nAnchorEntry = m_nAnchorEntry;
    copy->m_bChanged = m_bChanged;
    copy->m_bFilling = m_bFilling;
    return copy;
}

// ---- settings ------------------------------------------------------------------

void CLegacyRowBased::ApplySettings(const tagTemplate0& s)
{
    m_font = s.font;
    m_effects = s.effects;
    m_bHasOwnFont = true;
    m_nJustification = s.justification;
    m_nNumber = s.number;
    m_nPriority = s.priority;
    m_nTextLines = std::max(0, s.textLines);
    m_nOptions = s.options;
    m_bRemoteUpdate = s.remoteUpdate != 0;
    m_bExternalUpdate = s.externalUpdate != 0;
    m_nFollowFlags = s.autoFollow;
    m_nFollowSpacing = s.autoFollowSpacing;
    m_bAllCaps = s.allCaps != 0;
    m_bSizeToFit = s.sizeToFit != 0;
    m_nLinkWord = s.linkWord;
    m_nLinkValue2 = s.linkValue2;
    m_strDataSource = LinkText(s.dataSource);
    m_strTable = LinkText(s.table);
    m_strColumn = LinkText(s.column);
    m_strName = s.name;
}

void CLegacyRowBased::FillSettings(tagTemplate0& s) const
{
    TextFont(s.font, s.effects);
    if (m_pElement)
        s.placement = {m_pElement->GetX(), m_pElement->GetY(), m_pElement->GetX() + m_pElement->Width(),
                       m_pElement->GetY() + m_pElement->Height()};
    s.justification = m_nJustification;
    s.number = m_nNumber;
    s.priority = m_nPriority;
    s.textLines = m_nTextLines;
    s.options = m_nOptions;
    s.remoteUpdate = m_bRemoteUpdate ? 1 : 0;
    s.externalUpdate = m_bExternalUpdate ? 1 : 0;
    s.autoFollow = m_nFollowFlags;
    s.autoFollowSpacing = m_nFollowSpacing;
    s.allCaps = m_bAllCaps ? 1 : 0;
    s.sizeToFit = m_bSizeToFit ? 1 : 0;
    s.linkWord = m_nLinkWord;
    s.linkValue2 = m_nLinkValue2;
    s.dataSource = m_strDataSource;
    s.table = m_strTable;
    s.column = m_strColumn;
    s.name = m_strName;
    s.text = GetUnicodeText(true, 13);
}

QString CLegacyRowBased::GetTemplateFieldIdentity() const
{
    return QString::fromStdString(PropertyGUID(true));
}

QString CLegacyRowBased::GetTemplateFieldText() const
{
    return GetUnicodeText(true, 13);
}

std::string CLegacyRowBased::PropertyGUID(bool braces) const
{
    char text[40];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  m_guid[3], m_guid[2], m_guid[1], m_guid[0], m_guid[5], m_guid[4], m_guid[7], m_guid[6], m_guid[8],
                  m_guid[9], m_guid[10], m_guid[11], m_guid[12], m_guid[13], m_guid[14], m_guid[15]);
    return braces ? "{" + std::string(text) + "}" : std::string(text);
}

void CLegacyRowBased::TextFont(LOGFONTA& font, EFFPAR& effects) const
{
    if (m_bHasOwnFont || !m_bHasDefaultFont) {
        font = m_font;
        effects = m_effects;
    } else {
        font = m_defaultFont;
        effects = m_defaultEffects;
    }
}

void CLegacyRowBased::SetColorFontProperties(const LOGFONTA& font, const EFFPAR& effects)
{
    m_font = font;
    m_effects = effects;
    m_bHasOwnFont = true;
    if (!m_pOwner)
        return;
    const uint16_t id = m_pOwner->FontIdFor(font, effects);
    for (auto& row : m_rows) {
        for (auto* entries : {&row->Entries(), &row->UnderlineEntries()}) {
            for (CLegacyRowEntry& entry : *entries) {
                if (CMyCharObj* c = entry.GetCharacter()) {
                    c->SetFontId(id);
                    m_pOwner->MeasureChar(*c);
                }
            }
        }
    }
    m_pOwner->RecountFonts();
    InsertUnderlines();
    Relayout();
}

void CLegacyRowBased::ChangeDefaultFont(const LOGFONTA& font, const EFFPAR& effects)
{
    m_defaultFont = font;
    m_defaultEffects = effects;
    m_bHasDefaultFont = true;
    if (!m_bHasOwnFont)
        Relayout();
}

uint32_t CLegacyRowBased::ColorWord(int32_t index) const
{
    LOGFONTA font;
    EFFPAR effects;
    TextFont(font, effects);
    return index == 0 ? effects.faceColor : effects.edgeColor[0];
}

void CLegacyRowBased::SetBackground(int32_t kind, CPrimitive* object, CPrimitive* image)
{
    m_nBkgKind = kind;
    m_pBkgObject = object;
    m_pBkgImage = image;
}

CPrimitive* CLegacyRowBased::GetActiveTemplateBKG() const
{
    if (m_nBkgKind == 4)
        return m_pBkgImage;
    if (m_nBkgKind == 2 || m_nBkgKind == 3)
        return m_pBkgObject;
    return nullptr;
}

// ---- text ----------------------------------------------------------------------

std::unique_ptr<CMyCharObj> CLegacyRowBased::MakeChar(char32_t code) const
{
    LOGFONTA font;
    EFFPAR effects;
    TextFont(font, effects);
    const uint16_t id = m_pOwner ? m_pOwner->FontIdFor(font, effects) : CMyCharObj::kNoFont;
    auto c = std::make_unique<CMyCharObj>(code, id);
    if (m_pOwner)
        m_pOwner->MeasureChar(*c);
    return c;
}

void CLegacyRowBased::EnsureRow()
{
    if (m_rows.empty())
        m_rows.push_back(std::make_unique<CLegacyRow>());
}

void CLegacyRowBased::ClampCaret()
{
    m_nCaretRow = std::clamp(m_nCaretRow, 0, RowCount() - 1);
    m_nCaretEntry = std::clamp(m_nCaretEntry, 0, m_rows[static_cast<size_t>(m_nCaretRow)]->EntryCount());
}

void CLegacyRowBased::ClampAnchor()
{
    if (m_nAnchorRow < 0 || m_nAnchorRow >= RowCount()) {
        m_nAnchorRow = -1;
        m_nAnchorEntry = 0;
        return;
    }
    m_nAnchorEntry = std::clamp(m_nAnchorEntry, 0, m_rows[static_cast<size_t>(m_nAnchorRow)]->EntryCount());
}

void CLegacyRowBased::ClearAll()
{
    m_rows.clear();
    EnsureRow();
    m_nCaretRow = 0;
    m_nCaretEntry = 0;
    m_nAnchorRow = -1;
    m_bChanged = true;
    if (m_pOwner)
        m_pOwner->Touch();
}

void CLegacyRowBased::SetText(const QString& text, int32_t flags)
{
    ClearAll();
    const bool caps = m_bAllCaps || M_bAllCapsOverride.load();
    const QList<uint> codes = (caps ? text.toUpper() : text).toUcs4();
    const int32_t generation = m_pOwner ? m_pOwner->EraseGeneration() : 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t code = codes[i];
        if (code == U'\r' || code == U'\n') {
            if (code == U'\r' && i + 1 < codes.size() && codes[i + 1] == U'\n')
                ++i;
            if (RowCount() >= kMaxRows)
                break;
            m_rows.push_back(std::make_unique<CLegacyRow>());
            continue;
        }
        CLegacyRow& row = *m_rows.back();
        if (row.EntryCount() < kMaxEntriesPerRow)
            row.HandleChar(MakeChar(code), row.EntryCount(), generation);
    }
    m_nCaretRow = RowCount() - 1;
    m_nCaretEntry = m_rows.back()->EntryCount();
    if (m_pOwner)
        m_pOwner->RecountFonts();
    InsertUnderlines();
    Relayout();
}

void CLegacyRowBased::SetText(const std::string& text, int32_t flags)
{
    SetText(orvia::Cp1252ToUtf16(text), flags);
}

QString CLegacyRowBased::GetUnicodeText(bool allRows, int32_t separator) const
{
    QString text;
    for (int32_t r = 0; r < RowCount(); ++r) {
        if (!allRows && r != m_nCaretRow)
            continue;
        if (!text.isEmpty() || (allRows && r > 0)) {
            if (allRows && r > 0 && separator > 0 && !m_rows[static_cast<size_t>(r)]->IsContinuation())
                text.append(QChar(static_cast<char16_t>(separator)));
        }
        for (const CLegacyRowEntry& entry : m_rows[static_cast<size_t>(r)]->Entries()) {
            if (const CMyCharObj* c = entry.GetCharacter()) {
                const char32_t code = c->Code();
                text.append(QString::fromUcs4(&code, 1));
            }
        }
    }
    return text;
}

bool CLegacyRowBased::IsAllowedCharacter(char32_t code) const
{
    if (!HasOption(tagTemplate0::kOptionNumeric))
        return true;
    if ((code >= U'0' && code <= U'9') || code == U' ' || code == U'$' || code == U'+' || code == U','
        || code == U'-' || code == U'.')
        return true;
    const QString currency = QLocale().currencySymbol();
    return !currency.isEmpty() && currency.toUcs4().value(0) == code;
}

void CLegacyRowBased::ArmAutoErase()
{
    m_bErasePending = HasOption(tagTemplate0::kOptionAutoErase) && !m_bFilling;
}

void CLegacyRowBased::HandleChar(char32_t code)
{
    const bool control = code == 8 || code == U'\r' || code == U'\n';
    if (!control && !IsAllowedCharacter(code))
        return;
    // The first key typed into a field selected with auto erase replaces
    // its whole text.
    if (m_bErasePending) {
        m_bErasePending = false;
        if (HasOption(tagTemplate0::kOptionAutoErase))
            ClearAll();
    }
    EnsureRow();
    ClampCaret();
    const bool hadSelection = DeleteSelection();
    if (code == 8) {
        if (hadSelection) {
            Relayout();
            return;
        }
        // At the start of a wrapped row the character before the caret
        // ends the row before.
        if (m_nCaretEntry == 0 && m_nCaretRow > 0 && m_rows[static_cast<size_t>(m_nCaretRow)]->IsContinuation()) {
            --m_nCaretRow;
            m_nCaretEntry = m_rows[static_cast<size_t>(m_nCaretRow)]->EntryCount();
        }
        CLegacyRow& row = *m_rows[static_cast<size_t>(m_nCaretRow)];
        if (m_nCaretEntry > 0) {
            row.BackSpaceRowEntry(1, m_nCaretEntry);
            --m_nCaretEntry;
        } else if (m_nCaretRow > 0) {
            CLegacyRow& previous = *m_rows[static_cast<size_t>(m_nCaretRow - 1)];
            const int32_t join = previous.EntryCount();
            for (CLegacyRowEntry& entry : row.Entries())
                previous.InsertEntry(previous.EntryCount(), std::move(entry));
            m_rows.erase(m_rows.begin() + m_nCaretRow);
            --m_nCaretRow;
            m_nCaretEntry = join;
        }
    } else if (code == U'\r' || code == U'\n') {
        if (RowCount() < kMaxRows) {
            auto next = m_rows[static_cast<size_t>(m_nCaretRow)]->SplitAt(m_nCaretEntry);
            m_rows.insert(m_rows.begin() + m_nCaretRow + 1, std::move(next));
            ++m_nCaretRow;
            m_nCaretEntry = 0;
        }
    } else {
        const bool caps = m_bAllCaps || M_bAllCapsOverride.load();
        const char32_t typed = caps ? QString::fromUcs4(&code, 1).toUpper().toUcs4().value(0, code) : code;
        CLegacyRow& row = *m_rows[static_cast<size_t>(m_nCaretRow)];
        if (row.EntryCount() < kMaxEntriesPerRow) {
            row.HandleChar(MakeChar(typed), m_nCaretEntry, m_pOwner ? m_pOwner->EraseGeneration() : 0);
            ++m_nCaretEntry;
        }
    }
    m_bChanged = true;
    if (m_pOwner)
        m_pOwner->RecountFonts();
    InsertUnderlines();
    Relayout();
}

// ---- rows and characters -----------------------------------------------------------

CLegacyRow* CLegacyRowBased::GetRow(int32_t index, bool forDisplay) const
{
    return index >= 0 && index < RowCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

int32_t CLegacyRowBased::CharacterCount() const
{
    int32_t count = 0;
    for (const auto& row : m_rows)
        count += row->EntryCount();
    return count;
}

bool CLegacyRowBased::GetCharacter(int32_t index, CMyCharObj** character, LOGFONTA* font, EFFPAR* effects,
                                   Point32* position) const
{
    if (index < 0)
        return false;
    for (const auto& row : m_rows) {
        if (index >= row->EntryCount()) {
            index -= row->EntryCount();
            continue;
        }
        CMyCharObj* c = row->GetEntry(index).GetCharacter();
        if (!c)
            return false;
        if (character)
            *character = c;
        if (position)
            *position = {c->GetX(), c->GetY()};
        if ((font || effects) && m_pOwner) {
            LOGFONTA f;
            EFFPAR e;
            if (!m_pOwner->GetFontEffect(c, &f, &e))
                TextFont(f, e);
            if (font)
                *font = f;
            if (effects)
                *effects = e;
        } else if (font || effects) {
            LOGFONTA f;
            EFFPAR e;
            TextFont(f, e);
            if (font)
                *font = f;
            if (effects)
                *effects = e;
        }
        return true;
    }
    return false;
}

// ---- caret and selection ------------------------------------------------------------

void CLegacyRowBased::HomeCursor(int32_t row, int32_t entry)
{
    EnsureRow();
    m_nCaretRow = row;
    m_nCaretEntry = entry;
    m_nAnchorRow = -1;
    ClampCaret();
}

void CLegacyRowBased::SetCaret(int32_t row, int32_t entry)
{
    EnsureRow();
    m_nCaretRow = row;
    m_nCaretEntry = entry;
    ClampCaret();
}

CMyCharObj* CLegacyRowBased::CurrentElement() const
{
    const CLegacyRow* row = GetRow(m_nCaretRow);
    if (!row || m_nCaretEntry <= 0 || m_nCaretEntry > row->EntryCount())
        return nullptr;
    return row->GetEntry(m_nCaretEntry - 1).GetCharacter();
}

CMyCharObj* CLegacyRowBased::PreviousElement() const
{
    const CLegacyRow* row = GetRow(m_nCaretRow);
    if (!row)
        return nullptr;
    if (m_nCaretEntry >= 2 && m_nCaretEntry <= row->EntryCount())
        return row->GetEntry(m_nCaretEntry - 2).GetCharacter();
    if (m_nCaretEntry == 1 && m_nCaretRow > 0) {
        const CLegacyRow* previous = GetRow(m_nCaretRow - 1);
        if (previous->EntryCount() > 0)
            return previous->GetEntry(previous->EntryCount() - 1).GetCharacter();
    }
    return nullptr;
}

void CLegacyRowBased::SelectAllChar()
{
    EnsureRow();
    m_nAnchorRow = 0;
    m_nAnchorEntry = 0;
    m_nCaretRow = RowCount() - 1;
    m_nCaretEntry = m_rows.back()->EntryCount();
}

void CLegacyRowBased::ClearSelection(bool redraw)
{
    m_nAnchorRow = -1;
    m_nAnchorEntry = 0;
}

bool CLegacyRowBased::SelectionBounds(int32_t& r0, int32_t& e0, int32_t& r1, int32_t& e1) const
{
    if (m_nAnchorRow < 0)
        return false;
    r0 = m_nAnchorRow;
    e0 = m_nAnchorEntry;
    r1 = m_nCaretRow;
    e1 = m_nCaretEntry;
    if (std::make_pair(r1, e1) < std::make_pair(r0, e0)) {
        std::swap(r0, r1);
        std::swap(e0, e1);
    }
    return std::make_pair(r0, e0) != std::make_pair(r1, e1);
}

bool CLegacyRowBased::HasSelection() const
{
    int32_t r0, e0, r1, e1;
    return SelectionBounds(r0, e0, r1, e1);
}

bool CLegacyRowBased::DeleteSelection()
{
    int32_t r0, e0, r1, e1;
    if (!SelectionBounds(r0, e0, r1, e1)) {
        m_nAnchorRow = -1;
        return false;
    }
    r0 = std::clamp(r0, 0, RowCount() - 1);
    r1 = std::clamp(r1, 0, RowCount() - 1);
    CLegacyRow& first = *m_rows[static_cast<size_t>(r0)];
    e0 = std::clamp(e0, 0, first.EntryCount());
    if (r0 == r1) {
        e1 = std::clamp(e1, e0, first.EntryCount());
        first.BackSpaceRowEntry(e1 - e0, e1);
    } else {
        CLegacyRow& last = *m_rows[static_cast<size_t>(r1)];
        e1 = std::clamp(e1, 0, last.EntryCount());
        while (first.EntryCount() > e0)
            first.DeleteRowEntry(first.EntryCount() - 1);
        for (int32_t i = e1; i < last.EntryCount(); ++i)
            first.InsertEntry(first.EntryCount(), std::move(last.GetEntry(i)));
        m_rows.erase(m_rows.begin() + r0 + 1, m_rows.begin() + r1 + 1);
    }
    m_nCaretRow = r0;
    m_nCaretEntry = e0;
    m_nAnchorRow = -1;
    m_bChanged = true;
    return true;
}

bool CLegacyRowBased::HitElement(Point32 point)
{
    if (!m_pElement)
        return false;
    const Rect32 placement = m_pElement->GetRect();
    const bool inside = placement.Contains(point.x, point.y);
    int32_t rowIndex = RowCount() - 1;
    for (int32_t r = 0; r < RowCount(); ++r) {
        const CLegacyRow& row = *m_rows[static_cast<size_t>(r)];
        if (point.y < row.GetLegacyRowStartPnt().y + row.Height()) {
            rowIndex = r;
            break;
        }
    }
    const CLegacyRow& row = *m_rows[static_cast<size_t>(rowIndex)];
    const double scale = row.GetScalingValue();
    int32_t entry = row.EntryCount();
    for (int32_t i = 0; i < row.EntryCount(); ++i) {
        const CMyCharObj* c = row.GetEntry(i).GetCharacter();
        if (c && point.x < (c->GetX() + c->Advance() / 2.0) * scale) {
            entry = i;
            break;
        }
    }
    m_nCaretRow = rowIndex;
    m_nCaretEntry = entry;
    m_nAnchorRow = -1;
    return inside;
}

bool CLegacyRowBased::OnLButtonDblClk(Point32 point)
{
    if (!HitElement(point))
        return false;
    const CLegacyRow& row = *m_rows[static_cast<size_t>(m_nCaretRow)];
    auto isWord = [&](int32_t i) {
        const CMyCharObj* c = row.GetEntry(i).GetCharacter();
        return c && !c->IsSpace();
    };
    int32_t start = std::min(m_nCaretEntry, row.EntryCount() - 1);
    if (start < 0 || !isWord(start))
        return false;
    int32_t end = start;
    while (start > 0 && isWord(start - 1))
        --start;
    while (end + 1 < row.EntryCount() && isWord(end + 1))
        ++end;
    m_nAnchorRow = m_nCaretRow;
    m_nAnchorEntry = start;
    m_nCaretEntry = end + 1;
    return true;
}

bool CLegacyRowBased::SelectEntries(int32_t row, int32_t first, int32_t end)
{
    if (row < 0 || row >= RowCount() || first < 0 || end <= first || end > m_rows[static_cast<size_t>(row)]->EntryCount())
        return false;
    m_nCaretRow = row;
    m_nAnchorRow = row;
    m_nAnchorEntry = first;
    m_nCaretEntry = end;
    return true;
}

// ---- updates ------------------------------------------------------------------------

void CLegacyRowBased::PreProcess(EFFPAR& scratch, int32_t& saved)
{
    LOGFONTA font;
    TextFont(font, scratch);
    saved = m_bSizeToFit ? 1 : 0;
    m_bFilling = true;
}

void CLegacyRowBased::PostProcess(const EFFPAR& scratch, int32_t saved, void* reserved)
{
    m_bSizeToFit = saved != 0;
    m_bFilling = false;
    m_bChanged = true;
    Relayout();
}

void CLegacyRowBased::InsertUnderlines()
{
    LOGFONTA font;
    EFFPAR effects;
    TextFont(font, effects);
    for (auto& row : m_rows) {
        row->UnderlineEntries().clear();
        if (!font.lfUnderline)
            continue;
        for (const CLegacyRowEntry& entry : row->Entries()) {
            auto underline = MakeChar(U'_');
            underline->SetUnderline(true);
            if (const CMyCharObj* c = entry.GetCharacter())
                underline->SetFontId(c->CALFontID());
            row->UnderlineEntries().emplace_back(std::move(underline), 0, entry.Generation());
        }
    }
}

int32_t CLegacyRowBased::CreateBlur(int32_t horizontal, int32_t vertical)
{
    int32_t made = 0;
    for (auto& row : m_rows) {
        for (CLegacyRowEntry& entry : row->Entries()) {
            CMyCharObj* c = entry.GetCharacter();
            if (!c || c->IsSpace())
                continue;
            auto blur = c->Clone();
            static_cast<CMyCharObj*>(blur.get())->SetBlurSize(std::max(horizontal, vertical));
            c->SetBlurElement(std::move(blur));
            ++made;
        }
    }
    return made;
}

// ---- geometry -------------------------------------------------------------------------

Rect32 CLegacyRowBased::BoundingBox() const
{
    Rect32 box;
    for (const auto& row : m_rows) {
        const double scale = row->GetScalingValue();
        for (const CLegacyRowEntry& entry : row->Entries()) {
            const CMyCharObj* c = entry.GetCharacter();
            if (!c || c->IsSpace() || entry.IsHidden())
                continue;
            const CMyCharObj::Metrics& m = c->GetMetrics();
            const double x = c->GetX() * scale;
            const int32_t baseline = c->GetY() + m.ascent;
            const Rect32 glyph{static_cast<int32_t>(std::floor(x + m.glyphLeft * scale)), baseline - m.glyphTop,
                               static_cast<int32_t>(std::ceil(x + (m.glyphLeft + m.glyphWidth) * scale)),
                               baseline - m.glyphTop + m.glyphHeight};
            box = box.United(glyph);
        }
    }
    return box;
}

int32_t CLegacyRowBased::GetBaselineY(int32_t row, int32_t originY) const
{
    const CLegacyRow* r = GetRow(row);
    return r ? r->BaselineY() + originY : 0;
}

void CLegacyRowBased::ResizeWindow(int32_t width, int32_t height)
{
    if (!m_pElement)
        return;
    m_pElement->SetSize(std::max(width, 0), std::max(height, 0));
    Relayout();
}

bool CLegacyRowBased::WrapRows(float width)
{
    bool broke = false;
    for (int32_t r = 0; r < RowCount() && RowCount() < kMaxRows; ++r) {
        CLegacyRow& row = *m_rows[static_cast<size_t>(r)];
        const int32_t at = row.WrapIndex(width);
        if (at <= 0)
            continue;
        auto next = row.SplitAt(at);
        next->SetContinuation(true);
        m_rows.insert(m_rows.begin() + r + 1, std::move(next));
        // The caret and the selection anchor keep their characters.
        auto follow = [&](int32_t& markRow, int32_t& markEntry) {
            if (markRow > r)
                ++markRow;
            else if (markRow == r && markEntry > at) {
                ++markRow;
                markEntry -= at;
            }
        };
        follow(m_nCaretRow, m_nCaretEntry);
        if (m_nAnchorRow >= 0)
            follow(m_nAnchorRow, m_nAnchorEntry);
        broke = true;
    }
    return broke;
}

bool CLegacyRowBased::JoinContinuations()
{
    bool joined = false;
    for (int32_t r = RowCount() - 1; r > 0; --r) {
        CLegacyRow& row = *m_rows[static_cast<size_t>(r)];
        if (!row.IsContinuation())
            continue;
        CLegacyRow& previous = *m_rows[static_cast<size_t>(r - 1)];
        const int32_t offset = previous.EntryCount();
        previous.Append(row);
        m_rows.erase(m_rows.begin() + r);
        auto follow = [&](int32_t& markRow, int32_t& markEntry) {
            if (markRow == r) {
                markRow = r - 1;
                markEntry += offset;
            } else if (markRow > r) {
                --markRow;
            }
        };
        follow(m_nCaretRow, m_nCaretEntry);
        if (m_nAnchorRow >= 0)
            follow(m_nAnchorRow, m_nAnchorEntry);
        joined = true;
    }
    return joined;
}

void CLegacyRowBased::Relayout()
{
    if (m_pElement)
        Layout(m_pElement->GetRect());
    if (m_pOwner)
        m_pOwner->Touch();
}

void CLegacyRowBased::Layout(const Rect32& placement)
{
    if (!m_pOwner)
        return;
    LOGFONTA font;
    EFFPAR effects;
    TextFont(font, effects);
    const auto& fm = m_pOwner->Measurer().Metrics(font, effects);
    // Word wrap breaks the text afresh at every layout (a wider field or
    // shorter text takes words back); without it the text keeps only its
    // own breaks.
    const bool wrap = HasOption(tagTemplate0::kOptionWordWrap) && !m_bSizeToFit && placement.Width() > 0;
    bool rebroken = JoinContinuations();
    if (wrap)
        rebroken = WrapRows(static_cast<float>(placement.Width())) || rebroken;
    if (rebroken)
        InsertUnderlines();
    int32_t top = placement.top;
    for (int32_t r = 0; r < RowCount(); ++r) {
        CLegacyRow& row = *m_rows[static_cast<size_t>(r)];
        CLegacyRow::Frame frame;
        frame.start = {placement.left, top};
        frame.width = placement.Width();
        frame.justification = m_nJustification;
        frame.sizeToFit = m_bSizeToFit;
        frame.lastRow = r == RowCount() - 1;
        frame.emptyHeight = fm.ascent + fm.descent;
        frame.emptyAscent = fm.ascent;
        row.SetFrame(frame, m_pOwner);
        row.RowAdjust(m_pOwner);
        row.CaretJustify(0, 0, 0);
        top += row.Height() + effects.leading;
    }
}

// ---- display data ------------------------------------------------------------------------

int32_t CLegacyRowBased::RegionIndex() const
{
    return m_pOwner ? m_pOwner->ElementList().RegionOf(this) : -1;
}

void CLegacyRowBased::AppendDisplay(CDioTlsData& data, int32_t region) const
{
    for (int32_t r = 0; r < RowCount(); ++r) {
        const CLegacyRow& row = *m_rows[static_cast<size_t>(r)];
        CDioTlsData::Row info;
        info.region = region;
        info.index = r;
        info.top = row.GetLegacyRowStartPnt().y;
        info.height = row.Height();
        info.ascent = row.Ascent();
        info.scale = static_cast<float>(row.GetScalingValue());
        data.m_rows.push_back(info);
        auto add = [&](const CLegacyRowEntry& entry, bool underline) {
            const CMyCharObj* c = entry.GetCharacter();
            if (!c || entry.IsHidden() || c->IsDeleted())
                return;
            const CMyCharObj::Metrics& m = c->GetMetrics();
            CDioTlsData::Glyph g;
            g.kind = orvia::engine2d::kElementCharacter;
            g.flags = static_cast<uint8_t>((underline ? CDioTlsData::kGlyphUnderline : 0)
                                           | (c->IsMask() ? CDioTlsData::kGlyphMask : 0)
                                           | (c->AnimationMode() ? CDioTlsData::kGlyphOwnNode : 0));
            g.fontId = c->CALFontID();
            g.key = c->Key();
            g.region = region;
            g.row = r;
            g.code = c->Code();
            const Rect32 rc = c->GetRect();
            g.x = rc.left;
            g.y = rc.top;
            g.width = rc.Width();
            g.height = rc.Height();
            g.ascent = m.ascent;
            g.scale = info.scale;
            g.advance = m.advance;
            g.glyphLeft = m.glyphLeft;
            g.glyphTop = m.glyphTop;
            g.glyphWidth = m.glyphWidth;
            g.glyphHeight = m.glyphHeight;
            g.faceId = m.faceId;
            g.glyphIndex = m.glyph;
            g.emPixels = m.emPixels;
            g.xScale = m.xScale;
            g.rowBox = c->RowBox();
            const CMyFontEffect* entryFont = m_pOwner ? m_pOwner->FontEntry(c->CALFontID()) : nullptr;
            g.color = entryFont ? entryFont->m_effects.FaceColorWithAlpha() : m_effects.FaceColorWithAlpha();
            data.m_glyphs.push_back(g);
        };
        for (const CLegacyRowEntry& entry : row.UnderlineEntries())
            add(entry, true);
        for (const CLegacyRowEntry& entry : row.Entries())
            add(entry, false);
    }
}

std::shared_ptr<CDioTlsData> CLegacyRowBased::NewTlsData(const std::shared_ptr<const CDioTlsData>& current) const
{
    const int32_t region = RegionIndex();
    if (region < 1)
        return nullptr;
    auto data = std::make_shared<CDioTlsData>();
    data->m_nRegion = region;
    if (current)
        data->m_fonts = current->m_fonts;
    AppendDisplay(*data, data->m_nRegion);
    return data;
}

bool CLegacyRowBased::SetTlsData(std::shared_ptr<CDioTlsData> data)
{
    if (!data)
        return false;
    m_pStaging = std::move(data);
    return true;
}

void CLegacyRowBased::SetTLSUpdate(std::shared_ptr<CDioTlsData> data, int32_t flags)
{
    if (!data)
        data = m_pStaging ? m_pStaging : std::make_shared<CDioTlsData>();
    data->m_nRegion = RegionIndex();
    data->m_glyphs.clear();
    data->m_rows.clear();
    AppendDisplay(*data, data->m_nRegion);
    if (m_pOwner)
        data->m_fonts = m_pOwner->NewTlsData(CMyDisplayData::kTlsFonts)->m_fonts;
    m_pStaging.reset();
    m_pPending.store(std::move(data));
}

bool CLegacyRowBased::UpdateIfNeeded()
{
    std::shared_ptr<const CDioTlsData> pending = m_pPending.exchange(nullptr);
    if (!pending)
        return false;
    if (m_pOwner && pending->m_nRegion > 0)
        m_pOwner->MergeRegion(*pending);
    return true;
}

void CLegacyRowBased::DeleteTLSData(CLegacyRowBased* row, std::shared_ptr<CDioTlsData>& data)
{
    data.reset();
    if (row) {
        row->m_pPending.store(nullptr);
        row->m_pStaging.reset();
    }
}

// ---- record -----------------------------------------------------------------------------

void CLegacyRowBased::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nNumber << m_strName;
        ar.Write(m_guid, sizeof(m_guid));
        ar << m_nJustification << m_nPriority << m_nTextLines << m_nOptions << static_cast<int32_t>(m_bRemoteUpdate)
           << static_cast<int32_t>(m_bExternalUpdate) << m_nFollowFlags << m_nFollowSpacing
           << static_cast<int32_t>(m_bAllCaps) << static_cast<int32_t>(m_bSizeToFit) << m_nLinkWord << m_nLinkValue2
           << m_nBkgKind;
        ar << m_strDataSource << m_strTable << m_strColumn;
        CMyFontEffect own(m_font, m_effects);
        CMyFontEffect fallback(m_defaultFont, m_defaultEffects);
        ar << static_cast<uint8_t>(m_bHasOwnFont);
        own.Serialize(ar);
        ar << static_cast<uint8_t>(m_bHasDefaultFont);
        fallback.Serialize(ar);
        // The caret and anchor as they stand in the stored rows.
        const std::vector<StoredPlace> places = StoredPlaces();
        auto storedMark = [&](int32_t row, int32_t entry) {
            if (row < 0 || row >= static_cast<int32_t>(places.size()))
                return std::pair<int32_t, int32_t>{row, entry};
            const StoredPlace& place = places[static_cast<size_t>(row)];
            return std::pair<int32_t, int32_t>{place.row, place.offset + entry};
        };
        const auto [caretRow, caretEntry] = storedMark(m_nCaretRow, m_nCaretEntry);
        const auto [anchorRow, anchorEntry] = storedMark(m_nAnchorRow, m_nAnchorEntry);
        ar << caretRow << caretEntry << anchorRow << anchorEntry;
        StoreRows(ar);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // Settings go into a scratch template first, so that a damaged record
    // leaves this one as it was.
    CLegacyRowBased read(m_pOwner);
    int32_t remote = 0, external = 0, caps = 0, fit = 0;
    ar >> read.m_nNumber >> read.m_strName;
    ReadExactly(ar, read.m_guid, sizeof(read.m_guid));
    ar >> read.m_nJustification >> read.m_nPriority >> read.m_nTextLines >> read.m_nOptions >> remote >> external
       >> read.m_nFollowFlags >> read.m_nFollowSpacing >> caps >> fit >> read.m_nLinkWord >> read.m_nLinkValue2
       >> read.m_nBkgKind;
    ar >> read.m_strDataSource >> read.m_strTable >> read.m_strColumn;
    if (read.m_strDataSource.size() > kMaxLinkText || read.m_strTable.size() > kMaxLinkText
        || read.m_strColumn.size() > kMaxLinkText || read.m_nTextLines < 0 || read.m_nBkgKind < 0 || read.m_nBkgKind > 4
        || ((remote | external | caps | fit) & ~1) != 0)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    uint8_t hasOwn = 0, hasDefault = 0;
    CMyFontEffect own, fallback;
    ar >> hasOwn;
    own.Serialize(ar);
    ar >> hasDefault;
    fallback.Serialize(ar);
    ar >> read.m_nCaretRow >> read.m_nCaretEntry >> read.m_nAnchorRow >> read.m_nAnchorEntry;
    read.LoadRows(ar);

    m_nNumber = read.m_nNumber;
    m_strName = read.m_strName;
    std::memcpy(m_guid, read.m_guid, sizeof(m_guid));
    m_nJustification = read.m_nJustification;
    m_nPriority = read.m_nPriority;
    m_nTextLines = read.m_nTextLines;
    m_nOptions = read.m_nOptions;
    m_bRemoteUpdate = remote != 0;
    m_bExternalUpdate = external != 0;
    m_nFollowFlags = read.m_nFollowFlags;
    m_nFollowSpacing = read.m_nFollowSpacing;
    m_bAllCaps = caps != 0;
    m_bSizeToFit = fit != 0;
    m_nLinkWord = read.m_nLinkWord;
    m_nLinkValue2 = read.m_nLinkValue2;
    m_nBkgKind = read.m_nBkgKind;
    m_strDataSource = read.m_strDataSource;
    m_strTable = read.m_strTable;
    m_strColumn = read.m_strColumn;
    m_bHasOwnFont = hasOwn != 0;
    m_font = own.m_font;
    m_effects = own.m_effects;
    m_bHasDefaultFont = hasDefault != 0;
    m_defaultFont = fallback.m_font;
    m_defaultEffects = fallback.m_effects;
    m_rows = std::move(read.m_rows);
    m_nCaretRow = read.m_nCaretRow;
    m_nCaretEntry = read.m_nCaretEntry;
    m_nAnchorRow = read.m_nAnchorRow;
    m_nAnchorEntry = read.m_nAnchorEntry;
    ClampCaret();
    ClampAnchor();
}

std::vector<CLegacyRowBased::StoredPlace> CLegacyRowBased::StoredPlaces() const
{
    // A row is stored with the rows word wrap broke from it, as the one
    // row of text they are (the layout breaks it again), while the count
    // of a stored row allows.
    std::vector<StoredPlace> places;
    places.reserve(m_rows.size());
    int32_t stored = -1;
    int32_t length = 0;
    for (const auto& row : m_rows) {
        if (stored < 0 || !row->IsContinuation() || length + row->EntryCount() > kMaxEntriesPerRow) {
            ++stored;
            length = 0;
        }
        places.push_back({stored, length});
        length += row->EntryCount();
    }
    return places;
}

void CLegacyRowBased::StoreRows(CArchive& ar) const
{
    const std::vector<StoredPlace> places = StoredPlaces();
    std::vector<std::vector<const CLegacyRowEntry*>> stored(places.empty() ? 0 : places.back().row + 1);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (const CLegacyRowEntry& entry : m_rows[r]->Entries())
            stored[static_cast<size_t>(places[r].row)].push_back(&entry);
    }
    ar << static_cast<uint16_t>(stored.size());
    for (const auto& row : stored) {
        ar << static_cast<uint16_t>(row.size());
        for (const CLegacyRowEntry* entry : row) {
            ar << entry->Flags() << entry->Generation();
            entry->GetCharacter()->StoreContent(ar);
        }
    }
}

void CLegacyRowBased::LoadRows(CArchive& ar)
{
    uint16_t rows = 0;
    ar >> rows;
    if (rows < 1 || rows > kMaxRows)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    m_rows.clear();
    for (uint16_t r = 0; r < rows; ++r) {
        auto row = std::make_unique<CLegacyRow>();
        uint16_t entries = 0;
        ar >> entries;
        for (uint16_t i = 0; i < entries; ++i) {
            uint16_t flags = 0;
            int32_t generation = 0;
            ar >> flags >> generation;
            auto c = std::make_unique<CMyCharObj>();
            c->LoadContent(ar);
            row->Entries().emplace_back(std::move(c), flags, generation);
            row->Entries().back().SetPosition(i);
        }
        m_rows.push_back(std::move(row));
    }
}
