#include "macros/library/ProcedureData.h"

#include <algorithm>

namespace orvia::macros {

CProcedureElement* CProcedureData::FindElement(const QString& name) const
{
    for (const auto& element : m_elements) {
        if (element->Name() == name)
            return element.get();
    }
    return nullptr;
}

CProcedureElement* CProcedureData::ElementAt(size_t index) const
{
    return index < m_elements.size() ? m_elements[index].get() : nullptr;
}

CProcedureElement& CProcedureData::AddElement(std::unique_ptr<CProcedureElement> element)
{
    m_elements.push_back(std::move(element));
    return *m_elements.back();
}

void CProcedureData::RemoveElement(const CProcedureElement* element)
{
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [element](const auto& held) { return held.get() == element; }),
                     m_elements.end());
}

int32_t CProcedureData::TotalLength() const
{
    int32_t total = 0;
    for (const auto& element : m_elements)
        total += element->length;
    return total;
}

int32_t CProcedureData::TotalLines() const
{
    int32_t total = 0;
    for (const auto& element : m_elements)
        total += element->lineCount;
    return total;
}

bool CProcedureData::IsGlobalProcedure() const
{
    return !m_elements.empty() && m_elements.front()->Name().startsWith(QStringLiteral("GLOBAL"));
}

void CProcedureData::TakeHotKeyFromElement()
{
    const auto* hotKey = dynamic_cast<const CHotKeyElement*>(FindElement(QStringLiteral("HKEY")));
    m_hotKey = hotKey ? hotKey->HotKey() : 0;
}

} // namespace orvia::macros
