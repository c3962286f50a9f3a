// The XMP metadata of image files: the packet found in a file's bytes, its
// properties read from the XML, bad packets refused with a clear error, and
// the image's assignment of its metadata to its node when a file is loaded.

#include "ImagePrimitiveSupport.h"
#include "support/TempDir.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/XmpPacket.h"
#include "objects2d/XmpRegistry.h"
#include "platform/dispatch/HResult.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using orvia::XmpPacket;

const std::string kData = orvia::test::testDataDir() + "/objects2d/";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kMeta = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"image/png\"/></rdf:RDF>"
                          "</x:xmpmeta>";

TEST(XmpPacket, FoundInBytes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string packet;
    };
    const std::string wrapped = "<?xpacket begin=\"\" id=\"x\"?>" + kMeta + "   <?xpacket end=\"w\"?>";
    const Case cases[] = {
        {"wrapped", "\x01\x02junk" + wrapped + "tail", wrapped},
        {"bare element", "head" + kMeta + "tail", kMeta},
        {"no end of the wrapper", "<?xpacket begin=\"\"?>" + kMeta, ""},
        {"unclosed element", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">", ""},
        {"nothing", "plain bytes", ""},
        {"empty", "", ""},
        {"too long", "<x:xmpmeta>" + std::string(XmpPacket::kMaxPacketBytes, ' ') + "</x:xmpmeta>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmpPacket::Find(c.bytes.data(), c.bytes.size()), c.packet);
    }
    EXPECT_EQ(XmpPacket::Find(nullptr, 10), "");
}

