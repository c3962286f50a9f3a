// Template data messages: W writes the file, C, F and U change its fields in
// place, U also updates text on air. Through the command processor, with the
// message folder in a temporary folder.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/TemplateDataFile.h"
#include "remote/VLCmdProcess.h"
#include "support/FifoRescue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

using orvia::test::FakeRemoteMainFrame;
using orvia::test::FifoRescue;
using orvia::test::RecordingConnection;
using orvia::test::readFile;
using orvia::test::writeFile;

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// The 0x9A bytes before the text of a byte-text file with length word `word`.
std::string ExpectedHeader(int word)
{
    std::string header = Bytes({0x00, 0x00, 0x02, 0xC2, 0x00, 0x00, 0x00, 0x08});
    header += std::string("Template Data Message") + '\0';
    header += std::string(98, '\0');
    header += std::string(8, '\0');
    header += Bytes({0x04, 0x00});
    for (int i = 0; i < 7; ++i)
        header += Bytes({0xAB, 0xCD});
    header += Bytes({(word >> 8) & 0xFF, word & 0xFF});
    return header;
}

class TemplateDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.SetMessageDirectory(folder.path());
        writeFile(folder.file("00000500.orv"), "an ordinary message");
    }

    std::string Run(const std::string& command)
    {
        CCommandBuffer buffer;
        const std::string bytes = command + "\r";
        processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
        return connection.Take();
    }

    FakeRemoteMainFrame mainFrame;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::test::TempDir folder;
    orvia::test::TempDir outsideFolder;
    CVLCmdProcess processor;
    RecordingConnection connection;
};

TEST_F(TemplateDataTest, WriteStoresTheTemplateDataMessageByteForByte)
{
    EXPECT_EQ(Run("W\\1234\\500\\01 Hello\\02 World\\\\"), "*\r\n");
    const std::string expected = ExpectedHeader(11) + "W\\00001234\\00000500\\01 Hello\\02 World\\\\\r" + '\0';
    EXPECT_EQ(readFile(folder.file("00001234.orv")), expected);
    EXPECT_EQ(orvia::vexlan::ReadMessageKind(folder.file("00001234.orv")), orvia::vexlan::MessageKind::TemplateData);
}

TEST_F(TemplateDataTest, WriteRefusesATemplateThatIsNotAnOrdinaryMessage)
{
    ASSERT_EQ(Run("W\\1234\\500\\01 Hello\\\\"), "*\r\n");
    EXPECT_EQ(Run("W\\1235\\1234\\01 Hello\\\\"), "000040b3\r\n");
    EXPECT_EQ(Run("W\\1235\\777\\01 Hello\\\\"), "000040b3\r\n");
    EXPECT_EQ(Run("W\\1235\\\\"), "000040b3\r\n");
    EXPECT_EQ(Run("W\\" + std::string(300, '7') + "\\500\\01 x\\\\"), "00004191\r\n");
}

TEST_F(TemplateDataTest, WriteTargetMustBeOnePlainName)
{
    const char* const refused[] = {"W\\..\\500\\01 x\\\\", "W\\a/b\\500\\01 x\\\\", "W\\C:evil\\500\\01 x\\\\",
                                   "W\\.\\500\\01 x\\\\"};
    for (const char* command : refused)
        EXPECT_EQ(Run(command), "0000200c\r\n") << command;
    EXPECT_EQ(Run("W\\Lower Third\\500\\01 x\\\\"), "*\r\n");
    EXPECT_EQ(readFile(folder.file("Lower Third.orv")).substr(0x9A), std::string("W\\Lower Third\\500\\01 x\\\\\r") + '\0');
}

