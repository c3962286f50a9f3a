// The texture pool's bookkeeping, without a GL context: keys, references,
// look-ups, failures, pictures, the report and the missing-image list. (The
// GL side is in TextureManagerGLTest.)

#include "RenderTestSupport.h"

#include "platform/prompt/PromptCollector.h"
#include "render/Dib.h"
#include "render/ImageFileReader.h"
#include "render/MissingImageList.h"
#include "render/PixelBlock.h"
#include "render/PixelFrame.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace orvia::test {
namespace {

class TextureManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<CMissingImageList>().Clear(); }
    void TearDown() override { orvia::ServiceOrDefault<CMissingImageList>().Clear(); }

    QString Picture(const std::string& name, int width = 8, int height = 6)
    {
        return QString::fromStdString(WriteTestPng(dir, name, QuadrantPicture(width, height)));
    }

    TempDir dir;
    TextureLogCapture log;
    CTextureManager pool;
};

TEST_F(TextureManagerTest, KeysCarryOnlyTheBitsThatMakeADifferentTexture)
{
    const QString name = QStringLiteral("C:\\Pics\\a.png");
    EXPECT_EQ(CTextureManager::MakeKey(name, 0), name);
    EXPECT_EQ(CTextureManager::MakeKey(name, kTexRGBOrder | kTexNoMipmaps | kTexNoReference | kTexFromLoader), name);
    EXPECT_EQ(CTextureManager::MakeKey(name, kTexExactSize), name + "|0x40");
    EXPECT_EQ(CTextureManager::MakeKey(name, kTexRectangle | kTexBelow32Bits | 0x1), name + "|0x30");
}

TEST_F(TextureManagerTest, TwoRetrievalsShareOneEntryAndTheLastReleaseRemovesIt)
{
    const QString path = Picture("shared.png");
    TexData first;
    TexData second;
    ASSERT_TRUE(pool.RetrieveTexture(&first, path, kTexNoMipmaps));
    ASSERT_TRUE(pool.RetrieveTexture(&second, path, kTexNoMipmaps));
    EXPECT_EQ(first.pTexId, second.pTexId) << "one texture";
    EXPECT_EQ(first.pPixels, second.pPixels);
    EXPECT_EQ(pool.EntryCount(), 1u);
    TextureDroplet* entry = pool.FindTexture(path, kTexNoMipmaps);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nRefCount.load(), 2);
    EXPECT_EQ(first.nExtra, 4);
    EXPECT_EQ(first.strWideName, path);

    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
    EXPECT_EQ(entry->nRefCount.load(), 1);
    EXPECT_EQ(pool.EntryCount(), 1u);
    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(pool.FindTexture(path, kTexNoMipmaps), nullptr);
    EXPECT_EQ(pool.ImageCount(), 0u) << "the picture goes with its last entry";
    EXPECT_EQ(pool.PixelBytes(), 0u);
    EXPECT_TRUE(log.Has("DELETED"));

    EXPECT_FALSE(pool.Release(path, kTexNoMipmaps));
    EXPECT_TRUE(log.Has("CANNOT FIND " + path.toStdString() + " to decrement", 7));
}

TEST_F(TextureManagerTest, ParametersAndKeyBitsMakeSeparateEntriesSharingThePicture)
{
    const QString path = Picture("params.png");
    TexParams nearest;
    nearest.minFilter = nearest.magFilter = 0x2600;
    TexData a, b, c;
    ASSERT_TRUE(pool.RetrieveTexture(&a, path, 0));
    ASSERT_TRUE(pool.RetrieveTexture(&b, path, 0, &nearest));
    ASSERT_TRUE(pool.RetrieveTexture(&c, path, kTexExactSize));
    EXPECT_EQ(pool.EntryCount(), 3u);
    EXPECT_NE(a.pTexId, b.pTexId);
    EXPECT_NE(a.pTexId, c.pTexId);
    EXPECT_EQ(a.pPixels, b.pPixels) << "the picture is read once";
    EXPECT_EQ(pool.ImageCount(), 1u);
    EXPECT_EQ(pool.PixelBytes(), 8u * 6u * 4u);
    EXPECT_TRUE(pool.Release(path, 0, &nearest));
    EXPECT_FALSE(pool.Release(path, 0, &nearest)) << "its only reference is gone";
    EXPECT_NE(pool.FindTexture(path, 0), nullptr) << "the other entries stay";
}

