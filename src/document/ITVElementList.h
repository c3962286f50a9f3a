#pragma once

// CITVElementList: the canvas document's interactive-TV elements, the overlay
// shapes of its message, in list order. The list owns its elements: removing
// them, or destroying the list, deletes them.
//
// User-interface thread only.

#include <list>
#include <memory>

namespace orvia {
class IITVElement;
}

class CITVElementList
{
public:
    CITVElementList();
    ~CITVElementList();
    CITVElementList(const CITVElementList&) = delete;
    CITVElementList& operator=(const CITVElementList&) = delete;

    // Takes the element and puts it at the head of the list; null is ignored.
    void AddHead(std::unique_ptr<orvia::IITVElement> element);
    // Deletes every element.
    void RemoveAll();
    bool IsEmpty() const { return m_elements.empty(); }
    int Count() const { return static_cast<int>(m_elements.size()); }

    // Every element in list order takes the view's client size.
    void LayOut(double width, double height);
    // Every element in list order draws itself.
    void Draw();

private:
    std::list<std::unique_ptr<orvia::IITVElement>> m_elements;
};
