// The node clipboard over Qt's clipboard (offscreen platform).

#include "app/QtImageClipboard.h"
#include "app/QtSceneClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdlib>
#include <thread>

namespace {

class QtSceneClipboardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance())
            return;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "orvia_tests_app";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    orvia::QtSceneClipboard m_clipboard;
};

TEST_F(QtSceneClipboardTest, NodeStreamsTravelUnderSceneFormat)
{
    EXPECT_FALSE(m_clipboard.HasSceneData());
    const std::vector<uint8_t> bytes{0, 1, 2, 250, 255, 0};
    ASSERT_TRUE(m_clipboard.SetSceneData(bytes));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("SceneFormat")));
    ASSERT_TRUE(m_clipboard.HasSceneData());
    std::vector<uint8_t> back;
    ASSERT_TRUE(m_clipboard.GetSceneData(&back));
    EXPECT_EQ(back, bytes);

    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    EXPECT_FALSE(m_clipboard.HasSceneData());
    EXPECT_FALSE(m_clipboard.GetSceneData(&back));
}

TEST_F(QtSceneClipboardTest, OtherProgramsTextIsOfferedForPasting)
{
    QString text;
    EXPECT_FALSE(m_clipboard.HasText());
    EXPECT_FALSE(m_clipboard.GetText(&text));
    QGuiApplication::clipboard()->setText(QStringLiteral("Evening News\nat six \u00e9t\u00e9"));
    ASSERT_TRUE(m_clipboard.HasText());
    ASSERT_TRUE(m_clipboard.GetText(&text));
    EXPECT_EQ(text, QStringLiteral("Evening News\nat six \u00e9t\u00e9"));
    // Nodes alone are no text.
    ASSERT_TRUE(m_clipboard.SetSceneData({1, 2}));
    EXPECT_FALSE(m_clipboard.HasText());
    // Copied text replaces the nodes and reaches other programs as text.
    ASSERT_TRUE(m_clipboard.SetText(QStringLiteral("copied")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));
    EXPECT_FALSE(m_clipboard.HasSceneData());
}

TEST_F(QtSceneClipboardTest, CopiedNodesCarryTheirPictureBesideThem)
{
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const std::vector<uint8_t> dib = orvia::QtImageClipboard::ImageToDib(red);
    ASSERT_FALSE(dib.empty());
    ASSERT_TRUE(m_clipboard.SetSceneDataWithPicture({7, 8, 9}, dib));
    std::vector<uint8_t> back;
    ASSERT_TRUE(m_clipboard.GetSceneData(&back));
    EXPECT_EQ(back, (std::vector<uint8_t>{7, 8, 9}));
    // Other programs (and the image paste) find the picture too.
    orvia::QtImageClipboard images;
    std::vector<uint8_t> picture;
    ASSERT_TRUE(images.GetDib(&picture));
    EXPECT_EQ(picture, dib);
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(QtSceneClipboardTest, AnotherThreadCannotOpenTheClipboard)
{
    bool set = true;
    bool hasText = true;
    std::thread([&] {
        set = m_clipboard.SetSceneData({1});
        hasText = m_clipboard.HasText();
    }).join();
    EXPECT_FALSE(set);
    EXPECT_FALSE(hasText);
}

} // namespace