TEST_F(TextureManagerTest, NoReferenceRequestsAndNarrowNames)
{
    const QString path = Picture("noref.png");
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoReference));
    TextureDroplet* entry = pool.FindTexture(path, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nRefCount.load(), 0);
    ASSERT_TRUE(pool.RetrieveTexture(&record, path.toStdString().c_str(), 0));
    EXPECT_EQ(entry->nRefCount.load(), 1);
    EXPECT_EQ(record.strName, path.toStdString());
    TexData byName;
    EXPECT_TRUE(pool.GetTextureByName(&byName, path.toStdString().c_str(), 0));
    EXPECT_EQ(byName.pTexId, record.pTexId);
    EXPECT_EQ(entry->nRefCount.load(), 1) << "a look-up by name takes no reference";
    EXPECT_TRUE(pool.Release(path.toStdString().c_str(), 0));
}

TEST_F(TextureManagerTest, MissingCorruptAndClearNamesGiveTheEmptyRecord)
{
    const QString missing = QString::fromStdString(dir.file("missing.png"));
    const QString corrupt = QString::fromStdString(WriteCorruptFile(dir, "corrupt.png"));
    const QString truncated =
        QString::fromStdString(WriteTruncatedPng(dir, "truncated.png", QuadrantPicture(50, 50), 100));
    // Unreadable: a folder under a picture's name.
    const QString folder = QString::fromStdString(dir.file("folder.png"));
    ASSERT_TRUE(std::filesystem::create_directory(folder.toStdString()));
    const struct {
        QString name;
        bool listedMissing;
    } cases[] = {{missing, true}, {corrupt, false}, {truncated, false}, {folder, false}};
    for (const auto& c : cases) {
        TexData record;
        record.pTexId = reinterpret_cast<uint32_t*>(0x1);  // overwritten
        EXPECT_FALSE(pool.RetrieveTexture(&record, c.name, 0)) << c.name.toStdString();
        EXPECT_TRUE(record.IsEmpty());
        EXPECT_TRUE(log.Has("Cannot load image " + c.name.toStdString(), 7)) << c.name.toStdString();
        EXPECT_EQ(orvia::ServiceOrDefault<CMissingImageList>().Names().contains(c.name), c.listedMissing) << c.name.toStdString();
        TexInfo info;
        EXPECT_FALSE(pool.GetTexInfoDefault(&info, c.name));
        EXPECT_FALSE(info.HasSize());
    }
    EXPECT_FALSE(pool.FindImage(nullptr, missing));
    TexData record;
    EXPECT_FALSE(pool.RetrieveTexture(&record, QStringLiteral("[clear]"), 0));
    EXPECT_FALSE(pool.RetrieveTexture(&record, QString(), 0));
    EXPECT_EQ(pool.EntryCount(), 0u);

    // The file appears: the next request finds it and takes it off the list.
    WriteTestPng(dir, "missing.png", QuadrantPicture(4, 4));
    EXPECT_TRUE(pool.RetrieveTexture(&record, missing, 0));
    EXPECT_FALSE(orvia::ServiceOrDefault<CMissingImageList>().Names().contains(missing));
}

