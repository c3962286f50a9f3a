#include "document/ITVElementList.h"

#include "document/ports/ITVElement.h"

CITVElementList::CITVElementList() = default;

CITVElementList::~CITVElementList() = default;

void CITVElementList::AddHead(std::unique_ptr<orvia::IITVElement> element)
{
    if (element)
        m_elements.push_front(std::move(element));
}

void CITVElementList::RemoveAll()
{
    m_elements.clear();
}

void CITVElementList::LayOut(double width, double height)
{
    for (const auto& element : m_elements)
        element->LayOut(width, height);
}

void CITVElementList::Draw()
{
    for (const auto& element : m_elements)
        element->Draw();
}
