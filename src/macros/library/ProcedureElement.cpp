#include "macros/library/ProcedureElement.h"

#include "macros/grammar/MacroHotKeys.h"

#include <utility>

namespace orvia::macros {

CProcedureElement::CProcedureElement(QString name, int32_t first, int32_t lines, int32_t at, int32_t size,
                                     QString text)
    : firstLine(first), lineCount(lines), offset(at), length(size), m_name(std::move(name)), m_text(std::move(text))
{
}

CHotKeyElement::CHotKeyElement(int32_t first, int32_t lines, int32_t at, int32_t size, const QString& text)
    : CProcedureElement(QStringLiteral("HKEY"), first, lines, at, size, text), m_hotKey(ParseMacroHotKey(text))
{
}

void CHotKeyElement::SetText(const QString& text)
{
    CProcedureElement::SetText(text);
    m_hotKey = ParseMacroHotKey(text);
}

} // namespace orvia::macros