TEST_F(TemplateDataTest, ColourAndFontTagsReplaceTheirKindAndKeepTheOther)
{
    ASSERT_EQ(Run("W\\1234\\500\\01 Hello\\02 World\\\\"), "*\r\n");
    EXPECT_EQ(Run("F\\1234\\1\\3\\\\"), "*\r\n");
    EXPECT_EQ(Run("C\\1234\\1\\2\\\\"), "*\r\n");
    EXPECT_EQ(Run("C\\1234\\1\\7\\\\"), "*\r\n");
    const std::string text = "W\\00001234\\00000500\\01 Hello\\\t[F03]\t[C07]02 World\\\\";
    const std::string file = readFile(folder.file("00001234.orv"));
    EXPECT_EQ(file.substr(0x9A), text + "\r" + '\0');
    const int word = static_cast<int>(text.size() / 2 + 1);
    EXPECT_EQ(file.substr(0x98, 2), Bytes({(word >> 8) & 0xFF, word & 0xFF}));
}

TEST_F(TemplateDataTest, FieldCommandErrors)
{
    ASSERT_EQ(Run("W\\1234\\500\\01 Hello\\02 World\\\\"), "*\r\n");
    const std::string before = readFile(folder.file("00001234.orv"));
    struct Case
    {
        const char* command;
        const char* reply;
    };
    const Case cases[] = {
        {"F\\1234\\1\\21\\\\", "0000412f\r\n"},
        {"C\\1234\\1\\17\\\\", "0000412f\r\n"},
        {"C\\1234\\1\\x\\\\", "0000412f\r\n"},
        {"C\\1234\\2\\1\\\\", "000041d4\r\n"},
        {"U\\1234\\5\\text\\\\", "000041d4\r\n"},
        {"C\\1234\\\\", "00004191\r\n"},
        {"C\\\\", "00004191\r\n"},
        {"C\\9999\\1\\1\\\\", "0000412c\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.command), c.reply) << c.command;
    EXPECT_EQ(readFile(folder.file("00001234.orv")), before);
}

// A message name whose file is no regular file (a FIFO, a folder) is no
// message: the existence check V\5\8, W's template and C, F and U answer at
// once and write nothing. A FIFO was opened waiting for a writer, which held
// the command (with "Synchronous Telnet" the whole program) until one came.
TEST_F(TemplateDataTest, FifosAndFoldersInAMessagesPlaceAreNoMessages)
{
    const std::string fifo = folder.file("00000600.orv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.file("00000601.orv").c_str(), 0700), 0);
    FifoRescue rescue(fifo);
    struct Case
    {
        const char* command;
        const char* reply;
    };
    const Case cases[] = {
        {"V\\5\\8\\600\\\\", "000040b3\r\n"},
        {"V\\5\\8\\601\\\\", "000040b3\r\n"},
        {"W\\1234\\600\\01 Hello\\\\", "000040b3\r\n"},
        {"W\\1235\\601\\01 Hello\\\\", "000040b3\r\n"},
        {"C\\600\\0\\1\\\\", "0000412c\r\n"},
        {"F\\601\\0\\4\\\\", "0000412c\r\n"},
        {"U\\600\\0\\text\\\\", "0000412c\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.command), c.reply) << c.command;
    EXPECT_FALSE(std::filesystem::exists(folder.file("00001234.orv")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("00001235.orv")));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the FIFO stays as it was";
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("00000601.orv")));
}

TEST_F(TemplateDataTest, FieldCommandsLeaveAFileWithoutTheMarkerUntouched)
{
    writeFile(folder.file("00000777.orv"), std::string(0x9A, 'x') + "W\\1\\2\\a\\b\\\\\r");
    const std::string before = readFile(folder.file("00000777.orv"));
    EXPECT_EQ(Run("C\\777\\0\\1\\\\"), "0000412c\r\n");
    EXPECT_EQ(Run("U\\777\\0\\new\\\\"), "0000412c\r\n");
    EXPECT_EQ(readFile(folder.file("00000777.orv")), before);
}

TEST_F(TemplateDataTest, UpdateReplacesTheStoredFieldText)
{
    ASSERT_EQ(Run("W\\1234\\500\\01 Hello\\02 World\\\\"), "*\r\n");
    EXPECT_EQ(Run("U\\1234\\0\\Goodbye\\\\"), "*\r\n");
    EXPECT_EQ(readFile(folder.file("00001234.orv")).substr(0x9A),
              std::string("W\\00001234\\00000500\\Goodbye\\02 World\\\\\r") + '\0');
}

TEST_F(TemplateDataTest, UpdateOnAirKeepsBracedBackslashes)
{
    EXPECT_EQ(Run("U\\@Title\\0\\New {a\\\\b} text\\\\"), "*\r\n");
    EXPECT_EQ(mainFrame.lastUpdate.target, "@Title");
    EXPECT_EQ(mainFrame.lastUpdate.field, 0);
    EXPECT_EQ(mainFrame.lastUpdate.text, u"New {a\\\\b} text");
    EXPECT_EQ(Run("U\\*\\3M\\Hi\\\\"), "*\r\n");
    EXPECT_EQ(mainFrame.lastUpdate.mode, 'M');
    EXPECT_EQ(Run("U\\*\\3Q\\Hi\\\\"), "0000412e\r\n");
    EXPECT_EQ(Run("U\\*\\3N\\Hi\\12\\A\\D\\\\"), "*\r\n");
    EXPECT_EQ(mainFrame.lastUpdate.number, 12);
    EXPECT_EQ(mainFrame.lastUpdate.anchor, 2);
    EXPECT_EQ(mainFrame.lastUpdate.direction, 1);
    EXPECT_EQ(Run("U\\*\\3N\\Hi\\12\\Q\\D\\\\"), "00004191\r\n");
    mainFrame.updateResult = 0x412E;
    EXPECT_EQ(Run("U\\@Missing\\0\\x\\\\"), "0000412e\r\n");
}

TEST_F(TemplateDataTest, MessageDirectoryCommand)
{
    processor.SetMessageRoots(MessageRoots({folder.path()}));
    const std::string other = folder.file("other");
    ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
    EXPECT_EQ(Run("M\\" + other + "\\\\"), "*\r\n");
    EXPECT_EQ(processor.MessageDirectory(), other);
    EXPECT_EQ(Run("M\\" + folder.file("missing") + "\\\\"), "000040b2\r\n");
    EXPECT_EQ(processor.MessageDirectory(), other);
    EXPECT_EQ(Run("M\\\\"), "00004191\r\n");
    EXPECT_EQ(processor.BuildMessagePath("42"), other + "/00000042.orv");
    EXPECT_EQ(processor.BuildMessagePath("Title"), other + "/Title.orv");
    EXPECT_EQ(processor.BuildMessagePath("Title.txt"), other + "/Title.txt");
}

// M moves the message directory only within its roots: another folder is
// refused as an illegal name and the directory stays where it was, so that
// the W after it still writes inside the root.
TEST_F(TemplateDataTest, MessageDirectoryCommandKeepsToTheRoots)
{
    processor.SetMessageRoots(MessageRoots({folder.path()}));
    const std::string outside = outsideFolder.path();
    for (const std::string& target : {outside, std::string("/etc"), folder.path() + "/.."}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run("M\\" + target + "\\\\"), "0000200c\r\n");
        EXPECT_EQ(processor.MessageDirectory(), folder.path());
    }
    EXPECT_EQ(Run("W\\1234\\500\\01 Hello\\\\"), "*\r\n");
    EXPECT_TRUE(std::filesystem::exists(folder.file("00001234.orv")));
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    // Without any root (no settings read) every folder is refused.
    processor.SetMessageRoots(MessageRoots());
    EXPECT_EQ(Run("M\\" + folder.path() + "\\\\"), "0000200c\r\n");
}

// W names numbered files "%08d.orv" from 0 to 99999999: a number below or
// above is refused as an illegal name and writes nothing; a number with
// more zeros in front names the file of its value.
TEST_F(TemplateDataTest, WriteRefusesNumbersNoMessageFileCarries)
{
    struct Case
    {
        const char* target;
        const char* reply;
        const char* file; // written, or none
    };
    const Case cases[] = {
        {"-1", "0000200c\r\n", nullptr},
        {"-00000001", "0000200c\r\n", nullptr},
        {"100000000", "0000200c\r\n", nullptr},
        {"99999999999999999999", "0000200c\r\n", nullptr},
        {"99999999", "*\r\n", "99999999.orv"},
        {"0", "*\r\n", "00000000.orv"},
        {"000000042", "*\r\n", "00000042.orv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto before = std::distance(std::filesystem::directory_iterator(folder.path()),
                                          std::filesystem::directory_iterator());
        EXPECT_EQ(Run(std::string("W\\") + c.target + "\\500\\01 Hello\\\\"), c.reply);
        const auto after = std::distance(std::filesystem::directory_iterator(folder.path()),
                                         std::filesystem::directory_iterator());
        if (c.file) {
            EXPECT_TRUE(std::filesystem::exists(folder.file(c.file)));
            EXPECT_EQ(readFile(folder.file(c.file)).find("W\\"), ExpectedHeader(0).size());
        } else {
            EXPECT_EQ(after, before) << "nothing is written";
        }
    }
}

} // namespace

namespace {

std::string TemplateUtf16(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The 0x9A bytes before the text of a UTF-16 file with length word `word`.
std::string ExpectedWideHeader(int word)
{
    std::string header = ExpectedHeader(word);
    header[2] = 0x04;
    return header;
}

// Over a Unicode connection W writes the UTF-16 form of the file (the names
// single bytes, the field texts UTF-16LE with characters beyond the ANSI code
// page kept), and C, F and U change its fields in that form, also when the
// command comes as bytes; U on air hands the received characters on.
TEST_F(TemplateDataTest, UnicodeConnectionsWriteAndChangeUtf16TemplateData)
{
    processor.SetUnicodeIO(true);
    const auto runWide = [&](std::u16string_view command) {
        CCommandBuffer buffer;
        const std::string bytes = TemplateUtf16(command) + TemplateUtf16(u"\r");
        processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
        return connection.Take();
    };
    const std::string ack = TemplateUtf16(u"*\r\n");
    ASSERT_EQ(runWide(u"W\\1234\\500\\01 \u03A9mega\\02 World\\\\"), ack);
    const std::u16string data = u"\\01 \u03A9mega\\02 World\\\\";
    const std::string names = "W\\00001234\\00000500";
    const std::string end = TemplateUtf16(u"\r") + std::string(2, '\0');
    EXPECT_EQ(readFile(folder.file("00001234.orv")),
              ExpectedWideHeader(static_cast<int>(data.size() + 1)) + names + TemplateUtf16(data) + end);

    EXPECT_EQ(runWide(u"C\\1234\\1\\7\\\\"), ack);
    EXPECT_EQ(runWide(u"U\\1234\\0\\\u03A9x\\\\"), ack);
    processor.SetUnicodeIO(false);
    EXPECT_EQ(Run("F\\1234\\0\\4\\\\"), "*\r\n");
    EXPECT_EQ(Run("U\\1234\\1\\Caf\xE9\\\\"), "*\r\n");
    const std::u16string changed = u"\\\t[F04]\u03A9x\\Caf\u00E9\\\\";
    const std::string text = names + TemplateUtf16(changed);
    const int word = static_cast<int>(text.size() / 2 + 1);
    EXPECT_EQ(readFile(folder.file("00001234.orv")), ExpectedWideHeader(word) + text + end);
    EXPECT_EQ(Run("U\\1234\\2\\x\\\\"), "000041d4\r\n");

    processor.SetUnicodeIO(true);
    EXPECT_EQ(runWide(u"U\\@Title\\0\\\u03A9 on air\\\\"), ack);
    EXPECT_EQ(mainFrame.lastUpdate.target, "@Title");
    EXPECT_EQ(mainFrame.lastUpdate.text, u"\u03A9 on air");
}

// W writes a name that is not a number as UTF-8, in the file and as the
// file's name; the command's bytes are in the ANSI code page.
TEST_F(TemplateDataTest, NamedTargetsAreWrittenAsUtf8)
{
    writeFile(folder.file("Caf\xC3\xA9.orv"), "an ordinary message");
    EXPECT_EQ(Run("W\\Men\xFC\\Caf\xE9\\01 x\\\\"), "*\r\n");
    EXPECT_EQ(readFile(folder.file("Men\xC3\xBC.orv")).substr(0x9A),
              std::string("W\\Men\xC3\xBC\\Caf\xC3\xA9\\01 x\\\\\r") + '\0');
}

} // namespace
