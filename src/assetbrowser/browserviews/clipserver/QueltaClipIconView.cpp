#include "assetbrowser/browserviews/clipserver/QueltaClipIconView.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/catalogues/CatalogueInfoLines.h"
#include "devices/clipserver/ClipServerFile.h"

#include <QCursor>
#include <QGuiApplication>

namespace orvia::assetbrowser {

CBrowserQueltaClipIconView::CBrowserQueltaClipIconView(CBrowserDoc* document, QWidget* parent)
    : CBrowserQueltaIconView(document, kAssetQueltaClips, QueltaThumbnailMode::Clips, parent)
{
}

QWidget* CBrowserQueltaClipIconView::Make(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserQueltaClipIconView(document, parent);
}

bool CBrowserQueltaClipIconView::IsBrowsingOn()
{
    return clipserver::CClipServerFile::EnableDDR();
}

CQueltaList* CBrowserQueltaClipIconView::KindList() const
{
    return Catalogues() ? &Catalogues()->Clips() : nullptr;
}

void CBrowserQueltaClipIconView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    // The clip's own lines only: an empty menu when they cannot be read.
    menu.clear();
    CQueltaList* records = RecordList();
    if (!records || row < 0 || row >= static_cast<int32_t>(records->size()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    List()->SetCurrentItem(row);
    AddInfoLines(menu, ReadQueltaClipInfo((*records)[static_cast<size_t>(row)]));
    QGuiApplication::restoreOverrideCursor();
}

} // namespace orvia::assetbrowser