TEST(XmpPacket, PropertiesOfAFilesPacket)
{
    QString error;
    const std::string packet =
        XmpPacket::FindInFile(QString::fromStdString(kData + "xmp_packet_in_bytes.bin"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(packet.empty());
    XmpPacket::Properties properties;
    ASSERT_TRUE(XmpPacket::Parse(packet, &properties, &error)) << error.toStdString();
    EXPECT_EQ(properties[QStringLiteral("xmp:CreatorTool")], QStringLiteral("Paint 7"));
    EXPECT_EQ(properties[QStringLiteral("dc:title")], QStringLiteral("Station Logo"));
    EXPECT_EQ(properties[QStringLiteral("dc:subject")], QStringLiteral("news; bug"));
    EXPECT_EQ(properties[QStringLiteral("dc:format")], QStringLiteral("image/png"));
    EXPECT_EQ(properties.count(QStringLiteral("rdf:about")), 0u);
}

TEST(XmpPacket, BadPacketsAreRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        std::string packet;
        const char* reason;
    };
    const std::string malformed =
        XmpPacket::Find(ReadAll(kData + "xmp_packet_malformed.bin").data(),
                        ReadAll(kData + "xmp_packet_malformed.bin").size());
    ASSERT_FALSE(malformed.empty());
    // Entities that would grow without bound are not expanded.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'k'; ++c) {
        laughs += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += std::string("&") + static_cast<char>(c - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>&k;</dc:title></rdf:Description></rdf:RDF>";
    const Case cases[] = {
        {"mismatched tag", malformed, "line"},
        {"not XML", "<<<>>>", "line"},
        {"truncated", kMeta.substr(0, kMeta.size() / 2), "line"},
        {"no RDF", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>", "no rdf:RDF element"},
        {"empty", "", "line"},
        {"entity expansion", laughs, "line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        XmpPacket::Properties properties;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(XmpPacket::Parse(c.packet, &properties, &error));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(error.startsWith(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(properties.empty());
    }
}

TEST(XmpPacket, MissingFileSaysWhy)
{
    QString error;
    EXPECT_EQ(XmpPacket::FindInFile(QStringLiteral("/nonexistent/picture.png"), &error), "");
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/picture.png"))) << error.toStdString();
    error.clear();
    EXPECT_EQ(XmpPacket::FindInFile(QString::fromStdString(kData + "image_v24.bin"), &error), "");
    EXPECT_TRUE(error.isEmpty());
}

TEST(XmpRegistry, ScenesAreNumberedAndRulesKeptPerNode)
{
    orvia::XmpRegistry registry;
    const int first = 0;
    const int second = 0;
    XmpPacket::Properties properties{{QStringLiteral("dc:title"), QStringLiteral("Logo")},
                                     {QStringLiteral("dc:format"), QStringLiteral("image/png")}};
    EXPECT_EQ(registry.Register(&first, QStringLiteral("Bug"), QStringLiteral("Bug Node"), properties), 1);
    EXPECT_EQ(registry.Register(&second, QStringLiteral("Bug"), QStringLiteral("Other"), {}), 2);
    EXPECT_EQ(registry.Register(&first, QStringLiteral("Still"), QStringLiteral("Still"), {}), 1);
    EXPECT_EQ(registry.RulesText(1, QStringLiteral("Bug")), QStringLiteral("dc:format=image/png\ndc:title=Logo\n"));
    EXPECT_EQ(registry.NodeName(1, QStringLiteral("Bug")), QStringLiteral("Bug Node"));
    EXPECT_EQ(registry.RulesText(3, QStringLiteral("Bug")), QString());
    registry.Forget(&first);
    EXPECT_EQ(registry.RulesText(1, QStringLiteral("Bug")), QString());
    EXPECT_EQ(registry.Register(&first, QStringLiteral("Bug"), QString(), {}), 3);
}

// ---------------------------------------------------------------------------
// Assignment when a file is loaded

class ImageXmp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        m_node->SetName(QStringLiteral("Logo"));
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
        orvia::SetObjects2dLogSink([this](int32_t, const std::string&, const std::string& line) {
            m_lines.push_back(line);
        });
    }
    void TearDown() override
    {
        orvia::SetObjects2dLogSink(nullptr);
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        orvia::ServiceOrDefault<orvia::XmpRegistry>().Forget(&m_scene);
    }

    // A PNG with the fixture's bytes after its end.
    QString PngWith(const std::string& name, const std::string& fixture)
    {
        const std::string path = orvia::test::WritePng(m_dir.file(name), 4, 4, 0xFF0000FF);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << ReadAll(kData + fixture);
        return QString::fromStdString(path);
    }

    orvia::test::TempDir m_dir;
    orvia::test::TestImageHost m_host;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C2DObjectPrimitive* m_image = nullptr;
    std::vector<std::string> m_lines;
};

TEST_F(ImageXmp, PacketOfTheFileBecomesTheNodesRules)
{
    QString path = PngWith("logo.png", "xmp_packet_in_bytes.bin");
    ASSERT_EQ(m_image->LoadImageFile(path, 0), orvia::S_OK);
    EXPECT_TRUE(m_image->m_bHasXmp);
    EXPECT_TRUE(m_image->GetXmpRules().contains(QStringLiteral("dc:title=Station Logo\n")))
        << m_image->GetXmpRules().toStdString();
    int32_t scene = 0;
    std::string name;
    ASSERT_TRUE(m_image->GetXmpSceneAndName(&scene, &name));
    EXPECT_GE(scene, 1);
    EXPECT_EQ(scene, m_image->m_nXmpScene);
}

// A file with metadata changes what the scene's templates show: the canvas
// view sets the scene's template up again with its background record, unless
// the scene was loaded from outside (its nodes take their object textures
// again instead). Without metadata, or without a background, nothing happens.
TEST_F(ImageXmp, AFileWithMetadataSetsTheScenesTemplateUpAgain)
{
    orvia::test::BackgroundDocument document;
    document.background.width = 1920;
    const struct
    {
        const char* name;
        const char* fixture;
        bool external;
        bool hasBackground;
        size_t templates;
    } cases[] = {
        {"with.png", "xmp_packet_in_bytes.bin", false, true, 1},
        {"external.png", "xmp_packet_in_bytes.bin", true, true, 0},
        {"nobackground.png", "xmp_packet_in_bytes.bin", false, false, 0},
        {"without.png", "xmp_packet_malformed.bin", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.templates.clear();
        document.hasBackground = c.hasBackground;
        m_image->m_bExternalLoad = c.external;
        QString path = PngWith(c.name, c.fixture);
        ASSERT_EQ(m_image->LoadImageFile(path, 0), orvia::S_OK);
        ASSERT_EQ(m_host.templates.size(), c.templates);
        if (c.templates) {
            EXPECT_EQ(m_host.templates[0].first, &m_scene);
            EXPECT_EQ(m_host.templates[0].second, 1920);
        }
    }
}

TEST_F(ImageXmp, BadOrMissingPacketLeavesNoMetadata)
{
    QString bad = PngWith("bad.png", "xmp_packet_malformed.bin");
    ASSERT_EQ(m_image->LoadImageFile(bad, 0), orvia::S_OK);
    EXPECT_FALSE(m_image->m_bHasXmp);
    EXPECT_EQ(m_image->GetXmpRules(), QStringLiteral("-"));
    bool logged = false;
    for (const std::string& line : m_lines)
        logged = logged || line.rfind("Bad XMP metadata in " + bad.toStdString() + ": line", 0) == 0;
    EXPECT_TRUE(logged) << ::testing::PrintToString(m_lines);

    QString plain = QString::fromStdString(orvia::test::WritePng(m_dir.file("plain.png"), 4, 4, 0xFF0000FF));
    ASSERT_EQ(m_image->LoadImageFile(plain, 0), orvia::S_OK);
    EXPECT_FALSE(m_image->m_bHasXmp);
    EXPECT_FALSE(m_image->GetXmpSceneAndName(nullptr, nullptr));
}

} // namespace
