#include "ui/MessageNumberField.h"

#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/InputState.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace orvia {

CMessageNumberField::CMessageNumberField(QLineEdit* field, CTimelineDoc& document)
    : CMessageNumberModel(QString(), false, 10,
                          [&document](const QString& text) { document.Frame().ShowStatusText(text); }),
      m_field(field), m_document(document)
{
    ReadSettings();
    if (m_field) {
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
    if (m_field && m_field->text() != GetText())
        m_field->setText(GetText());
    m_shown = m_field ? m_field->text() : QString();
}

void CMessageNumberField::OnTyped()
{
    // Enter after a commit (the keypad's Enter reads first) has nothing new
    // to give: the read has moved the document's number on meanwhile.
    if (!HasTypedText())
        return;
    m_edited = false;
    m_document.OnMessageNumberTyped(m_field->text());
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
    SetFolder(QString::fromStdString(PathService::Instance().MessagesFolder()));
    SetNamedMode(m_document.Frame().IsNamedMessageMode());
    SetSearchCount(m_document.Frame().GetMessageSearchCount());
    // Whether listed message names keep their ".orv" (off: they do).
    SetHideExtensions(CRegistryStore::Instance().GetProfileInt(QStringLiteral("Settings"),
                                                               QStringLiteral("HideFileExt"), 0) != 0);
}

} // namespace orvia
