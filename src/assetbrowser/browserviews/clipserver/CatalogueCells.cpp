#include "assetbrowser/browserviews/clipserver/CatalogueCells.h"

#include "assetbrowser/browserviews/BrowserPageModel.h"

namespace orvia::assetbrowser {

void FillCatalogueCells(const CQueltaList* records, std::vector<BrowserCell>* cells)
{
    if (!records)
        return;
    cells->reserve(records->size());
    for (size_t i = 0; i < records->size(); ++i) {
        const QueltaRecord& record = (*records)[i];
        BrowserCell cell;
        cell.key = static_cast<int32_t>(i);
        cell.name = record.name;
        cell.thumbnail = record.bitmap;
        cell.available = record.fileState != assetdb::BrowserFileState::Missing;
        cells->push_back(std::move(cell));
    }
}

void RefreshCatalogueCell(CBrowserPageModel& model, const CQueltaList* records, int32_t index)
{
    const BrowserCell* old = model.Cell(index);
    if (!old || !records || index < 0 || index >= static_cast<int32_t>(records->size()))
        return;
    BrowserCell cell = *old;
    cell.thumbnail = (*records)[static_cast<size_t>(index)].bitmap;
    model.SetCell(index, std::move(cell));
}

} // namespace orvia::assetbrowser
