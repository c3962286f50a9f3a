#include "assetbrowser/fonts/FontStyleCells.h"

#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetdb/Thumbnails.h"
#include "document/commands/CommandIds.h"

#include <QDateTime>
#include <QLocale>

namespace orvia::assetbrowser {

namespace {

constexpr int kFontMenuCommentChars = 20;

void AddFontInfoLine(CBrowserPopupMenu& menu, const QString& text)
{
    QAction* line = menu.addAction(text);
    line->setEnabled(false);
}

} // namespace

uint32_t FontAddModifyCharCommand()
{
    // The id the RGB font menus share with the Varanox export.
    return cmd::ID_EXPORT_TO_VARANOX;
}

QString FontStyleDateText(int64_t seconds)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).date(), QLocale::ShortFormat);
}

BrowserCell FontStyleCell(const assetdb::FontStyleRecord& style)
{
    BrowserCell cell;
    cell.key = style.id;
    cell.name = style.styleName;
    cell.subText = style.hotKey;
    cell.available = style.availability != assetdb::FontAvailabilityState::Missing;
    if (!assetdb::ThumbnailBytesToImage(style.thumbnail, &cell.thumbnail) || cell.thumbnail.isNull())
        cell.thumbnail = assetdb::MakeFontSampleBitmap(style);
    const QString date = QStringLiteral("Last Modified: %1").arg(FontStyleDateText(style.lastModified));
    if (style.bitmapFontId != 0) {
        cell.lines = {QStringLiteral("Bitmap Font"), QStringLiteral("Comments: %1").arg(style.comments),
                      QStringLiteral("Keywords: %1").arg(style.keywords),
                      QStringLiteral("Name : %1").arg(style.styleName),
                      QStringLiteral("Hot Key : %1").arg(style.hotKey), date};
    } else {
        cell.lines = {QStringLiteral("Typeface: %1").arg(style.typeface),
                      QStringLiteral("Comments: %1").arg(style.comments),
                      QStringLiteral("Keywords: %1").arg(style.keywords),
                      QStringLiteral("Height:   %1").arg(style.heightText),
                      QStringLiteral("Edge Type: %1").arg(style.edgeText), date};
    }
    return cell;
}

QStringList FontStyleReportColumns()
{
    return {QStringLiteral("Typeface"), QStringLiteral("Style"),    QStringLiteral("Height"),
            QStringLiteral("Edge Type"), QStringLiteral("Comments"), QStringLiteral("Keywords"),
            QStringLiteral("Modified"), QStringLiteral("Hot Key")};
}

BrowserReportRow FontStyleReportRow(const assetdb::FontStyleRecord& style)
{
    const bool rgb = style.bitmapFontId != 0;
    BrowserReportRow row;
    row.key = style.id;
    row.available = style.availability != assetdb::FontAvailabilityState::Missing;
    row.texts = {rgb ? QStringLiteral("Bitmap Font") : style.typeface,
                 style.styleName,
                 rgb ? QString() : style.heightText,
                 rgb ? QString() : style.edgeText,
                 style.comments,
                 style.keywords,
                 FontStyleDateText(style.lastModified),
                 style.hotKey};
    return row;
}

void PrepareFontStyleMenu(CBrowserPopupMenu& menu, const assetdb::FontStyleRecord* style, bool several,
                          FontMenuForm form)
{
    menu.clear();
    const bool rgbMenu = !style || style->bitmapFontId != 0;
    if (rgbMenu) {
        QAction* browser = menu.AddCommand(cmd::ID_BROWSER_EDIT_RECORD, QStringLiteral("&Font Browser"));
        menu.AddCommand(cmd::ID_BROWSER_OPEN_FONT_EDITOR, QStringLiteral("&Custom Font Editor"));
        QAction* remove = menu.AddCommand(cmd::ID_BROWSER_DELETE_RECORD, QStringLiteral("&Delete"));
        QAction* update = menu.AddCommand(cmd::ID_BROWSER_UPDATE_RECORD, QStringLiteral("&Update"));
        QAction* addChar = menu.AddCommand(FontAddModifyCharCommand(), QStringLiteral("&Add/Modify Char..."));
        menu.addSeparator();
        menu.AddCommand(cmd::ID_BROWSER_CREATE_RGB_FONT, QStringLiteral("&Create RGB Font"));
        menu.AddCommand(cmd::ID_BROWSER_IMPORT_RGB_FONT, QStringLiteral("&Import RGB Font"));
        if (!style) {
            remove->setEnabled(false);
            browser->setEnabled(false);
            if (form != FontMenuForm::IconTextList)
                addChar->setEnabled(false);
            if (form == FontMenuForm::IconList)
                update->setEnabled(false);
        }
    } else {
        menu.AddCommand(cmd::ID_BROWSER_EDIT_RECORD, QStringLiteral("&Edit..."));
        menu.AddCommand(cmd::ID_BROWSER_DELETE_RECORD, QStringLiteral("&Delete"));
        menu.AddCommand(cmd::ID_BROWSER_UPDATE_RECORD, QStringLiteral("&Update"));
        menu.addSeparator();
        menu.AddCommand(cmd::ID_BROWSER_CREATE_RGB_FONT, QStringLiteral("&Create RGB Font"));
        menu.AddCommand(cmd::ID_BROWSER_IMPORT_RGB_FONT, QStringLiteral("&Import RGB Font"));
        menu.addSeparator();
        AddFontInfoLine(menu, QStringLiteral("Style: %1").arg(style->styleName));
        AddFontInfoLine(menu, QStringLiteral("Typeface: %1").arg(style->typeface));
        AddFontInfoLine(menu, QStringLiteral("Comments: %1").arg(style->comments.left(kFontMenuCommentChars)));
        AddFontInfoLine(menu, QStringLiteral("Keywords: %1").arg(style->keywords));
    }
    if (form != FontMenuForm::Report) {
        if (QAction* import = menu.Command(cmd::ID_BROWSER_IMPORT_RGB_FONT))
            import->setEnabled(style && style->bitmapFontId != 0);
    }
    if (several) {
        const QList<QAction*> entries = menu.actions();
        const auto grey = [&entries](int position) {
            if (position < entries.size())
                entries[position]->setEnabled(false);
        };
        if (form == FontMenuForm::Report) {
            for (int position : {0, 2, 3})
                grey(position);
        } else {
            if (QAction* edit = menu.Command(cmd::ID_BROWSER_EDIT_RECORD))
                edit->setEnabled(false);
            if (QAction* update = menu.Command(cmd::ID_BROWSER_UPDATE_RECORD))
                update->setEnabled(false);
            grey(3);
        }
        for (int position = 5; position <= 9; ++position)
            grey(position);
    }
}

} // namespace orvia::assetbrowser
