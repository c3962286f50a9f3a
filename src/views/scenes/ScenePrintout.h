#pragma once

// CScenePrintout: the pages of a scene graph printout. The whole tree is
// drawn once into a picture one line per item; each page shows the next
// lines-per-page slice of it under a header (the document's title and
// " Scene Graph") and over a footer ("Page %d of %d"). Units are screen
// pixels: the printer's page is scaled by its resolution over the screen's.

#include <QPixmap>
#include <QString>

class QPainter;
class QPrinter;

namespace orvia::scenes {

class CScenePrintout
{
public:
    // Lines kept free of the tree on each page (header, footer, margins).
    static constexpr int kReservedLines = 8;
    // The picture's offset from the page's corner, in average character
    // widths and item heights.
    static constexpr int kMarginLines = 4;

    // The lines of tree on a page of that height (screen pixels); at least 1.
    static int LinesPerPage(int pageHeight, int itemHeight);
    // The number of the last page: (items - 1) / lines per page + 1.
    static int LastPage(int itemCount, int linesPerPage);
    static QString HeaderText(const QString& title);
    static QString FooterText(int page, int lastPage);

    // `tree` holds `itemCount` lines of `itemHeight` pixels.
    CScenePrintout(QPixmap tree, int itemCount, int itemHeight, int charWidth, QString title);

    // Every page on the printer; the number of pages printed (0 without a
    // picture or when the printer cannot be painted on).
    int Print(QPrinter& printer) const;

private:
    void PrintPage(QPainter& painter, int page, int lastPage, int linesPerPage, const QSize& pageSize) const;

    QPixmap m_tree;
    int m_itemCount;
    int m_itemHeight;
    int m_charWidth;
    QString m_title;
};

} // namespace orvia::scenes
