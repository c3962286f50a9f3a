#include "assetbrowser/fonts/RgbFontViewerRunner.h"

#include "assetbrowser/fonts/DisplayRgbFontDialog.h"
#include "assetdb/BrowserRecords.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <QString>

#include <cstring>
#include <memory>

namespace orvia::assetbrowser {

void CRgbFontViewerRunner::ShowBitmapFont(const LogFontA& font, const EFFPAR& effects, QWidget* parent)
{
    const std::shared_ptr<BitmapFontRecord>& bitmapFont = effects.BitmapFont();
    if (!bitmapFont)
        return;
    // The viewer works on a copy: nothing it does reaches the caller's font.
    assetdb::FontStyleRecord style;
    style.font = font;
    style.effects = effects;
    style.effects.SetBitmapFontPointer(std::make_shared<BitmapFontRecord>(*bitmapFont));
    style.bitmapFontId = bitmapFont->ID();
    style.styleName = QString::fromLocal8Bit(font.lfFaceName, static_cast<qsizetype>(strnlen(font.lfFaceName, sizeof font.lfFaceName)));
    CDisplayRGBFont viewer(nullptr, style.bitmapFontId, parent);
    viewer.setWindowTitle(QString::fromLatin1(kTitle));
    viewer.SetFontStyle(style);
    m_open = &viewer;
    viewer.exec();
    m_open = nullptr;
}

} // namespace orvia::assetbrowser
