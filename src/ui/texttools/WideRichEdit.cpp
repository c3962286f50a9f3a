// CWideRichEdit: the Unicode rich-edit field over QTextEdit.

#include "ui/texttools/WideRichEdit.h"

#include "core/strings/StringConversions.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/rtf/KeyboardLanguage.h"
#include "text/rtf/RtfTextRuns.h"
#include "ui/ports/DdeCommands.h"
#include "ui/texttools/PelmarInitRichEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The clipboard's rich text, as the desktop names it.
const char* const kWideRichEditRtfMime = "text/rtf";
const char* const kWideRichEditRtfAltMime = "application/rtf";
// Text format properties that the rich text model keeps and Qt has no room for.
constexpr int kWideRichEditLcidProperty = QTextFormat::UserProperty + 1;
constexpr int kWideRichEditCharSetProperty = QTextFormat::UserProperty + 2;
// FitFont measures this sample in this rectangle.
const char16_t* const kWideRichEditFitSample = u"ABCDEFghijKLMNOpqrstuvwxyZ";
constexpr int kWideRichEditFitWidth = 720;
constexpr int kWideRichEditFitHeight = 486;
// The keyboard layout language whose external input method turns the
// automatic fonts off.
constexpr uint16_t kWideRichEditNoAutoFontLanguage = 3;
constexpr uint32_t kWideRichEditLanguageMask = 0x3FF;
// Paragraph alignments of the rich text model.
constexpr uint16_t kWideRichEditAlignLeft = 1;
constexpr uint16_t kWideRichEditAlignRight = 2;
constexpr uint16_t kWideRichEditAlignCentre = 3;

QColor WideRichEditColour(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

uint32_t WideRichEditBgr(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8)
           | (static_cast<uint32_t>(colour.blue()) << 16);
}

// Paragraph marks as CR.
QString WideRichEditOutward(QString text)
{
    text.replace(QChar::ParagraphSeparator, QChar(u'\r'));
    text.replace(QChar::LineSeparator, QChar(u'\r'));
    return text;
}

// CR LF, CR and LF as one paragraph mark.
QString WideRichEditInward(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

bool WideRichEditNumericChar(QChar c)
{
    static const char* const kAllowed = " $+,-.";
    if (c.isDigit())
        return true;
    const char16_t u = c.unicode();
    for (const char* a = kAllowed; *a; ++a) {
        if (u == static_cast<char16_t>(*a))
            return true;
    }
    // The C locale's currency symbol is none, which counts as '$'.
    return false;
}

} // namespace

