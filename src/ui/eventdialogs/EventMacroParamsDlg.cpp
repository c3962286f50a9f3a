#include "ui/eventdialogs/EventMacroParamsDlg.h"

#include "events/kinds/PBEMacro.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

CEventMacroParamsDlg::CEventMacroParamsDlg(QWidget* parent)
    : QWidget(parent)
    , m_text(new QPlainTextEdit(QString::fromLatin1(kPlaceholder), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    connect(m_text, &QPlainTextEdit::textChanged, this, &CEventMacroParamsDlg::OnTextChanged);
}

bool CEventMacroParamsDlg::SetEvent(CPBEMacro* event)
{
    m_event = event;
    const QSignalBlocker quiet(m_text);
    const QString text = event ? event->macroText : QString();
    m_text->setPlainText(text.isEmpty() ? QString::fromLatin1(kPlaceholder) : text);
    return m_event != nullptr;
}

void CEventMacroParamsDlg::OnTextChanged()
{
    if (m_event)
        m_event->macroText = m_text->toPlainText();
}
