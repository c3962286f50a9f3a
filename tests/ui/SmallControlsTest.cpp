// The small shared controls: the hyperlink's colours, underline and opening
// (the desktop's opener started without a shell, the link one argument), the
// image button's faces and the file edit's path, drawing and drops.

#include "ui/controls/FileEdit.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/RecordButton.h"

#include "platform/prompt/PromptCollector.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

TEST(HyperLink, ErrorCodesHaveTheirTextsAndOthersTheUnknownOne)
{
    struct Case
    {
        int code;
        const char* reason;
    };
    const Case cases[] = {
        {26, "A sharing violation occurred. "},
        {2, "The specified file was not found."},
        {31, "There is no application associated\nwith the given filename extension."},
        {99, "Unknown Error (99) occurred."},
        {33, "Unknown Error (33) occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHyperLink::OpenErrorText(c.code),
                  QStringLiteral("Unable to open hyperlink:\n\n") + QString::fromLatin1(c.reason));
}

TEST(HyperLink, HoverModeUnderlinesOnlyUnderThePointer)
{
    orvia::test::WidgetApplication();
    CHyperLink link;
    link.setText(QStringLiteral("www.example.com"));
    link.resize(200, 20);
    link.show();
    EXPECT_EQ(link.GetLink(), QStringLiteral("www.example.com")) << "a link left empty is the text";
    EXPECT_FALSE(link.font().underline());
    EXPECT_EQ(link.TextColor(), QColor(0, 0, 238));

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&link, &move);
    EXPECT_TRUE(link.IsOver());
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.TextColor(), QColor(255, 0, 0));
    link.TrackPointer(QPoint(-20, -20));
    EXPECT_FALSE(link.IsOver());
    EXPECT_FALSE(link.font().underline());

    link.SetUnderlineMode(CHyperLink::kUnderlineAlways);
    EXPECT_TRUE(link.font().underline());
    link.SetUnderlineMode(CHyperLink::kUnderlineNever);
    QCoreApplication::sendEvent(&link, &move);
    EXPECT_FALSE(link.font().underline());
}

// A stand-in opener that writes each argument it gets on a line of its own.
class HyperLinkOpenTest : public ::testing::Test
{
protected:
    HyperLinkOpenTest() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        const std::string opener = m_dir.file("xdg-open");
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << Arguments()
                              << ".tmp'\nmv '" << Arguments() << ".tmp' '" << Arguments() << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("PATH", (m_dir.path() + ":" + m_path).c_str(), 1);
    }
    ~HyperLinkOpenTest() override { ::setenv("PATH", m_path.c_str(), 1); }

    std::string Arguments() const { return m_dir.file("arguments"); }
    std::string WaitForArguments() const
    {
        for (int i = 0; i < 200 && !std::filesystem::exists(Arguments()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(Arguments());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    orvia::test::TempDir m_dir;
    std::string m_path;
};

TEST_F(HyperLinkOpenTest, TheLinkIsTheOpenersOneArgumentNeverAShellLine)
{
    orvia::test::WidgetApplication();
    const QString link = QStringLiteral("http://example.com/a b;touch \"$HOME/x\"|`id`");
    CHyperLink control;
    control.setText(QStringLiteral("Support"));
    control.SetLink(link);
    control.OnClicked();
    EXPECT_EQ(WaitForArguments(), link.toStdString() + "\n");
    EXPECT_TRUE(control.GetVisitedState());
    EXPECT_EQ(control.TextColor(), QColor(85, 26, 139)) << "drawn in the visited colour after the visit";
}

TEST_F(HyperLinkOpenTest, ALinkThatCannotOpenSaysWhyAndStaysUnvisited)
{
    orvia::test::WidgetApplication();
    orvia::PromptCollector prompts;
    CHyperLink control;
    control.SetLink(QStringLiteral("--help"));
    control.OnClicked();
    EXPECT_FALSE(control.GetVisitedState());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Unable to open hyperlink:\n\nThe specified file was not found."));
    ::setenv("PATH", m_dir.file("nothing-here").c_str(), 1);
    EXPECT_EQ(CHyperLink::OpenLink(QStringLiteral("http://example.com")), 2);
}

TEST(ImageButton, AStripGivesFourFacesAndMagentaShowsTheButtonFace)
{
    orvia::test::WidgetApplication();
    QImage strip(200, 30, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0), qRgb(40, 0, 0)};
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 30; ++y)
            strip.setPixel(x, y, colours[x / 50]);
    }
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    CImageButton button;
    EXPECT_FALSE(button.LoadImages(QImage(), true));
    EXPECT_EQ(button.Flags(), 0u);
    ASSERT_TRUE(button.LoadImages(strip, true));
    EXPECT_EQ(button.Flags(), CImageButton::kFacesLoaded);
    EXPECT_EQ(button.size(), QSize(50, 30));
    for (int face = 0; face < CImageButton::kFaceCount; ++face) {
        const QImage& image = button.FaceImage(static_cast<CImageButton::Face>(face));
        EXPECT_EQ(image.size(), QSize(50, 30));
        EXPECT_EQ(image.pixel(10, 10), colours[face]) << face;
    }
    EXPECT_EQ(qAlpha(button.FaceImage(CImageButton::kNormalFace).pixel(0, 0)), 0) << "magenta is see-through";
    EXPECT_EQ(button.CurrentFace(), CImageButton::kNormalFace);
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentFace(), CImageButton::kDisabledFace);
    button.setEnabled(true);
    button.setDown(true);
    EXPECT_EQ(button.CurrentFace(), CImageButton::kPressedFace);

    CRecordButton record;
    record.SetRecording(true);
    EXPECT_TRUE(record.IsRecording());
}

TEST(FileEdit, APathShowsWholeOnlyWithTheFocusAndDropsTakeOneFileOfAnyLength)
{
    orvia::test::WidgetApplication();
    CFileEdit edit;
    edit.resize(120, 24);
    const QString path = QStringLiteral("/media/stills/") + QString(300, QLatin1Char('n')) + QStringLiteral(".tga");
    edit.SetPath(path);
    EXPECT_EQ(edit.GetPath(), path);
    const QString shown = edit.ShownText(100);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "shortened in the middle";
    EXPECT_TRUE(shown.startsWith(QLatin1Char('/')));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".tga")));

    const QString dropped = QStringLiteral("/clips/") + QString(261, QLatin1Char('d'));
    EXPECT_TRUE(edit.TakeDroppedFiles({dropped}));
    EXPECT_EQ(edit.text(), dropped) << "a path of 261 characters or more is taken";
    EXPECT_EQ(edit.GetPath(), path) << "the path set earlier stays";
    EXPECT_FALSE(edit.TakeDroppedFiles({QStringLiteral("/a.tga"), QStringLiteral("/b.tga")}));
    EXPECT_EQ(edit.text(), dropped) << "two files change nothing";

    CFileEdit plain;
    plain.setText(QStringLiteral("/typed.png"));
    QString exchanged;
    DDX_FileEdit(true, plain, exchanged);
    EXPECT_EQ(exchanged, QStringLiteral("/typed.png"));
    DDX_FileEdit(false, plain, exchanged);
    EXPECT_TRUE(plain.IsPathSet());
}

} // namespace
