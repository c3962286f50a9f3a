// The field order of movies in their XMP: written into QuickTime files that
// ffmpeg makes here, read back after reopening, and bad files refused.

#include "objects2d/XmpWriter.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using orvia::XmpWriter;

class XmpWriterTest : public ::testing::Test
{
protected:
    // A short QuickTime movie without XMP.
    std::string MakeMovie(const std::string& name)
    {
        const std::string path = m_dir.file(name);
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=32x32:d=0.2:r=10 "
                                    "-c:v png -map_metadata -1 "
                                  + path;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return path;
    }

    // Writes the field order and saves.
    static bool Write(const std::string& path, const std::string& order)
    {
        XmpWriter xmp;
        if (!xmp.OpenFile(path))
            return false;
        xmp.SetFieldOrder(order);
        return xmp.Save();
    }

    static int Read(const std::string& path)
    {
        XmpWriter xmp;
        if (!xmp.ReadFile(path))
            return -2;
        const int order = xmp.GetFieldOrder();
        xmp.CloseFile();
        return order;
    }

    orvia::test::TempDir m_dir;
};

TEST_F(XmpWriterTest, AMovieWithoutXmpGetsThePropertyAndReadsItBack)
{
    const std::string movie = MakeMovie("plain.mov");
    EXPECT_EQ(Read(movie), XmpWriter::kFieldOrderMissing) << "ffmpeg writes no XMP";
    ASSERT_TRUE(Write(movie, "Lower"));
    EXPECT_EQ(Read(movie), XmpWriter::kFieldOrderLower);
    XmpWriter xmp;
    ASSERT_TRUE(xmp.ReadFile(movie));
    EXPECT_EQ(xmp.OpenFlags(), XmpWriter::kOpenReadSmart) << "QuickTime has its own handler";
}

TEST_F(XmpWriterTest, AWrittenOrderIsReplacedAndOtherValuesReadAsMissing)
{
    const std::string movie = MakeMovie("order.mov");
    struct Case
    {
        const char* value;
        int order;
    };
    const Case cases[] = {{"Lower", 2}, {"Upper", 1}, {"Progressive", 0}, {"Mixed", -1}, {"upper", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Write(movie, c.value));
        EXPECT_EQ(Read(movie), c.order);
    }
}

TEST_F(XmpWriterTest, AFileThatCannotBeOpenedGivesFalseAndAMoviesLine)
{
    orvia::test::LogCapture log;
    const std::string missing = m_dir.file("gone/none.mov");
    {
        XmpWriter xmp;
        EXPECT_FALSE(xmp.OpenFile(missing));
        EXPECT_FALSE(xmp.ReadFile(missing));
        EXPECT_EQ(xmp.GetFieldOrder(), XmpWriter::kFieldOrderMissing) << "nothing was read";
        EXPECT_FALSE(xmp.Save()) << "no file is open";
    }
    bool openLine = false;
    bool readLine = false;
    for (const auto& [level, text] : log.LevelLines("Movies")) {
        if (text.find("in XMPWriter::OpenFile " + missing) != std::string::npos) {
            openLine = true;
            EXPECT_EQ(level, 7);
        }
        if (text.find("in XmpWriter::ReadFile(" + missing + ")") != std::string::npos) {
            readLine = true;
            EXPECT_EQ(level, 7);
        }
    }
    EXPECT_TRUE(openLine);
    EXPECT_TRUE(readLine);
}

TEST_F(XmpWriterTest, PacketScanningReadsAFileNoHandlerKnows)
{
    const std::string path = m_dir.file("scan.bin");
    std::ofstream out(path, std::ios::binary);
    out << "junk before <?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
           "xmlns:xmpDM=\"http://ns.adobe.com/xmp/1.0/DynamicMedia/\" xmpDM:videoFieldOrder=\"Upper\"/></rdf:RDF>"
           "</x:xmpmeta><?xpacket end=\"w\"?> junk after";
    out.close();
    XmpWriter xmp;
    ASSERT_TRUE(xmp.ReadFile(path));
    EXPECT_EQ(xmp.OpenFlags(), XmpWriter::kOpenReadScan);
    EXPECT_EQ(xmp.GetFieldOrder(), XmpWriter::kFieldOrderUpper);
}

TEST_F(XmpWriterTest, ABrokenPacketIsRefusedWithoutACrash)
{
    const std::string path = m_dir.file("broken.bin");
    std::ofstream out(path, std::ios::binary);
    out << "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description><unclosed>"
           "<?xpacket end=\"w\"?>";
    out.close();
    XmpWriter xmp;
    if (xmp.ReadFile(path)) {
        EXPECT_EQ(xmp.GetFieldOrder(), XmpWriter::kFieldOrderMissing);
    }
    EXPECT_EQ(Read(m_dir.file("empty.bin")), -2) << "a file that does not exist";
}

} // namespace