// A texture its owner fills (a movie's frames): registered without a
// picture, shared by name, described as registered and as filled, never a
// missing file, and gone with its last reference.
TEST_F(TextureManagerTest, AnOwnerFilledEntryHasNoPictureAndIsNeverAMissingFile)
{
    const QString name = QStringLiteral("<MOVIEFILE> Clip:0x1234");
    const uint32_t flags = kTexRGBOrder | kTexTopDown | kTexBelow32Bits | kTexExactSize;
    TexInfo shape;
    shape.nWidth = 64;
    shape.nHeight = 48;
    shape.nTexWidth = 64;
    shape.nTexHeight = 48;

    TexData absent;
    EXPECT_FALSE(pool.RetrieveTexture(&absent, name, flags)) << "nothing registered yet";
    EXPECT_FALSE(pool.FindImage(nullptr, name));
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().IsEmpty()) << "a name its owner fills is no file";
    EXPECT_FALSE(log.Has("Cannot load image", 7));

    TexData record;
    ASSERT_TRUE(pool.RegisterOwnerTexture(&record, name, flags, shape));
    ASSERT_NE(record.pTexId, nullptr);
    EXPECT_EQ(record.TextureName(), 0u) << "filled by the owner's first upload";
    EXPECT_EQ(record.pPixels, nullptr);
    EXPECT_EQ(pool.EntryCount(), 1u);
    EXPECT_EQ(pool.ImageCount(), 0u);

    ASSERT_TRUE(pool.FillOwnerTexture(name, flags, 77, 64, 48));
    EXPECT_EQ(*record.pTexId, 77u) << "the record reads what the owner filled in";
    TexInfo info;
    ASSERT_TRUE(pool.GetTexInfo(&info, name, flags, nullptr));
    EXPECT_EQ(info.nTexName, 77u);
    EXPECT_EQ(info.nWidth, 64);
    EXPECT_EQ(info.nTexHeight, 48);
    EXPECT_EQ(info.nFlags, flags);

    // Another holder shares the entry; a request is answered without an upload.
    TexData shared;
    ASSERT_TRUE(pool.RetrieveTexture(&shared, name, flags));
    EXPECT_EQ(shared.pTexId, record.pTexId);
    EXPECT_EQ(shared.TextureName(), 77u);
    EXPECT_FALSE(log.Has("UPLOAD", 7));
    EXPECT_TRUE(pool.Release(name, flags));
    EXPECT_EQ(pool.EntryCount(), 1u);
    EXPECT_TRUE(pool.Release(name, flags));
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_FALSE(pool.FillOwnerTexture(name, flags, 77, 64, 48)) << "the entry went";
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().IsEmpty());

    // Only names of the owners' kind, and never over a picture's entry.
    const QString picture = Picture("picture.png");
    EXPECT_FALSE(pool.RegisterOwnerTexture(&record, picture, flags, shape));
    EXPECT_TRUE(record.IsEmpty());
    orvia::ServiceOrDefault<CMissingImageList>().Update(name, false);
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().IsEmpty());
}

TEST_F(TextureManagerTest, StoredWindowsNamesAreFoundWithoutRegardToCase)
{
    Picture("Mixed.PNG");
    // A path as a message from another machine spells it.
    const QString stored = QString::fromStdString(dir.path() + "/mixed.png").replace('/', '\\');
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, stored, 0));
    EXPECT_EQ(record.strWideName, stored);
}

