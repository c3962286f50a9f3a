#pragma once

// IRowTabDialogs: the two small dialogs the canvas view opens on a free row
// of a 2D text window: the row's properties (its justification) and the
// properties of one of its tab stops (justification, data column, auto
// erase, x position). Each edits the record in place and answers whether
// the operator confirmed it; a cancelled dialog leaves the record as it was.
//
// A service of the user-interface subsystem; without it the view opens no
// dialog and changes nothing.
//
// Implemented by: orvia::CRowTabDialogs (ui/RowTabDialogs.h)

class CMyElementRow;
struct CRowTab;

namespace orvia::views {

class IRowTabDialogs
{
public:
    virtual ~IRowTabDialogs() = default;
    virtual bool EditRow(CMyElementRow& row) = 0;
    virtual bool EditRowTab(CRowTab& tab) = 0;
};

} // namespace orvia::views