namespace orvia::ui {

CWideRichEdit::CWideRichEdit(QWidget* parent, bool multiLine) : QTextEdit(parent), m_multiLine(multiLine)
{
    setAcceptRichText(false);
    setTabChangesFocus(!multiLine);
    if (!multiLine) {
        setLineWrapMode(QTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

CWideRichEdit::~CWideRichEdit() = default;

// ---- messages ----

intptr_t CWideRichEdit::SendFieldMessage(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/)
{
    if (message == orvia::msg::UWM_RICHEDIT_INPUT_FILTER) {
        const auto flags = static_cast<uint32_t>(wParam);
        if (CPelmarInitRichEdit* shared = orvia::Service<CPelmarInitRichEdit>())
            shared->SetInputFilterFlags(flags);
        else
            m_filterFlags = flags;
    }
    return 0;
}

uint32_t CWideRichEdit::InputFilterFlags() const
{
    const CPelmarInitRichEdit* shared = orvia::Service<CPelmarInitRichEdit>();
    return shared ? shared->InputFilterFlags() : m_filterFlags;
}

bool CWideRichEdit::FilterRefuses(const QString& text) const
{
    if (!(InputFilterFlags() & kFilterNumeric))
        return false;
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.isPrint() && !WideRichEditNumericChar(c); });
}

// ---- text ----

QString CWideRichEdit::GetWindowTextW() const
{
    return GetText(0, -1);
}

void CWideRichEdit::SetWindowTextW(const QString& text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(WideRichEditInward(text));
    cursor.setPosition(0);
    setTextCursor(cursor);
}

QString CWideRichEdit::GetSelTextW() const
{
    return WideRichEditOutward(textCursor().selectedText());
}

int32_t CWideRichEdit::GetTextLengthEx(uint32_t /*flags*/, int32_t /*codePage*/) const
{
    // The field holds UTF-16: characters and code-page units are one count.
    return GetTextLength();
}

int32_t CWideRichEdit::GetTextLength() const
{
    return std::max(document()->characterCount() - 1, 0);
}

QString CWideRichEdit::GetText(int32_t start, int32_t end) const
{
    const int32_t length = GetTextLength();
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, end);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return WideRichEditOutward(cursor.selectedText());
}

void CWideRichEdit::GetSelection(int32_t* start, int32_t* end) const
{
    const QTextCursor cursor = textCursor();
    if (start)
        *start = cursor.selectionStart();
    if (end)
        *end = cursor.selectionEnd();
}

void CWideRichEdit::SetSelection(int32_t start, int32_t end)
{
    const int32_t length = GetTextLength();
    if (start < 0) {
        // (-1, any): no selection, the caret at the end.
        start = length;
        end = length;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CWideRichEdit::ReplaceSelection(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(WideRichEditInward(text));
    setTextCursor(cursor);
}

// ---- formats ----

void CWideRichEdit::ToTextFormat(const orvia::CharFormat2A& format, QTextCharFormat* out)
{
    const uint32_t mask = format.dwMask;
    if (mask & orvia::kCfmFace)
        out->setFontFamilies(QStringList{::AnsiToWide(format.FaceName())});
    if ((mask & orvia::kCfmSize) && format.yHeight > 0)
        out->setFontPointSize(format.yHeight / 20.0);
    if (mask & orvia::kCfmWeight)
        out->setFontWeight(format.wWeight != 0 ? static_cast<int>(format.wWeight) : static_cast<int>(QFont::Normal));
    if (mask & orvia::kCfmBold) {
        if (format.dwEffects & orvia::kCfeBold)
            out->setFontWeight(std::max<int>(out->fontWeight(), QFont::Bold));
        else if (!(mask & orvia::kCfmWeight))
            out->setFontWeight(QFont::Normal);
    }
    if (mask & orvia::kCfmItalic)
        out->setFontItalic((format.dwEffects & orvia::kCfeItalic) != 0);
    if (mask & orvia::kCfmUnderline)
        out->setFontUnderline((format.dwEffects & orvia::kCfeUnderline) != 0);
    if (mask & orvia::kCfmStrikeOut)
        out->setFontStrikeOut((format.dwEffects & orvia::kCfeStrikeOut) != 0);
    if (mask & orvia::kCfmColor) {
        if (format.dwEffects & orvia::kCfeAutoColor)
            out->clearForeground();
        else
            out->setForeground(WideRichEditColour(format.crTextColor));
    }
    if (mask & orvia::kCfmBackColor) {
        if (format.dwEffects & orvia::kCfeAutoBackColor)
            out->clearBackground();
        else
            out->setBackground(WideRichEditColour(format.crBackColor));
    }
    if (mask & orvia::kCfmLcid)
        out->setProperty(kWideRichEditLcidProperty, static_cast<qulonglong>(format.lcid));
    if (mask & orvia::kCfmCharSet)
        out->setProperty(kWideRichEditCharSetProperty, static_cast<int>(format.bCharSet));
}

orvia::CharFormat2A CWideRichEdit::FromTextFormat(const QTextCharFormat& q)
{
    orvia::CharFormat2A format;
    format.dwMask = orvia::kCfmBold | orvia::kCfmItalic | orvia::kCfmUnderline | orvia::kCfmStrikeOut
                    | orvia::kCfmSize | orvia::kCfmFace | orvia::kCfmWeight | orvia::kCfmColor
                    | orvia::kCfmBackColor | orvia::kCfmLcid | orvia::kCfmCharSet;
    const QStringList families = q.fontFamilies().toStringList();
    if (!families.isEmpty())
        format.SetFaceName(::WideToAnsi(families.first()));
    if (q.hasProperty(QTextFormat::FontPointSize))
        format.yHeight = static_cast<int32_t>(std::lround(q.fontPointSize() * 20.0));
    const int weight = q.hasProperty(QTextFormat::FontWeight) ? q.fontWeight() : QFont::Normal;
    format.wWeight = static_cast<uint16_t>(weight);
    if (weight >= QFont::DemiBold)
        format.dwEffects |= orvia::kCfeBold;
    if (q.fontItalic())
        format.dwEffects |= orvia::kCfeItalic;
    if (q.fontUnderline())
        format.dwEffects |= orvia::kCfeUnderline;
    if (q.fontStrikeOut())
        format.dwEffects |= orvia::kCfeStrikeOut;
    if (q.hasProperty(QTextFormat::ForegroundBrush))
        format.crTextColor = WideRichEditBgr(q.foreground().color());
    else
        format.dwEffects |= orvia::kCfeAutoColor;
    if (q.hasProperty(QTextFormat::BackgroundBrush))
        format.crBackColor = WideRichEditBgr(q.background().color());
    else
        format.dwEffects |= orvia::kCfeAutoBackColor;
    format.lcid = static_cast<uint32_t>(q.property(kWideRichEditLcidProperty).toULongLong());
    format.bCharSet = static_cast<uint8_t>(q.property(kWideRichEditCharSetProperty).toInt());
    return format;
}

orvia::CharFormat2A CWideRichEdit::GetCharFormat(int32_t index) const
{
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(index + 1, 0, GetTextLength()));
    return FromTextFormat(cursor.charFormat());
}

void CWideRichEdit::ApplySelectionFormat(const orvia::CharFormat2A& format)
{
    QTextCharFormat q;
    ToTextFormat(format, &q);
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(q);
    mergeCurrentCharFormat(q);
}

void CWideRichEdit::SetSelectionCharFormat(const orvia::CharFormat2A& format)
{
    orvia::CharFormat2A plain = format;
    plain.cbSize = sizeof(orvia::CharFormat2A);
    plain.dwMask &= ~(orvia::kCfmColor | orvia::kCfmBackColor);
    ApplySelectionFormat(plain);
}

void CWideRichEdit::SetDefaultCharFormat(const orvia::CharFormat2A& format)
{
    orvia::CharFormat2A plain = format;
    plain.cbSize = sizeof(orvia::CharFormat2A);
    plain.dwMask &= ~(orvia::kCfmColor | orvia::kCfmBackColor);
    QTextCharFormat q;
    ToTextFormat(plain, &q);
    QFont font = document()->defaultFont();
    font = q.font().resolve(font);
    document()->setDefaultFont(font);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(q);
    mergeCurrentCharFormat(q);
}

orvia::CharFormat2A CWideRichEdit::GetDefaultCharFormat() const
{
    QTextCharFormat q;
    q.setFont(document()->defaultFont());
    return FromTextFormat(q);
}

orvia::CharFormat2A CWideRichEdit::GetSelectionCharFormat() const
{
    return FromTextFormat(textCursor().charFormat());
}

void CWideRichEdit::SetWordCharFormat(const orvia::CharFormat2A& format)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    QTextCharFormat q;
    ToTextFormat(format, &q);
    cursor.mergeCharFormat(q);
}

void CWideRichEdit::GetParagraphFormat(uint16_t* alignment, bool* rightToLeft) const
{
    const QTextBlockFormat block = textCursor().blockFormat();
    if (alignment) {
        const Qt::Alignment a = block.alignment() & Qt::AlignHorizontal_Mask;
        *alignment = (a & Qt::AlignHCenter) ? kWideRichEditAlignCentre
                     : (a & Qt::AlignRight) ? kWideRichEditAlignRight
                                            : kWideRichEditAlignLeft;
    }
    if (rightToLeft)
        *rightToLeft = block.layoutDirection() == Qt::RightToLeft;
}

void CWideRichEdit::SetParagraphFormat(uint16_t alignment, bool rightToLeft)
{
    QTextBlockFormat block;
    block.setAlignment(alignment == kWideRichEditAlignCentre  ? Qt::AlignHCenter
                       : alignment == kWideRichEditAlignRight ? Qt::AlignRight
                                                              : Qt::AlignLeft);
    block.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(block);
}

// ---- language options ----

void CWideRichEdit::SetLanguageOptions(int32_t operation, uint32_t value)
{
    switch (operation) {
    case kLanguageSet:
        m_languageOptions = value;
        break;
    case kLanguageOr:
        m_languageOptions |= value;
        break;
    case kLanguageAnd:
        m_languageOptions &= value;
        break;
    case kLanguageXor:
        m_languageOptions ^= value;
        break;
    default:
        break;
    }
}

void CWideRichEdit::UpdateLanguageOptions()
{
    CPelmarInitRichEdit* shared = orvia::Service<CPelmarInitRichEdit>();
    const bool noAutoFont = CPelmar2dCGWnd::m_bUsingExternalIME.load()
                            && (orvia::CurrentKeyboardLanguage() & kWideRichEditLanguageMask)
                                   == kWideRichEditNoAutoFontLanguage;
    if (shared)
        shared->SetAutomaticFont(!noAutoFont);
    if (noAutoFont) {
        m_languageOptions &= ~(kImfAutoKeyboard | kImfAutoFont | kImfDualFont);
    } else {
        m_languageOptions &= ~(kImfAutoKeyboard | kImfDualFont);
        m_languageOptions |= kImfAutoFont;
    }
}

// ---- paste ----

bool CWideRichEdit::LastPasteWasRtf() const
{
    const CPelmarInitRichEdit* shared = orvia::Service<CPelmarInitRichEdit>();
    return shared ? shared->LastPasteWasRtf() : m_lastPasteWasRtf;
}

void CWideRichEdit::SetPasteWasRtf(bool rtf)
{
    if (CPelmarInitRichEdit* shared = orvia::Service<CPelmarInitRichEdit>())
        shared->SetLastPasteWasRtf(rtf);
    m_lastPasteWasRtf = rtf;
}

void CWideRichEdit::PasteSpecial(bool wantRtf)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const bool rtf = wantRtf && mime
                     && (mime->hasFormat(QString::fromLatin1(kWideRichEditRtfMime))
                         || mime->hasFormat(QString::fromLatin1(kWideRichEditRtfAltMime)));
    SetPasteWasRtf(rtf);
    m_pasteRtf = rtf;
    paste();
    m_pasteRtf = false;
}

