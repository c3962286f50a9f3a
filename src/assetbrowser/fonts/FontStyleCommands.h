#pragma once

// The record commands the three font style views share, on styles named by
// their record ids.

#include <cstdint>
#include <vector>

class QWidget;

namespace orvia::assetbrowser {

class CBrowserDoc;

// Applies the style to the canvas (load from database, Enter, double click).
bool ApplyFontStyleById(CBrowserDoc& document, int32_t id);
// The record dialog (the font browser for an RGB font style), then saves.
void EditFontStyleById(CBrowserDoc& document, int32_t id, QWidget* parent);
// One style with its own question; several with one question for all.
void DeleteFontStylesById(CBrowserDoc& document, const std::vector<int32_t>& ids);
// The style takes the properties window's style (the canvas's current text
// style when there is no properties window) and keeps its GUID. With
// `askForRgb` an RGB font style is replaced only after the operator's Yes.
bool UpdateFontStyleFromCanvas(CBrowserDoc& document, int32_t id, bool askForRgb);
// The RGB font commands of the font menus.
void AddModifyRgbCharacter(CBrowserDoc& document, int32_t id, QWidget* parent);
// Runs a command of a font view's record menu; false when it is not one.
bool RunFontStyleCommand(CBrowserDoc& document, uint32_t command, const std::vector<int32_t>& ids, bool askForRgb,
                         QWidget* parent);

} // namespace orvia::assetbrowser