TEST_F(TextureManagerTest, DescriptionsOfEntriesAndLayers)
{
    const QString path = Picture("info.png", 10, 4);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexExactSize | kTexNoMipmaps));
    TexInfo info;
    ASSERT_TRUE(pool.GetTexInfo(&info, path, kTexExactSize, nullptr));
    EXPECT_EQ(info.nWidth, 10);
    EXPECT_EQ(info.nHeight, 4);
    EXPECT_EQ(info.nFlags & (kTexRGBOrder | kTexTopDown | kTexNoMipmaps),
              kTexRGBOrder | kTexTopDown | kTexNoMipmaps);
    EXPECT_EQ(info.nTexName, 0u) << "nothing uploaded without a context";
    EXPECT_EQ(info.strName, path);
    EXPECT_FALSE(pool.GetTexInfoDefault(&info, path)) << "other key bits, other entry";

    const QString psd = QString::fromStdString(WriteLayeredPsd(
        dir, "doc.psd", 64, 32, {{20, 10, 5, 7, "red", "Title"}, {8, 8, 30, 3, "blue", ";;;"}}));
    EXPECT_EQ(pool.GetLayerCount(psd, 0x42), 2);
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, psd + "[0]"));
    EXPECT_EQ(info.nWidth, 20);
    EXPECT_EQ(info.nHeight, 10);
    EXPECT_EQ(info.nLeft, 5);
    EXPECT_EQ(info.nTop, 7);
    EXPECT_EQ(info.nTransparency, 0);
    EXPECT_EQ(info.strName, QStringLiteral("Title"));
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, psd + "[1]"));
    EXPECT_EQ(info.nLeft, 30);
    EXPECT_FALSE(pool.GetTexInfoDefault(&info, psd + "[2]"));
    EXPECT_FALSE(info.HasSize());

    ASSERT_TRUE(pool.RetrieveTexture(&record, psd + "[1]", 0));
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, psd + "[1]"));
    EXPECT_EQ(info.nWidth, 8);
    EXPECT_EQ(info.strName, QStringLiteral(";;;")) << "a layer entry describes itself by the layer's name";
}

TEST_F(TextureManagerTest, RekeyMovesSharesOrSplits)
{
    const QString path = Picture("rekey.png");
    TexParams oldParams;
    TexParams newParams;
    newParams.wrap = 0x812F;
    TexData record;

    // Alone: the entry changes its parameters.
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0, &oldParams));
    TexData* moved = pool.Rekey(path, oldParams, newParams);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->pTexId, record.pTexId);
    EXPECT_EQ(pool.FindTexture(path, 0, &oldParams), nullptr);
    EXPECT_EQ(pool.EntryCount(), 1u);

    // Shared: the other user keeps the old entry, the caller gets a new one.
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0, &newParams));
    TexParams third = newParams;
    third.texGen = 1;
    TexData* split = pool.Rekey(path, newParams, third);
    ASSERT_NE(split, nullptr);
    EXPECT_NE(split->pTexId, record.pTexId);
    EXPECT_EQ(split->pPixels, record.pPixels) << "the new entry shares the pixels";
    EXPECT_EQ(pool.FindTexture(path, 0, &newParams)->nRefCount.load(), 1);
    EXPECT_EQ(pool.FindTexture(path, 0, &third)->nRefCount.load(), 1);

    // An entry already under the new parameters takes the reference.
    TexData* joined = pool.Rekey(path, newParams, third);
    EXPECT_EQ(joined, static_cast<TexData*>(pool.FindTexture(path, 0, &third)));
    EXPECT_EQ(pool.FindTexture(path, 0, &third)->nRefCount.load(), 2);
    EXPECT_EQ(pool.FindTexture(path, 0, &newParams), nullptr) << "its last reference moved away";

    EXPECT_EQ(pool.Rekey(path, oldParams, newParams), nullptr);
}

TEST_F(TextureManagerTest, HandedPixelsAreTakenOnce)
{
    PixelBlock* block = PixelBlock::Create(4, 2, 4);
    ASSERT_NE(block, nullptr);
    const QString name = QStringLiteral("<MOVIEFILE> clip:0x1");
    ASSERT_TRUE(pool.AddPixels(name, block, kTexRGBOrder, 0, 40, 20, nullptr, true));
    PixelBlock* second = PixelBlock::Create(4, 2, 4);
    EXPECT_FALSE(pool.AddPixels(name, second, kTexRGBOrder, 0, 40, 20, nullptr, true));
    PixelBlock::Free(second);
    EXPECT_FALSE(pool.AddPixels(QStringLiteral("empty"), nullptr, 0, 0, 1, 1, nullptr, false));

    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, kTexRGBOrder));
    EXPECT_EQ(record.pPixels, block);
    TexInfo info;
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, name));
    EXPECT_EQ(info.nWidth, 40) << "shown at the size the caller gave";
    EXPECT_EQ(info.nFlags & kTexTopDown, 0u) << "flipped rows are bottom row first";
    EXPECT_TRUE(pool.Release(name, 0));
    EXPECT_EQ(pool.EntryCount(), 0u);  // the pool freed the block with its entry
}

