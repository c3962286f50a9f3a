#pragma once

// The statements of one page of messages or images: the page, the count of
// rows and (for a page located by message number) the count of the rows
// before it. A page is the first page-size rows, in the page's order, of
// the rows that pass the conditions and are not among the first offset
// rows in the same order.

#include "assetdb/BoundStatement.h"

#include <cstdint>

namespace orvia::assetdb {

class CBrowserSearchCriteria;

struct PagedStatements
{
    BoundStatement page;
    BoundStatement count;
    BoundStatement skipCount; // empty unless a start number was given
};

// Messages, with no start number (-1) or the page that starts at message
// number `startNumber`.
PagedStatements MessagePageStatements(CBrowserSearchCriteria& criteria, bool ascending, bool rankFirst,
                                      int32_t startNumber = -1);
// Images ordered by title.
PagedStatements ImagePageStatements(CBrowserSearchCriteria& criteria, bool ascending);
// Font styles: by SortOrder when ranked, else by style name.
BoundStatement FontStyleStatement(CBrowserSearchCriteria& criteria, bool ranked, bool ascending);

} // namespace orvia::assetdb
