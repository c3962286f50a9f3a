// What the font style views draw, against reference pictures (offscreen):
// a page of icon cells (samples, a crossed-out style, the selected style's
// marks) and a report (its marked header, a selected row, the red line
// across a style whose typeface is missing). Texts are drawn in their
// background's colour, as fonts differ between machines.

#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/ListViewHeader.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontIconView.h"
#include "assetbrowser/fonts/FontTextView.h"
#include "assetdb/Thumbnails.h"
#include "platform/egl/Image.h"
#include "support/ReferenceImage.h"
#include "BrowserDocFixture.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTreeView>

#include <cstring>

namespace ab = orvia::assetbrowser;

namespace {

orvia::Image FontStylePicture(QWidget& widget)
{
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

// Every text role in the colour it is drawn on.
QPalette SilentPalette(QPalette palette)
{
    palette.setColor(QPalette::Text, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Window));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Button));
    palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Highlight));
    return palette;
}

class FontStyleImages : public orvia::test::CBrowserDocFixture
{
protected:
    void SetUp() override
    {
        CBrowserDocFixture::SetUp();
        m_document = OpenDocument();
        ASSERT_NE(m_document, nullptr);
        const QString installed = QFontDatabase::families().value(0);
        ASSERT_FALSE(installed.isEmpty());
        const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200), QColor(220, 180, 30)};
        int n = 0;
        for (const QColor& colour : colours) {
            orvia::assetdb::FontStyleRecord style;
            // Styles without names, so that no caption is drawn.
            const QByteArray face = (n == 2 ? QStringLiteral("No Such Face") : installed).toLatin1();
            std::strncpy(style.font.lfFaceName, face.constData(), sizeof style.font.lfFaceName - 1);
            style.font.lfHeight = 10 + 10 * n;
            style.effects.NewGuid();
            QImage sample(94, 86, QImage::Format_RGB32);
            sample.fill(Qt::white);
            QPainter painter(&sample);
            painter.fillRect(10 + 5 * n, 10, 50, 60, colour);
            painter.end();
            ASSERT_TRUE(orvia::assetdb::ThumbnailBytesFromImage(sample, &style.thumbnail));
            ASSERT_TRUE(m_document->Fonts().AddFontRecord(style, false));
            ++n;
        }
    }

    std::unique_ptr<ab::CBrowserDoc> m_document;
};

TEST_F(FontStyleImages, AFontIconPage)
{
    ab::CBrowserFontIconView view(m_document.get(), nullptr);
    view.setPalette(SilentPalette(view.palette()));
    view.SetCellSize(ab::kCellMedium);
    view.resize(2 * ab::kCellMedium + 30, 2 * ab::kCellMedium + 4);
    view.OnInitialUpdate();
    view.show();
    QApplication::processEvents();
    view.List()->SetCurrentItem(1);
    QApplication::processEvents();
    orvia::test::ExpectImageMatchesReference(FontStylePicture(*view.List()->viewport()), "assetbrowser/font_icon_page",
                                             8);
}

TEST_F(FontStyleImages, AFontReport)
{
    ab::CBrowserFontTextView view(m_document.get(), nullptr);
    view.List()->setPalette(SilentPalette(view.List()->palette()));
    view.resize(420, 150);
    view.OnInitialUpdate();
    // The headings without their names: the marks still show.
    view.Model()->SetColumns(QStringList(view.Model()->Columns().size(), QString()));
    QPalette marks = view.Header()->palette();
    marks.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    marks.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::ButtonText));
    view.Header()->setPalette(marks);

    view.show();
    QApplication::processEvents();
    view.SelectRow(0);
    QApplication::processEvents();
    orvia::test::ExpectImageMatchesReference(FontStylePicture(*view.List()), "assetbrowser/font_report", 8);
}

} // namespace
