#pragma once

// BrowserCell: what a browser list shows of one record: its key (the
// record's id), caption, second caption line, the six text lines of the
// icon-and-text form, its thumbnail and whether its asset is there.

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace orvia::assetbrowser {

inline constexpr int kBrowserTextLines = 6;

struct BrowserCell
{
    int32_t key = -1;
    QString name;
    QString subText;
    std::array<QString, kBrowserTextLines> lines;
    QImage thumbnail;
    // Drawn without the inset (a picture that fills its cell).
    bool fitted = false;
    // False: crossed out (a missing file, a typeface not installed).
    bool available = true;
};

} // namespace orvia::assetbrowser
