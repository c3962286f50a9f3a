#include "assetbrowser/frame/BrowserViewTable.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/clipserver/QueltaClipIconView.h"
#include "assetbrowser/browserviews/stillstore/QuantelIconView.h"
#include "assetbrowser/fonts/FontIconTextView.h"
#include "assetbrowser/fonts/FontIconView.h"
#include "assetbrowser/fonts/FontTextView.h"
#include "assetbrowser/imageviews/BitmapIconView.h"
#include "assetbrowser/imageviews/BitmapTextView.h"
#include "assetbrowser/legacy/VaranoxIconView.h"
#include "assetbrowser/messageviews/MessageIconView.h"
#include "assetbrowser/messageviews/MessageTextView.h"
#include "document/commands/CommandIds.h"

namespace orvia::assetbrowser {

const std::vector<BrowserKindEntry>& BrowserKindTable()
{
    // One line per kind; a kind's views are named here once they exist.
    // clang-format off
    static const std::vector<BrowserKindEntry> table = {
        {kAssetFonts, cmd::ID_BROWSER_SHOW_FONTS, "Show F&ont Assets", "Show Font Assets", &CBrowserFontIconView::Make, &CBrowserFontTextView::Make, &CBrowserFontIconTextView::Make},
        {kAssetMessages, cmd::ID_BROWSER_SHOW_MESSAGES, "Show Messa&ge Assets", "Show Message Assets", &CBrowserMessageIconView::MakeIcons, &CBrowserMessageTextView::MakeReport, &CBrowserMessageIconView::MakeIconText},
        {kAssetImages, cmd::ID_BROWSER_SHOW_BITMAPS, "Show Bitma&p Assets", "Show Bitmap Assets", &CBrowserBitmapIconView::MakeIcons, &CBrowserBitmapTextView::MakeReport, &CBrowserBitmapIconView::MakeIconText},
        {kAssetQueltaStills, cmd::ID_BROWSER_SHOW_QUELTA_STILLS, "Sho&w Quelta Stills", "Show Quelta Stills", &CBrowserQueltaIconView::Make, nullptr, nullptr, &CBrowserQueltaIconView::IsBrowsingOn},
        {kAssetQueltaClips, cmd::ID_BROWSER_SHOW_QUELTA_CLIPS, "Show Quelta &Clips", "Show Quelta Clips", &CBrowserQueltaClipIconView::Make, nullptr, nullptr, &CBrowserQueltaClipIconView::IsBrowsingOn},
        {kAssetVaranox, cmd::ID_BROWSER_SHOW_VARANOX_FONTS, "Show Varanox! Fo&nts", "Show Varanox! Fonts", &CBrowserVaranoxIconView::MakeIcons, nullptr, nullptr},
        {kAssetQuantel, cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES, "Show &Still Store Images", "Show Still Store Images", &CBrowserQuantelIconView::Make, nullptr, nullptr, &CBrowserQuantelIconView::IsBrowsingOn},
    };
    // clang-format on
    return table;
}

} // namespace orvia::assetbrowser
