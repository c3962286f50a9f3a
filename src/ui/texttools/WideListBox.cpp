// CWideListBox: a list box on a read-only wide rich-edit field.

#include "ui/texttools/WideListBox.h"

#include <QPalette>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const char* const kWideListBoxFace = "Arial";

uint32_t WideListBoxBgr(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8)
           | (static_cast<uint32_t>(colour.blue()) << 16);
}

orvia::CharFormat2A WideListBoxColours(const QColor& text, const QColor& back)
{
    orvia::CharFormat2A format;
    format.dwMask = orvia::kCfmColor | orvia::kCfmBackColor;
    format.dwEffects = 0; // neither automatic colour: the colours take effect
    format.crTextColor = WideListBoxBgr(text);
    format.crBackColor = WideListBoxBgr(back);
    return format;
}

} // namespace

namespace orvia::ui {

CWideListBox::CWideListBox(QWidget* parent) : CWideRichEdit(parent, true)
{
    m_listFormat.SetFaceName(kWideListBoxFace);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_following)
            OnSelChange();
    });
}

CWideListBox::~CWideListBox() = default;

void CWideListBox::Initialize()
{
    m_following = false;
    SetListCharFormat(m_listFormat);
    setLineWrapMode(QTextEdit::NoWrap);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_following = true;
}

void CWideListBox::ApplyListFormat()
{
    const bool following = m_following;
    m_following = false;
    int32_t start = 0;
    int32_t end = 0;
    GetSelection(&start, &end);
    SetDefaultCharFormat(m_listFormat);
    SetSelection(start, end);
    m_following = following;
}

void CWideListBox::SetListCharFormat(const orvia::CharFormat2A& format)
{
    m_listFormat = format;
    m_listFormat.yHeight = kListTextHeight;
    m_listFormat.wWeight = kListTextWeight;
    m_listFormat.dwMask = orvia::kCfmSize | orvia::kCfmFace | orvia::kCfmWeight;
    ApplyListFormat();
}

void CWideListBox::ResetContent()
{
    m_itemData.clear();
    m_current = -1;
    m_count = 0;
    const bool following = m_following;
    m_following = false;
    clear();
    m_following = following;
    ApplyListFormat();
}

int32_t CWideListBox::AddString(const QString& text)
{
    const bool following = m_following;
    m_following = false;
    SetSelection(GetTextLength(), GetTextLength());
    ReplaceSelection(m_count > 0 ? QStringLiteral("\n") + text : text);
    m_following = following;
    m_itemData.push_back(0);
    return m_count++;
}

int32_t CWideListBox::GetCurSel() const
{
    return m_count == 0 ? -1 : m_current;
}

int32_t CWideListBox::SetCurSel(int32_t line)
{
    if (m_count == 0 || line < -1)
        return -1;
    const bool following = m_following;
    m_following = false;
    m_current = line;
    int32_t start = 0;
    int32_t end = 0;
    if (LineRange(line, &start, &end))
        SetSelection(start, start);
    HighlightCurSel();
    m_following = following;
    return 0;
}

int32_t CWideListBox::GetItemData(int32_t line) const
{
    if (line < 0 || line >= m_count || m_itemData.empty())
        return -1;
    return static_cast<int32_t>(m_itemData[static_cast<size_t>(line)]);
}

int32_t CWideListBox::SetItemData(int32_t line, uint32_t value)
{
    if (line < 0 || line >= m_count)
        return -1;
    m_itemData[static_cast<size_t>(line)] = value;
    return 0;
}

bool CWideListBox::LineRange(int32_t line, int32_t* start, int32_t* end) const
{
    if (line < 0 || line >= m_count)
        return false;
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return false;
    *start = block.position();
    *end = block.position() + block.length() - 1;
    return true;
}

void CWideListBox::HighlightCurSel()
{
    int32_t start = 0;
    int32_t end = 0;
    if (!LineRange(m_current, &start, &end))
        return;
    const bool following = m_following;
    m_following = false;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    GetSelection(&selStart, &selEnd);
    const QPalette colours = palette();
    SetSelection(0, -1);
    ApplySelectionFormat(WideListBoxColours(colours.color(QPalette::WindowText), colours.color(QPalette::Base)));
    SetSelection(start, end);
    ApplySelectionFormat(
        WideListBoxColours(colours.color(QPalette::HighlightedText), colours.color(QPalette::Highlight)));
    SetSelection(selStart, selEnd);
    m_following = following;
}

void CWideListBox::OnSelChange()
{
    int32_t start = 0;
    GetSelection(&start, nullptr);
    const int32_t line = document()->findBlock(start).blockNumber();
    SetCurSel(line);
    setCursorWidth(0);
}

} // namespace orvia::ui
