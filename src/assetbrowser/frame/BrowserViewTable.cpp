#include "assetbrowser/frame/BrowserViewTable.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/fonts/FontIconTextView.h"
#include "assetbrowser/fonts/FontIconView.h"
#include "assetbrowser/fonts/FontTextView.h"
#include "document/commands/CommandIds.h"

namespace orvia::assetbrowser {

const std::vector<BrowserKindEntry>& BrowserKindTable()
{
    // One line per kind; a kind's views are named here once they exist.
    // clang-format off
    static const std::vector<BrowserKindEntry> table = {
        {kAssetFonts, cmd::ID_BROWSER_SHOW_FONTS, "Show F&ont Assets", "Show Font Assets", &CBrowserFontIconView::Make, &CBrowserFontTextView::Make, &CBrowserFontIconTextView::Make},
        {kAssetMessages, cmd::ID_BROWSER_SHOW_MESSAGES, "Show Messa&ge Assets", "Show Message Assets", nullptr, nullptr, nullptr},
        {kAssetImages, cmd::ID_BROWSER_SHOW_BITMAPS, "Show Bitma&p Assets", "Show Bitmap Assets", nullptr, nullptr, nullptr},
        {kAssetQueltaStills, cmd::ID_BROWSER_SHOW_QUELTA_STILLS, "Sho&w Quelta Stills", "Show Quelta Stills", nullptr, nullptr, nullptr},
        {kAssetQueltaClips, cmd::ID_BROWSER_SHOW_QUELTA_CLIPS, "Show Quelta &Clips", "Show Quelta Clips", nullptr, nullptr, nullptr},
        {kAssetVaranox, cmd::ID_BROWSER_SHOW_VARANOX_FONTS, "Show Varanox! Fo&nts", "Show Varanox! Fonts", nullptr, nullptr, nullptr},
        {kAssetQuantel, cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES, "Show &Quantel Images", "Show Quantel Images", nullptr, nullptr, nullptr},
    };
    // clang-format on
    return table;
}

} // namespace orvia::assetbrowser
