#pragma once

// DLElementList: the elements one text block draws, in drawing order. The
// block only refers to them; the engine window owns the elements.

#include <list>

class CMyElementObj;

class DLElementList : public std::list<CMyElementObj*>
{
public:
    DLElementList() = default;
    DLElementList(const DLElementList&) = default;
    DLElementList& operator=(const DLElementList&) = default;
    virtual ~DLElementList() = default;
};
