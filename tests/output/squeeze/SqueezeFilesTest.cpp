// The squeezeback working files and the squeeze message file, byte for byte.

#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "output/sdboard/squeeze/SqueezeMessageFile.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using orvia::CSqueezeFiles;
using orvia::CSqueezeMessageFile;
using orvia::SqueezeGraphic;
using orvia::SqueezeSettings;

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word)
{
    std::memcpy(bytes.data() + at, &word, sizeof word);
}

bool AllZero(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

struct SqueezeFolder
{
    QTemporaryDir dir;
    std::string Settings() const { return CSqueezeFiles::PathIn(dir.path().toStdString(), CSqueezeFiles::kSettingsFileName); }
    std::string Graphics() const { return CSqueezeFiles::PathIn(dir.path().toStdString(), CSqueezeFiles::kGraphicsFileName); }
};

TEST(SqueezeFiles, AMissingSettingsFileFailsWithItsMessageAndTheFirstWriteMakesIt)
{
    SqueezeFolder folder;
    SqueezeSettings record{};
    record.aStartX = 77;
    std::string error;
    EXPECT_FALSE(CSqueezeFiles::ReadSettings(folder.Settings(), 0, 0, record, &error));
    EXPECT_EQ(error, "Cannot open Squeezeback Initialization file: " + folder.Settings() + " \n File May Be Read Only.");
    EXPECT_EQ(record.aStartX, 77);
    EXPECT_FALSE(CSqueezeFiles::ReadGraphic(folder.Graphics(), 0, *std::make_unique<SqueezeGraphic>(), &error));
    EXPECT_EQ(error, "Cannot open Squeezeback Graphics Initialization file: " + folder.Graphics() +
                         " \n File May Be Read Only.");

    ASSERT_TRUE(CSqueezeFiles::WriteSettings(folder.Settings(), 3, 9, record, &error));
    const auto bytes = ReadAll(folder.Settings());
    ASSERT_EQ(bytes.size(), 31844u);
    EXPECT_EQ(WordAt(bytes, 0), 0x07150001u);
    EXPECT_TRUE(AllZero(bytes.data() + 4, 39 * 796));
    EXPECT_EQ(WordAt(bytes, 4 + 39 * 796), 796u);
    EXPECT_EQ(WordAt(bytes, 4 + 39 * 796 + 60), 77u);
}

// A record written into a file that cannot be written whole (no file may
// grow as large as the one it replaces, as on a full disk) fails with its
// message and leaves every record of the file as it was.
TEST(SqueezeFiles, ARecordThatCannotBeWrittenWholeKeepsTheFile)
{
    SqueezeFolder folder;
    SqueezeSettings record{};
    record.aStartX = 11;
    std::string error;
    ASSERT_TRUE(CSqueezeFiles::WriteSettings(folder.Settings(), 0, 0, record, &error));
    ASSERT_TRUE(CSqueezeFiles::WriteSettings(folder.Settings(), 0, 1, record, &error));
    const auto old = ReadAll(folder.Settings());
    record.aStartX = 22;
    bool written = true;
    {
        orvia::test::ScopedFileSizeLimit full(static_cast<rlim_t>(old.size() - 1));
        ASSERT_TRUE(full.Held());
        written = CSqueezeFiles::WriteSettings(folder.Settings(), 0, 0, record, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Cannot write Squeezeback Initialization file: " + folder.Settings());
    EXPECT_TRUE(ReadAll(folder.Settings()) == old);
    SqueezeSettings read{};
    ASSERT_TRUE(CSqueezeFiles::ReadSettings(folder.Settings(), 0, 0, read, &error));
    EXPECT_EQ(read.aStartX, 11);
}

TEST(SqueezeFiles, AReadClearsTheReservedBytesAndKeepsTheInitialisedFlags)
{
    SqueezeFolder folder;
    SqueezeSettings record{};
    record.startInitialised = 1;
    record.endInitialised = 1;
    record.bEndY = -5;
    ASSERT_TRUE(CSqueezeFiles::WriteSettings(folder.Settings(), 1, 2, record, nullptr));
    auto bytes = ReadAll(folder.Settings());
    const size_t at = 4 + 12 * 796;
    std::memset(bytes.data() + at + 396, 0xAB, 396);
    WriteAll(folder.Settings(), bytes);

    SqueezeSettings read{};
    ASSERT_TRUE(CSqueezeFiles::ReadSettings(folder.Settings(), 1, 2, read, nullptr));
    EXPECT_TRUE(AllZero(read.reserved, sizeof read.reserved));
    EXPECT_EQ(read.startInitialised, 1);
    EXPECT_EQ(read.endInitialised, 1);
    EXPECT_EQ(read.bEndY, -5);
}

TEST(SqueezeFiles, ForeignVersionsWrongSizesAndShortFilesReadAsZeroRecords)
{
    struct Case
    {
        const char* what;
        uint32_t version;
        uint32_t sizeWord;
        size_t cut;  // bytes taken off the end
        bool zero;
    };
    const Case cases[] = {
        {"any lower half of 0x0715", 0x0715ABCD, 796, 0, false},
        {"a foreign upper half", 0x07160001, 796, 0, true},
        {"a wrong size word", 0x07150001, 795, 0, true},
        {"a record cut short", 0x07150001, 796, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SqueezeFolder folder;
        SqueezeSettings record{};
        record.aEndWidth = 360;
        ASSERT_TRUE(CSqueezeFiles::WriteSettings(folder.Settings(), 0, 0, record, nullptr));
        auto bytes = ReadAll(folder.Settings());
        PutWord(bytes, 0, c.version);
        PutWord(bytes, 4, c.sizeWord);
        bytes.resize(bytes.size() - c.cut);
        WriteAll(folder.Settings(), bytes);
        SqueezeSettings read{};
        read.aStartY = 9;
        ASSERT_TRUE(CSqueezeFiles::ReadSettings(folder.Settings(), 0, 0, read, nullptr));
        EXPECT_EQ(read.aEndWidth, c.zero ? 0 : 360);
        EXPECT_EQ(read.aStartY, 0);
    }
}

TEST(SqueezeFiles, GraphicsGoInPlaceWithTheirReservedBytesZeroed)
{
    SqueezeFolder folder;
    auto graphic = std::make_unique<SqueezeGraphic>();
    std::memset(graphic.get(), 0, sizeof *graphic);
    graphic->stored = 1;
    graphic->board = 2;
    graphic->messageNumber = -1;
    std::strcpy(graphic->messageName, "Lower third");
    std::memset(graphic->reserved, 0x5A, sizeof graphic->reserved);
    graphic->picture[0] = 0x11;
    ASSERT_TRUE(CSqueezeFiles::WriteGraphic(folder.Graphics(), 1, *graphic, nullptr));
    EXPECT_EQ(ReadAll(folder.Graphics()).size(), 4u + 2u * 1728652u);

    auto read = std::make_unique<SqueezeGraphic>();
    ASSERT_TRUE(CSqueezeFiles::ReadGraphic(folder.Graphics(), 1, *read, nullptr));
    EXPECT_EQ(read->size, 1728652u);
    EXPECT_EQ(read->board, 2u);
    EXPECT_STREQ(read->messageName, "Lower third");
    EXPECT_TRUE(AllZero(read->reserved, sizeof read->reserved));
    EXPECT_EQ(read->picture[0], 0x11);
    ASSERT_TRUE(CSqueezeFiles::ReadGraphic(folder.Graphics(), 0, *read, nullptr));
    EXPECT_TRUE(AllZero(read.get(), sizeof *read));
}

struct SqueezeSet
{
    SqueezeSettings settings[orvia::kSqueezeCells]{};
    std::vector<std::unique_ptr<SqueezeGraphic>> owned;
    SqueezeGraphic* graphics[orvia::kSqueezeSlots]{};
    SqueezeSet()
    {
        for (auto& graphic : graphics) {
            owned.push_back(std::make_unique<SqueezeGraphic>());
            std::memset(owned.back().get(), 0, sizeof(SqueezeGraphic));
            graphic = owned.back().get();
        }
    }
};

TEST(SqueezeMessageFile, ASavedSetIsItsFullSizeFromTheMarkerAndLoadsBack)
{
    SqueezeFolder folder;
    const std::string path = folder.dir.filePath("42.msg").toStdString();
    SqueezeSet saved;
    for (int32_t cell = 0; cell < orvia::kSqueezeCells; ++cell) {
        saved.settings[cell].size = 796;
        saved.settings[cell].aStartX = cell;
        saved.settings[cell].reserved[0] = 1;
    }
    saved.graphics[9]->stored = 1;
    saved.graphics[9]->picture[5] = 0x77;
    saved.graphics[9]->reserved[3] = 9;
    ASSERT_TRUE(CSqueezeMessageFile::Save(path, saved.settings, saved.graphics));
    const auto bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 17318364u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0x43);
    EXPECT_EQ(bytes[4 + 396], 0);

    SqueezeSet loaded;
    int32_t settingsSeen = 0, graphicsSeen = 0;
    EXPECT_EQ(CSqueezeMessageFile::Load(path, loaded.settings, loaded.graphics,
                                        [&](int32_t, int32_t) { ++settingsSeen; }, [&](int32_t) { ++graphicsSeen; }),
              CSqueezeMessageFile::kLoaded);
    EXPECT_EQ(settingsSeen, 40);
    EXPECT_EQ(graphicsSeen, 10);
    EXPECT_EQ(loaded.settings[orvia::SqueezeCell(3, 9)].aStartX, 39);
    EXPECT_EQ(loaded.graphics[9]->picture[5], 0x77);
    EXPECT_EQ(loaded.graphics[9]->reserved[3], 0);
}

TEST(SqueezeMessageFile, AFileCutShortKeepsWhatWasReadAndAnswersOne)
{
    SqueezeFolder folder;
    const std::string path = folder.dir.filePath("cut.msg").toStdString();
    SqueezeSet saved;
    for (auto& record : saved.settings)
        record.aFrames = 15;
    ASSERT_TRUE(CSqueezeMessageFile::Save(path, saved.settings, saved.graphics));
    auto bytes = ReadAll(path);
    bytes.resize(4 + 796 + 100);
    WriteAll(path, bytes);

    SqueezeSet loaded;
    for (auto& record : loaded.settings)
        record.aFrames = 3;
    EXPECT_EQ(CSqueezeMessageFile::Load(path, loaded.settings, loaded.graphics, {}, {}), CSqueezeMessageFile::kNotLoaded);
    EXPECT_EQ(loaded.settings[0].aFrames, 15);
    EXPECT_EQ(loaded.settings[1].aFrames, 3);
    EXPECT_EQ(CSqueezeMessageFile::Load(folder.dir.filePath("none.msg").toStdString(), loaded.settings,
                                        loaded.graphics, {}, {}),
              CSqueezeMessageFile::kNotLoaded);
}

// A save over an older set that cannot be written whole (no file may grow
// past a megabyte, as on a full disk) fails and keeps the older file.
TEST(SqueezeMessageFile, ASaveThatCannotBeWrittenWholeKeepsTheOldFile)
{
    SqueezeFolder folder;
    const std::string path = folder.dir.filePath("7.msg").toStdString();
    SqueezeSet saved;
    saved.settings[0].aFrames = 15;
    ASSERT_TRUE(CSqueezeMessageFile::Save(path, saved.settings, saved.graphics));
    const auto old = ReadAll(path);
    saved.settings[0].aFrames = 30;
    {
        orvia::test::ScopedFileSizeLimit full(1 << 20);
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(CSqueezeMessageFile::Save(path, saved.settings, saved.graphics));
    }
    EXPECT_TRUE(ReadAll(path) == old);
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("7.msg")});
}

} // namespace
