// The font sample's bitmap-font viewer: the font's characters listed with
// their pictures in a modal window titled "Bitmap Font", its fields read
// only, on a copy of the font; a record without a bitmap font opens nothing.

#include "assetbrowser/fonts/RgbFontViewerRunner.h"
#include "assetbrowser/fonts/DisplayRgbFontDialog.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include "support/WidgetApplication.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using orvia::assetbrowser::CRgbFontViewerRunner;

TEST(RgbFontViewerRunner, ListsTheFontsCharactersInAWindowOfItsOwn)
{
    orvia::test::WidgetApplication();
    QTemporaryDir folder;
    auto font = std::make_shared<BitmapFontRecord>();
    for (const char code : {'A', 'B'}) {
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(QChar(code)));
        QImage picture(20, 30, QImage::Format_ARGB32);
        picture.fill(Qt::yellow);
        ASSERT_TRUE(picture.save(file));
        ASSERT_TRUE(font->SetPathAndFile(code, file.toStdString()));
    }
    EFFPAR effects;
    effects.SetBitmapFontPointer(font);
    orvia::LogFontA face;
    std::strncpy(face.lfFaceName, "Score", sizeof face.lfFaceName - 1);

    CRgbFontViewerRunner viewer;
    QString title;
    int rows = -1;
    QString name;
    bool editable = true;
    QTimer::singleShot(0, [&] {
        orvia::assetbrowser::CDisplayRGBFont* open = viewer.OpenViewer();
        if (!open)
            return;
        title = open->windowTitle();
        rows = open->CharacterList()->count();
        name = open->NameEdit()->text();
        editable = open->NameEdit()->isEnabled();
        open->reject();
    });
    viewer.ShowBitmapFont(face, effects, nullptr);
    EXPECT_EQ(title, QStringLiteral("Bitmap Font"));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(name, QStringLiteral("Score"));
    EXPECT_FALSE(editable) << "without the browser's database the viewer only shows the font";
    EXPECT_EQ(viewer.OpenViewer(), nullptr);

    // Nothing to show: no window.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        opened = viewer.OpenViewer() != nullptr;
        if (opened)
            viewer.OpenViewer()->reject();
    });
    viewer.ShowBitmapFont(face, EFFPAR(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

} // namespace