TEST_F(TextureManagerTest, PurgingForgetsPicturesAndUnusedEntries)
{
    const QString path = Picture("purge.png", 8, 6);
    TexData record;
    ASSERT_TRUE(pool.FindImage(nullptr, path, 2, 1));
    EXPECT_EQ(pool.ImageCount(), 2u) << "under its name and its surface name";
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0));

    // A released entry whose pixels are kept lingers until the purge.
    ASSERT_TRUE(pool.Release(path, 0, nullptr, true));
    EXPECT_EQ(pool.EntryCount(), 1u);
    EXPECT_EQ(pool.Purge(), 3u) << "the entry and the picture under its two names";
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(pool.ImageCount(), 0u);

    // Purging a name makes the next request read the changed file.
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0));
    WriteTestPng(dir, "purge.png", QuadrantPicture(16, 12));
    TexInfo info;
    ASSERT_TRUE(pool.Purge(path));
    EXPECT_FALSE(pool.Purge(path));
    ASSERT_TRUE(pool.FindImage(nullptr, path));
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, path, kTexNoReference));
    EXPECT_EQ(info.nWidth, 16) << "the size of the file as read last";
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, path, 0));
    EXPECT_EQ(info.nWidth, 8) << "the entry keeps its pixels until it is reloaded";
}

TEST_F(TextureManagerTest, DibsBecomeEntries)
{
    CDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 24));
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, QStringLiteral("pasted"), 0, nullptr, &dib));
    TexInfo info;
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, QStringLiteral("pasted")));
    EXPECT_EQ(info.nWidth, 3);
    EXPECT_EQ(info.nFlags & (kTexRGBOrder | kTexTopDown | kTexBelow32Bits), kTexBelow32Bits)
        << "a DIB is BGR, bottom row first";
    CDib empty;
    EXPECT_FALSE(pool.RetrieveTexture(&record, QStringLiteral("blank"), 0, nullptr, &empty));
}

TEST_F(TextureManagerTest, XmpTravelsWithThePicture)
{
    const QString path = Picture("xmp.png");
    EXPECT_FALSE(pool.SetXmp(path, 0, nullptr, "<x/>"));
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0));
    EXPECT_EQ(pool.GetXmp(path, 0, nullptr), "");
    EXPECT_TRUE(pool.SetXmp(path, 0, nullptr, "<x:xmpmeta/>"));
    EXPECT_EQ(pool.GetXmp(path, 0, nullptr), "<x:xmpmeta/>");
}

TEST_F(TextureManagerTest, AlphaBorderIsExchangedIntoTheEntrysOwnPixels)
{
    const QString path = Picture("border.png", 6, 4);
    TexData a, b;
    ASSERT_TRUE(pool.RetrieveTexture(&a, path, 0));
    TexParams other;
    other.wrap = 0x812F;
    ASSERT_TRUE(pool.RetrieveTexture(&b, path, 0, &other));
    TextureDroplet* entry = pool.FindTexture(path, 0);
    ASSERT_TRUE(entry->ApplyAlphaBorder(true, nullptr));
    EXPECT_NE(entry->pPixels, b.pPixels) << "the shared picture stays untouched";
    EXPECT_EQ(entry->nFlags & kTexAlphaBorder, kTexAlphaBorder);
    ASSERT_NE(entry->pFrame, nullptr);
    EXPECT_EQ(entry->pPixels->pBits[3], 0) << "the corner is clear";
    EXPECT_EQ(entry->pPixels->pBits[(1 * 6 + 1) * 4 + 3], 255) << "inside stays";
    EXPECT_EQ(b.pPixels->pBits[3], 255);

    auto* wrong = new CPixelFrame(3, 3);
    EXPECT_TRUE(entry->ApplyAlphaBorder(true, wrong));
    EXPECT_TRUE(log.Has("ALPHA BORDER wrong size (3 x 3)", 7));
    EXPECT_EQ(entry->nFlags & kTexAlphaBorder, 0u);
}

