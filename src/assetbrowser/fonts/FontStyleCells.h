#pragma once

// What the font style views show of a style: its cell (sample picture,
// name, hot key, availability), its six text lines, its report row, and
// its record menu (the RGB font menu for RGB font styles and for none).

#include "assetbrowser/browserviews/BrowserCell.h"
#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "assetdb/BrowserRecords.h"

#include <QStringList>

namespace orvia::assetbrowser {

class CBrowserPopupMenu;

enum class FontMenuForm
{
    IconList,
    IconTextList,
    Report,
};

BrowserCell FontStyleCell(const assetdb::FontStyleRecord& style);
BrowserReportRow FontStyleReportRow(const assetdb::FontStyleRecord& style);
QStringList FontStyleReportColumns();
// The date of a style's lines and report ("%x": the locale's short date).
QString FontStyleDateText(int64_t seconds);
// Fills the record menu of `style` (null: no current style).
void PrepareFontStyleMenu(CBrowserPopupMenu& menu, const assetdb::FontStyleRecord* style, bool several,
                          FontMenuForm form);

// The font views' own commands.
uint32_t FontAddModifyCharCommand();

} // namespace orvia::assetbrowser
