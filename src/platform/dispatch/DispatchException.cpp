#include "platform/dispatch/DispatchException.h"

namespace orvia {

CDispatchException::CDispatchException(HRESULT code, QString text)
    : m_code(code), m_text(text.isEmpty() ? DefaultText() : std::move(text))
{
    m_what = m_text.toStdString();
}

const QString& CDispatchException::DefaultText()
{
    static const QString text = QStringLiteral("Macro Error");
    return text;
}

void ThrowMacroError(uint16_t code, const QString& text)
{
    throw CDispatchException(MacroErrorCode(code), text);
}

} // namespace orvia
