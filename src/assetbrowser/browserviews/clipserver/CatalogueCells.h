#pragma once

// The cells of a catalogue list (clip-server stills or clips, a still
// store's page) for a browser list: one per record, keyed by its index,
// named by the record's name, with its picture once fetched; a cell whose
// picture arrived is replaced in the page model.

#include "assetbrowser/browserviews/BrowserCell.h"
#include "assetbrowser/catalogues/QueltaRecord.h"

#include <cstdint>
#include <vector>

namespace orvia::assetbrowser {

class CBrowserPageModel;

void FillCatalogueCells(const CQueltaList* records, std::vector<BrowserCell>* cells);
// The model's cell `index` takes the record's picture; nothing outside
// the list or the model.
void RefreshCatalogueCell(CBrowserPageModel& model, const CQueltaList* records, int32_t index);

} // namespace orvia::assetbrowser
