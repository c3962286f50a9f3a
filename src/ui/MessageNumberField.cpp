#include "ui/MessageNumberField.h"

#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/InputState.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace orvia {

namespace {

// The lettering's raise over the status-bar font, in pixels.
constexpr int kMessageNumberNameRaise = 27;
constexpr int kMessageNumberNumberRaise = 30;
constexpr int kMessageNumberSmallestPixels = 6;
// The text's inset from each side of the field.
constexpr int kMessageNumberInset = 3;

} // namespace

QFont CMessageNumberField::FittedFont(const QFont& statusFont, const QString& text, int width, bool namedMode)
{
    QFont font(statusFont);
    font.setBold(true);
    const int raise = namedMode ? kMessageNumberNameRaise : kMessageNumberNumberRaise;
    int pixels = std::max(raise - QFontInfo(statusFont).pixelSize(), kMessageNumberSmallestPixels);
    font.setPixelSize(pixels);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (width > 0 && textWidth >= width) {
        pixels = std::max(static_cast<int>(static_cast<long long>(pixels) * width / textWidth),
                          kMessageNumberSmallestPixels);
        font.setPixelSize(pixels);
    }
    return font;
}

CMessageNumberField::CMessageNumberField(QLineEdit* field, CTimelineDoc& document)
    : CMessageNumberModel(QString(), false, 10,
                          [&document](const QString& text) { document.Frame().ShowStatusText(text); }),
      m_field(field), m_document(document)
{
    ReadSettings();
    if (m_field) {
        m_field->setAlignment(Qt::AlignCenter);
        m_field->installEventFilter(this);
        connect(m_field, &QLineEdit::textChanged, this, [this] { FitText(); });
        connect(m_field, &QLineEdit::textEdited, this, [this] { m_edited = true; });
        connect(m_field, &QLineEdit::returnPressed, this, [this] { OnTyped(); });
    }
    SetText(m_document.Frame().IsNamedMessageMode() ? m_document.GetMessageDescription()
                                                    : QString::number(m_document.GetMessageNumber()));
}

void CMessageNumberField::SetText(const QString& text)
{
    CMessageNumberModel::SetText(text);
    ShowText();
}

bool CMessageNumberField::NextFile(int32_t step)
{
    ReadSettings();
    const bool found = CMessageNumberModel::NextFile(step);
    // The step moves the bar's text: the field shows where it went.
    ShowText();
    return found;
}

bool CMessageNumberField::PreviousFile(int32_t count)
{
    ReadSettings();
    IInputState* input = Service<IInputState>();
    if (input)
        input->ResetEscape();
    SetEscapeQuery([input] { return input && input->EscapePressed(); });
    const bool found = CMessageNumberModel::PreviousFile(count);
    SetEscapeQuery({});
    ShowText();
    return found;
}

bool CMessageNumberField::SetTextColour(uint32_t colour)
{
    if (!m_field)
        return false;
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, QColor(static_cast<int>(colour & 0xFFu), static_cast<int>(colour >> 8 & 0xFFu),
                                            static_cast<int>(colour >> 16 & 0xFFu)));
    m_field->setPalette(palette);
    m_field->update();
    return true;
}

void CMessageNumberField::ShowText()
{
    // What the document shows replaces what was typed.
    m_edited = false;
    const QString shown = ShownText();
    if (m_field && m_field->text() != shown)
        m_field->setText(shown);
    m_shown = m_field ? m_field->text() : QString();
}

QString CMessageNumberField::ShownText()
{
    if (!m_document.Frame().IsNamedMessageMode())
        return GetText();
    ReadSettings();
    return NamesAFile(GetText()) ? GetText() : GetText() + kNotAFileMark;
}

void CMessageNumberField::FitText()
{
    if (!m_field)
        return;
    const int width = m_field->width() - 2 * kMessageNumberInset;
    const QFont fitted = FittedFont(QApplication::font("QStatusBar"), m_field->text(), width,
                                    m_document.Frame().IsNamedMessageMode());
    if (m_field->font() != fitted)
        m_field->setFont(fitted);
}

bool CMessageNumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        FitText();
    return QObject::eventFilter(watched, event);
}

void CMessageNumberField::OnTyped()
{
    // Enter after a commit (the keypad's Enter reads first) has nothing new
    // to give: the read has moved the document's number on meanwhile.
    if (!HasTypedText())
        return;
    m_edited = false;
    QString typed = m_field->text();
    // The mark is the bar's, not part of the name.
    if (typed.endsWith(kNotAFileMark))
        typed.chop(1);
    m_document.OnMessageNumberTyped(typed);
}

bool CMessageNumberField::HasTypedText() const
{
    return m_field && (m_edited || m_field->text() != m_shown);
}

bool CMessageNumberField::CommitTypedText()
{
    if (!HasTypedText())
        return false;
    OnTyped();
    return true;
}

void CMessageNumberField::ReadSettings()
{
    SetFolder(QString::fromStdString(orvia::ServiceOrDefault<PathService>().MessagesFolder()));
    SetNamedMode(m_document.Frame().IsNamedMessageMode());
    SetSearchCount(m_document.Frame().GetMessageSearchCount());
    // Whether listed message names keep their ".orv" (off: they do).
    SetHideExtensions(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"),
                                                               QStringLiteral("HideFileExt"), 0) != 0);
}

} // namespace orvia
