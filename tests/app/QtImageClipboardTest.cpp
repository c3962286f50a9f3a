// The image clipboard over Qt's clipboard (offscreen platform): a 2D image
// copied and pasted back, pictures other programs put there (an image, a BMP
// file), bad clipboard contents, and a thread that may not use it.

#include "app/QtImageClipboard.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "render/PixelBlock.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using orvia::QtImageClipboard;

class QtClipboard : public ::testing::Test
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
        // Lives as long as the test program.
        new QGuiApplication(argc, argv);
    }
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }

    // A width x height image of 4-byte RGBA pixels, byte k of pixel i = i * 4 + k.
    static void GivePixels(C2DObjectPrimitive& image, int32_t width, int32_t height)
    {
        PixelBlock* block = PixelBlock::Create(width, height, 4);
        for (int32_t i = 0; i < width * height * 4; ++i)
            block->pBits[i] = static_cast<uint8_t>(i);
        image.SetPixels(block);
        image.m_nWidth = width;
        image.m_nHeight = height;
        image.m_nBytesPerPixel = 4;
    }

    QtImageClipboard m_clipboard;
    orvia::ScopedService<orvia::IImageClipboard> m_clipboardService{&m_clipboard};
};

TEST_F(QtClipboard, CopiedImagePastesBack)
{
    C2DObjectPrimitive source;
    GivePixels(source, 4, 2);
    const std::vector<uint8_t> expected = source.MakeClipboardDib();
    ASSERT_EQ(expected.size(), 40u + 24u);
    ASSERT_TRUE(source.CopyToClipboard());

    // Other programs see a picture.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/bmp")));
    const QImage seen = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(seen.size(), QSize(4, 2));

    ASSERT_TRUE(m_clipboard.HasDib());
    std::vector<uint8_t> dib;
    ASSERT_TRUE(m_clipboard.GetDib(&dib));
    EXPECT_EQ(dib, expected);

    C2DObjectPrimitive target;
    ASSERT_TRUE(target.PasteFromClipboard());
    EXPECT_EQ(target.m_nWidth, 4);
    EXPECT_EQ(target.m_nHeight, 2);
}

TEST_F(QtClipboard, PictureOfAnotherProgramBecomesA24BitDib)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(10, 20, 30));  // top-left
    image.setPixel(2, 1, qRgb(40, 50, 60));  // bottom-right
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(m_clipboard.HasDib());
    std::vector<uint8_t> dib;
    ASSERT_TRUE(m_clipboard.GetDib(&dib));
    // 3 pixels of 3 bytes padded to 12-byte rows, bottom row first, BGR.
    ASSERT_EQ(dib.size(), 40u + 24u);
    EXPECT_EQ(dib[14], 24);
    const uint8_t* bottom = dib.data() + 40;
    const uint8_t* top = dib.data() + 40 + 12;
    EXPECT_EQ((std::vector<uint8_t>{top[0], top[1], top[2]}), (std::vector<uint8_t>{30, 20, 10}));
    EXPECT_EQ((std::vector<uint8_t>{bottom[6], bottom[7], bottom[8]}), (std::vector<uint8_t>{60, 50, 40}));
}

TEST_F(QtClipboard, BmpFileLosesItsFileHeader)
{
    C2DObjectPrimitive source;
    GivePixels(source, 2, 2);
    const std::vector<uint8_t> packed = source.MakeClipboardDib();
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    file.append(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed.size()));
    auto* mime = new QMimeData();
    mime->setData(QStringLiteral("image/bmp"), file);
    QGuiApplication::clipboard()->setMimeData(mime);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(m_clipboard.GetDib(&dib));
    EXPECT_EQ(dib, packed);
}

TEST_F(QtClipboard, BadContentsAreRefused)
{
    // A BMP that is only its signature, and nothing else to fall back on.
    auto* mime = new QMimeData();
    mime->setData(QStringLiteral("image/bmp"), QByteArray("BM\x01\x02", 4));
    QGuiApplication::clipboard()->setMimeData(mime);
    std::vector<uint8_t> dib;
    EXPECT_FALSE(m_clipboard.GetDib(&dib));
    C2DObjectPrimitive target;
    EXPECT_FALSE(target.PasteFromClipboard());

    // Headers that promise more than the bytes hold, or impossible sizes.
    std::vector<uint8_t> header(40, 0);
    header[0] = 40;
    auto setWord = [&](size_t at, uint32_t value) { std::memcpy(header.data() + at, &value, 4); };
    struct Case
    {
        const char* name;
        int32_t width, height;
        uint16_t bits;
        uint32_t headerSize;
    };
    const Case cases[] = {
        {"rows missing", 100, 100, 24, 40},
        {"huge", 0x7FFFFFFF, 0x7FFFFFFF, 32, 40},
        {"negative width", -4, 4, 24, 40},
        {"zero height", 4, 0, 24, 40},
        {"eight bits", 4, 4, 8, 40},
        {"header beyond the bytes", 1, 1, 24, 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWord(0, c.headerSize);
        setWord(4, static_cast<uint32_t>(c.width));
        setWord(8, static_cast<uint32_t>(c.height));
        std::memcpy(header.data() + 14, &c.bits, 2);
        EXPECT_TRUE(QtImageClipboard::DibToImage(header).isNull());
    }
    EXPECT_TRUE(QtImageClipboard::DibToImage({1, 2, 3}).isNull());
    EXPECT_TRUE(QtImageClipboard::ImageToDib(QImage()).empty());
    // A short packed DIB is not put on the clipboard.
    EXPECT_FALSE(m_clipboard.SetDib({1, 2, 3}));
}

TEST_F(QtClipboard, OtherThreadsFindItClosed)
{
    C2DObjectPrimitive source;
    GivePixels(source, 2, 2);
    const std::vector<uint8_t> packed = source.MakeClipboardDib();
    bool set = true;
    bool has = true;
    std::thread worker([&] {
        set = m_clipboard.SetDib(packed);
        has = m_clipboard.HasDib();
    });
    worker.join();
    EXPECT_FALSE(set);
    EXPECT_FALSE(has);
}

} // namespace
