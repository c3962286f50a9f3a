// The font bar's character map: "Chr" opens the grid of the face shown
// (codes 32 to 255, the bar's Fontconfig faces), once at a time, and a face
// chosen there with OK goes to the canvas text as a font-box choice does.

#include "ui/FontDlgBar.h"
#include "ui/fonts/TTFontPreviewDlg.h"
#include "ui/fonts/TTFontPreviewWnd.h"

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/fonts/FontFaceList.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::ui::CFontDlgBar;
using orvia::ui::CTTFontPreviewDlg;

class CharMapFaceHints : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        if (hint == 0x10009u && object)
            faces.push_back(QString::fromLocal8Bit(static_cast<const char*>(object)));
    }
    bool IsCanvasView() const override { return true; }
    std::vector<QString> faces;
};

TEST(CharMapFromFontBar, ChrOpensTheGridOfTheFaceShownAndOkAppliesTheChosenFace)
{
    orvia::test::WidgetApplication();
    const QStringList faces = orvia::FontFaceNames();
    if (faces.size() < 2)
        GTEST_SKIP() << "fewer than two font faces installed";
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("settings.reg"));
    orvia::CMainFrame frame(&store);
    CTimelineDoc document;
    CharMapFaceHints hints;
    document.AddView(&hints);
    const orvia::ScopedService<CTimelineDoc> current(&document);
    {
        CFontDlgBar bar(nullptr, &frame);
        bar.Data().faceName = faces.front();
        ASSERT_NE(bar.CharacterMapButton(), nullptr);
        bar.CharacterMapButton()->click();
        QPointer<CTTFontPreviewDlg> dialog = bar.OpenCharacterMap();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_EQ(bar.OpenCharacterMap(), dialog.data()) << "one map at a time";
        EXPECT_EQ(dialog->FirstCode(), 32);
        EXPECT_EQ(dialog->LastCode(), 255);
        EXPECT_EQ(dialog->FontList()->count(), bar.FontNames().size());
        ASSERT_NE(dialog->FontList()->currentItem(), nullptr);
        EXPECT_EQ(dialog->FontList()->currentItem()->text(), faces.front());

        QListWidgetItem* other = dialog->FontList()->findItems(faces.at(1), Qt::MatchExactly).value(0);
        ASSERT_NE(other, nullptr);
        dialog->FontList()->setCurrentItem(other);
        dialog->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        ASSERT_FALSE(hints.faces.empty());
        EXPECT_EQ(hints.faces.back(), faces.at(1));
        EXPECT_EQ(bar.Data().faceName, faces.at(1));
    }
    document.RemoveView(&hints);
}

} // namespace