bool CWideRichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void CWideRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    if (m_pasteRtf) {
        QByteArray rtf = source->data(QString::fromLatin1(kWideRichEditRtfMime));
        if (rtf.isEmpty())
            rtf = source->data(QString::fromLatin1(kWideRichEditRtfAltMime));
        if (InsertRtf(rtf))
            return;
    }
    // Pasted and dropped data arrives as plain Unicode text.
    if (source->hasText())
        ReplaceSelection(source->text());
}

bool CWideRichEdit::InsertRtf(const QByteArray& rtf)
{
    std::vector<orvia::RtfTextRun> runs;
    if (rtf.isEmpty() || !orvia::ReadRtfTextRuns(std::string_view(rtf.constData(), rtf.size()), &runs))
        return false;
    if (runs.empty())
        return false;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const orvia::RtfTextRun& run : runs) {
        QTextCharFormat q;
        ToTextFormat(run.format, &q);
        cursor.insertText(WideRichEditInward(run.text), q);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

// ---- keys ----

void CWideRichEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (ctrl && event->key() == Qt::Key_V) {
        // Ctrl+Alt+V pastes rich text, Ctrl+V always plain text.
        PasteSpecial(alt);
        event->accept();
        return;
    }
    if (!m_multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    if (!ctrl && FilterRefuses(event->text())) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CWideRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (FilterRefuses(event->commitString())) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

QSize CWideRichEdit::sizeHint() const
{
    if (m_multiLine)
        return QTextEdit::sizeHint();
    const int height = QFontMetrics(font()).lineSpacing() + 2 * frameWidth() + 4;
    return {QTextEdit::sizeHint().width(), height};
}

// ---- font fitting ----

void CWideRichEdit::FitFont(const FitRequest& request)
{
    QFont font;
    bool haveFont = false;
    if (request.font) {
        font = *request.font;
        haveFont = true;
    } else if (parentWidget()) {
        font = parentWidget()->font();
        haveFont = true;
    }
    int32_t measured = -1;
    if (haveFont) {
        int32_t height = request.startHeight;
        font.setPixelSize(std::max(height, 1));
        font.setStyleStrategy(QFont::PreferAntialias);
        const QString sample = QString::fromUtf16(kWideRichEditFitSample);
        const QRect box(0, 0, kWideRichEditFitWidth, kWideRichEditFitHeight);
        const int wanted = request.wantedHeight ? *request.wantedHeight : 0;
        for (;;) {
            measured = QFontMetrics(font).boundingRect(box, Qt::TextSingleLine | Qt::TextDontClip, sample).height();
            if (request.mode != kFitShrink || measured <= wanted)
                break;
            height -= kFitStep;
            if (height < kFitSmallestHeight)
                break;
            font.setPixelSize(height);
        }
        if (request.font)
            *request.font = font;
    }
    if (measured >= 0 && request.wantedHeight)
        *request.wantedHeight = measured + 2 * frameWidth();
    if (haveFont)
        setFont(font);
    if (request.mode == kFitSizeField && request.wantedHeight && *request.wantedHeight >= 1)
        resize(width(), *request.wantedHeight);
}

// ---- DDE ----

bool CWideRichEdit::ExecuteDde(const QString& command)
{
    if (!isEnabled())
        return false;
    IDdeCommands* commands = orvia::Service<IDdeCommands>();
    return commands && commands->OnDDECommandW(command);
}

} // namespace orvia::ui