TEST_F(TextureManagerTest, ReportListsThePool)
{
    const QString path = Picture("report.png", 8, 6);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexExactSize));
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexExactSize));
    pool.RetrieveTexture(&record, QString::fromStdString(dir.file("gone.png")), 0);
    pool.NoteSceneRead(QStringLiteral("Election night"));
    pool.SetReportPath(dir.file("reports/TextureReport.txt"));
    ASSERT_TRUE(pool.WriteReport(0));

    const std::string text = readFile(dir.file("reports/TextureReport.txt"));
    EXPECT_NE(text.find("Orvia texture report\n"), std::string::npos);
    EXPECT_NE(text.find("Scene\tElection night\n"), std::string::npos);
    EXPECT_NE(text.find("Entries\t1\n"), std::string::npos);
    EXPECT_NE(text.find("2\t0\t0\t0x0000\t8\t6\t8\t6\t0x0043\t0\t" + path.toStdString() + "|0x40\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("8\t6\t192\t" + path.toStdString() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Missing]\n" + dir.file("gone.png") + "\n"), std::string::npos) << text;

    EXPECT_TRUE(pool.WriteReport(1));
    EXPECT_TRUE(log.Has("Entries\t1", 8));
    pool.SetReportPath("/proc/no-such-folder/report.txt");
    EXPECT_FALSE(pool.WriteReport(0));
    EXPECT_TRUE(log.Has("Cannot write the texture report", 7));
}

TEST_F(TextureManagerTest, MissingImagesAreReportedForTheSceneRead)
{
    TexData record;
    pool.RetrieveTexture(&record, QString::fromStdString(dir.file("a.png")), 0);
    pool.RetrieveTexture(&record, QString::fromStdString(dir.file("b.png")), 0);
    pool.RetrieveTexture(&record, QString::fromStdString(dir.file("a.png")), 0);
    pool.NoteSceneRead(QString());
    EXPECT_EQ(pool.LastSceneName(), QStringLiteral("Untitled"));

    PromptCollector prompts;
    EXPECT_TRUE(pool.ReportMissingImages());
    ASSERT_EQ(prompts.Count(), 1u);
    const PromptRecord shown = prompts.Records().front();
    EXPECT_EQ(shown.icon, PromptIcon::Warning);
    EXPECT_EQ(shown.text, QString::fromStdString("The following 2 images for \"Untitled\" could not be located:\n\n" +
                                                 dir.file("a.png") + "\n" + dir.file("b.png") + "\n"));
    pool.ClearMissingImages();
    EXPECT_FALSE(pool.ReportMissingImages(QStringLiteral("Next")));
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(TextureManagerTest, ThumbnailsComeFromThePool)
{
    const QString path = Picture("thumb.png", 20, 10);
    int width = 0, height = 0;
    const auto thumbnail = pool.GetThumbnailBitmap(path, 16, &width, &height);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 16);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(pool.ImageCount(), 1u);
    EXPECT_EQ(pool.GetThumbnailBitmap(QString::fromStdString(dir.file("no.png")), 16, &width, &height), nullptr);
}

TEST_F(TextureManagerTest, ThreadsRetrievingTheSameNameShareOneEntry)
{
    const QString path = Picture("threads.png", 64, 64);
    std::vector<std::thread> threads;
    std::vector<TexData> records(8);
    for (size_t i = 0; i < records.size(); ++i)
        threads.emplace_back([&, i] { pool.RetrieveTexture(&records[i], path, 0); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.EntryCount(), 1u);
    EXPECT_EQ(pool.FindTexture(path, 0)->nRefCount.load(), 8);
    for (const TexData& record : records)
        EXPECT_EQ(record.pTexId, records.front().pTexId);
}

} // namespace
} // namespace orvia::test
