// The node clipboard over Qt's clipboard (offscreen platform).

#include "app/QtSceneClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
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

TEST_F(QtSceneClipboardTest, AnotherThreadCannotOpenTheClipboard)
{
    bool set = true;
    std::thread([&] { set = m_clipboard.SetSceneData({1}); }).join();
    EXPECT_FALSE(set);
}

} // namespace
