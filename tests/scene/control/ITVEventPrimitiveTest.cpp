// Interactive-TV events as a message carries them: the package of a base
// page with the files its HTML references in its folder (and none outside
// it), the trigger line, the BMML page and the SOAP request of a trigger,
// the sends and shows of the ITV event view at the event's frames, and the
// event records of every stored version.

#include "support/TempDir.h"
#include "support/scene/FakeTimelineControl.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/HtmlReferenceScanner.h"
#include "scene/control/ITVDocuments.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::TempDir;
using orvia::test::writeFile;

// A web folder of pages and images under a temporary folder.
class ITVPackageFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_web = m_dir.file("web");
        std::filesystem::create_directories(m_web + "/img");
    }
    void Write(const std::string& name, const std::string& text) { writeFile(m_web + "/" + name, text); }
    CITVEvent PackageEvent(const std::string& page) const
    {
        CITVEvent event;
        event.transport = CITVEvent::kTransportPackage;
        event.basePage = m_web + "\\" + page;
        event.htmlFileBase = "/html";
        event.imageFileBase = "/img";
        return event;
    }

    TempDir m_dir;
    std::string m_web;
};

TEST_F(ITVPackageFolder, PackageListsFoundFilesInReverseOrderWithTheBasePageLastAmongPages)
{
    Write("index.htm", "<img src=\"img/logo.GIF\">\n<a href=\"news.htm\">news</a>\n");
    Write("news.htm", "<p>nothing linked</p>\n");
    Write("img/logo.GIF", "GIF89a");
    EXPECT_EQ(PackageEvent("index.htm").BuildDocument(),
              "<package mode=\"add\">\n"
              "\t<file base=\"/html\" name=\"news.htm\"></file>\n"
              "\t<file base=\"/html\" name=\"index.htm\"></file>\n"
              "\t<file base=\"/img/img\" name=\"logo.GIF\"></file>\n"
              "</package>");

    CITVEvent trigger = PackageEvent("index.htm");
    trigger.packageMode = CITVEvent::kPackageTrigger;
    trigger.packageScriptTrigger = "go()";
    EXPECT_EQ(trigger.BuildDocument(), "<trigger script=\"go()\" name=\"index.htm\"/>\n");
}

TEST_F(ITVPackageFolder, PagesLinkingToEachOtherAreReadOnceButListedForEveryReference)
{
    Write("a.htm", "<a href=\"b.htm\">b</a>\n");
    Write("b.htm", "<a href=\"a.htm\">back</a> <img src=\"pic.jpg\">\n");
    Write("pic.jpg", "jpg");
    EXPECT_EQ(PackageEvent("a.htm").BuildDocument(),
              "<package mode=\"add\">\n"
              "\t<file base=\"/html\" name=\"a.htm\"></file>\n"
              "\t<file base=\"/html\" name=\"b.htm\"></file>\n"
              "\t<file base=\"/html\" name=\"a.htm\"></file>\n"
              "\t<file base=\"/img\" name=\"pic.jpg\"></file>\n"
              "</package>");
}

TEST_F(ITVPackageFolder, AMissingBasePageGivesThePackageOfTheBasePageAlone)
{
    EXPECT_EQ(PackageEvent("gone.htm").BuildDocument(),
              "<package mode=\"add\">\n\t<file base=\"/html\" name=\"gone.htm\"></file>\n</package>");
}

TEST_F(ITVPackageFolder, ReferencesLeavingTheFolderOrNamingNoRegularFileAreNotSent)
{
    writeFile(m_dir.file("secret.gif"), "outside");
    std::filesystem::create_directories(m_web + "/dir.gif");
    std::filesystem::create_symlink(m_dir.file("secret.gif"), m_web + "/link.gif");
    Write("ok.png", "png");
    const struct
    {
        const char* reference;
        bool sent;
    } cases[] = {
        {"ok.png", true},
        {"OK.PNG", true}, // found without regard to case
        {"../secret.gif", false},
        {"img/../../secret.gif", false},
        {"link.gif", false}, // a link out of the folder
        {"dir.gif", false},
        {"missing.gif", false},
        {"http://example.com/x.gif", false},
        {"C:\\web\\x.gif", false},
        {"", false},
    };
    const std::string folder = m_web + "/";
    const CHtmlReferenceScanner scanner(m_web);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(!scanner.SendablePath(c.reference).empty(), c.sent);
    }
    std::string page = "<p>";
    for (const auto& c : cases) {
        page += std::string("<img src=\"") + c.reference + "\">";
    }
    Write("index.htm", page + "\n");
    // Only the two references of ok.png are listed (found in line order, each at the head).
    EXPECT_EQ(PackageEvent("index.htm").BuildDocument(),
              "<package mode=\"add\">\n"
              "\t<file base=\"/html\" name=\"index.htm\"></file>\n"
              "\t<file base=\"/img\" name=\"OK.PNG\"></file>\n"
              "\t<file base=\"/img\" name=\"ok.png\"></file>\n"
              "</package>");
}

TEST_F(ITVPackageFolder, LongLinesKeepTheirReferencesAndNamesAreEscaped)
{
    Write("index.htm", std::string(1020, ' ') + "<img src=\"a&b.gif\">" + std::string(3000, 'x') + "\n");
    Write("a&b.gif", "gif");
    EXPECT_EQ(PackageEvent("index.htm").BuildDocument(),
              "<package mode=\"add\">\n"
              "\t<file base=\"/html\" name=\"index.htm\"></file>\n"
              "\t<file base=\"/img\" name=\"a&amp;b.gif\"></file>\n"
              "</package>");
}

TEST(HtmlReferenceLine, ReferencesByEndingThenPosition)
{
    const struct
    {
        const char* line;
        std::vector<std::pair<std::string, bool>> references;
    } cases[] = {
        {"<a href=\"x.htm\"><img src=\"y.GIF\"> <img src=\"z.jpg\">", {{"z.jpg", false}, {"y.GIF", false}, {"x.htm", true}}},
        {"<a href=x.htm\">", {}}, // no opening quote before it
        {"\".gif\"", {{".gif", false}}},
        {"<a href=\"page.html\"> <img src=\"a.bmp\">", {}},
        {"\"a.gif\" \"a.gif\"", {{"a.gif", false}, {"a.gif", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::pair<std::string, bool>> found;
        for (const auto& reference : CHtmlReferenceScanner::ScanHtmlLine(c.line)) {
            found.push_back({reference.text, reference.page});
        }
        EXPECT_EQ(found, c.references);
    }
}

CITVEvent TriggerEvent()
{
    CITVEvent event;
    event.linkUrl = "http://tv/x?a=1&b=<2>";
    event.displayName = "News \"now\"";
    event.scriptTrigger = "go('x')";
    event.expires = "20261231";
    return event;
}

TEST(ITVTriggerDocuments, BmmlPageUnlessTheSoapFileAndSendSoapAreBothThere)
{
    CITVEvent event = TriggerEvent();
    const std::string bmml = event.BuildDocument({false, "urn:ns"});
    EXPECT_EQ(bmml.rfind("<BMML Version=\"1.0\">\n<MIXER>\n", 0), 0u);
    EXPECT_NE(bmml.find("\t\t\t\t\t<URL>http://tv/x?a=1&amp;b=&lt;2&gt;</URL>\n"
                        "\t\t\t\t\t<NAME>News &quot;now&quot;</NAME>\n"
                        "\t\t\t\t\t<SCRIPT>go(&apos;x&apos;)</SCRIPT>\n"),
              std::string::npos);
    EXPECT_EQ(bmml.substr(bmml.size() - 28), "\t\t</FIELD>\n\t</PAGE>\n</BMML>\n");
    EXPECT_EQ(event.BuildDocument({true, "urn:ns"}), bmml) << "send SOAP is off";
    event.sendSoap = 1;
    EXPECT_EQ(event.BuildDocument({false, "urn:ns"}), bmml) << "no soap.txt";

    event.displayName = "Caf\xe9";
    const std::string request = event.BuildDocument({true, "urn:a&b"});
    const std::string head = "POST /ServiceBroker.exe HTTP/1.1\r\nContent-Length: ";
    ASSERT_EQ(request.rfind(head, 0), 0u);
    const size_t bodyAt = request.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos);
    const std::string body = request.substr(bodyAt + 4);
    EXPECT_EQ(request.substr(head.size(), bodyAt - head.size()), std::to_string(body.size()));
    EXPECT_EQ(body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><SOAP-ENV:Envelope", 0), 0u);
    EXPECT_NE(body.find("  <m:PlayXML xmlns:m=\"urn:a&amp;b\">    <xml>&lt;ATVEFStream&gt;"), std::string::npos);
    EXPECT_NE(body.find("&lt;triggerURL&gt;http://tv/x?a=1&amp;b=&lt;2&gt;&lt;/triggerURL&gt;"), std::string::npos);
    EXPECT_NE(body.find("&lt;triggername&gt;Caf\xe9&lt;/triggername&gt;"), std::string::npos);
    EXPECT_NE(body.find("&lt;triggerexpires&gt;20261231&lt;/triggerexpires&gt;"), std::string::npos);
    EXPECT_NE(body.find("</xml>    <time>+0</time>    <priority>999</priority>  </m:PlayXML></SOAP-ENV:Body>"
                        "</SOAP-ENV:Envelope>"),
              std::string::npos);
}

TEST(ITVTriggerDocuments, EnvelopeEscapesNamesAndValuesAndPairsMissingValuesWithEmpty)
{
    orvia::itv::CSoapCall call{"urn:x", "Do", {"a", "b"}, {"1 & 2"}};
    EXPECT_EQ(orvia::itv::BuildSoapEnvelope(call, "UTF-8"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
              "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
              "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
              "  <m:Do xmlns:m=\"urn:x\">    <a>1 &amp; 2</a>    <b></b>  </m:Do></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

class ITVEventPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CITVEventPrimitive::RegisterType();
        m_primitive.reset(CSceneGraph::CreatePrimitive(orvia::ptype::ITVEvent));
        m_itv = dynamic_cast<CITVEventPrimitive*>(m_primitive.get());
        ASSERT_NE(m_itv, nullptr);
    }
    void OnFrame(int32_t frame) { m_itv->OnFrame(nullptr, &frame, nullptr); }

    orvia::test::FakeTimelineControlHost m_host;
    orvia::test::FakeITVEventView m_view;
    orvia::ScopedService<orvia::ITimelineControlHost> m_hostService{&m_host};
    orvia::ScopedService<orvia::IITVEventView> m_viewService{&m_view};
    std::unique_ptr<CPrimitive> m_primitive;
    CITVEventPrimitive* m_itv = nullptr;
};

TEST_F(ITVEventPlay, OneEventPerFrameSentWhilePlayingAndShownOtherwise)
{
    EXPECT_EQ(m_itv->GetTypeName(), QStringLiteral("ITV Event"));
    EXPECT_EQ(m_itv->GetRenderPassMask(), orvia::ptype::kMaskTimelineControl);
    CITVEvent event = TriggerEvent();
    event.targetAddress = "10.0.0.5";
    event.targetPort = "2000";
    m_itv->SetEventAt(event, 4);
    event.displayName = "second";
    m_itv->SetEventAt(event, 4);
    ASSERT_EQ(m_itv->GetEventCount(), 1u);
    EXPECT_EQ(m_itv->FindEventAt(4)->displayName, "second");
    CITVEvent package;
    package.transport = CITVEvent::kTransportPackage;
    package.basePage = "nowhere\\index.htm";
    m_itv->SetEventAt(package, 9);
    EXPECT_EQ(m_itv->GetEventCount(), 2u);
    EXPECT_EQ(m_itv->FindEventAt(5), nullptr);

    OnFrame(4);
    EXPECT_EQ(m_view.shownFrames, std::vector<int32_t>{4});
    EXPECT_TRUE(m_view.sent.empty());

    m_host.playing = true;
    m_host.framesPerSecond = 1000.0;
    OnFrame(3);
    OnFrame(4);
    OnFrame(9);
    ASSERT_EQ(m_view.sent.size(), 2u);
    EXPECT_EQ(m_view.sentFrames, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(m_view.sent[0].prefix, "");
    EXPECT_EQ(m_view.sent[0].targetAddress, "10.0.0.5");
    EXPECT_EQ(m_view.sent[0].targetPort, "2000");
    EXPECT_NE(m_view.sent[0].document.find("<NAME>second</NAME>"), std::string::npos);
    EXPECT_EQ(m_view.sent[1].prefix, "<package mode=\"deleteall\"/>");
    EXPECT_EQ(m_view.sent[1].suffix, "<package mode=\"transmit\"/>");

    m_itv->SendFirstEvent();
    EXPECT_EQ(m_view.sentFrames.back(), 4);
    orvia::ScopedService<orvia::IITVEventView> noView(nullptr);
    EXPECT_EQ(m_itv->SendEvent(event), 0);
}

TEST_F(ITVEventPlay, PacingHoldsThePlayoutToTheClockFromTheRestartFrame)
{
    m_host.playing = true;
    m_host.framesPerSecond = 100.0;
    OnFrame(10); // restarts the pacing
    const auto start = std::chrono::steady_clock::now();
    OnFrame(13);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
    // A frame before the restart frame does not wait for a wrapped target.
    OnFrame(2);
    // An event with its pause set restarts the pacing at its own frame:
    // the frames after it count from there, not from frame 10.
    CITVEvent paused;
    paused.pause = 1;
    m_itv->SetEventAt(paused, 5000);
    const auto beforePause = std::chrono::steady_clock::now();
    OnFrame(5000);
    OnFrame(5001);
    EXPECT_LT(std::chrono::steady_clock::now() - beforePause, std::chrono::seconds(30));
    EXPECT_EQ(m_view.sentFrames, std::vector<int32_t>{5000});
}

std::vector<uint8_t> StoreITV(CPrimitive& primitive)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        primitive.Serialize(ar);
        ar.Close();
    }
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

void LoadITV(CPrimitive& primitive, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    primitive.Serialize(ar);
}

// An event record of an older version, as that version wrote it.
void WriteOldEvent(CArchive& ar, int32_t version)
{
    ar << version << int32_t{1} << std::string("web\\index.htm") << std::string("10.0.0.5") << std::string("2000")
       << std::string("/html") << std::string("/img") << int32_t{12} << std::string("http://tv")
       << std::string("type") << std::string("name");
    ar << std::string("script()");
    if (version >= 3) {
        ar << std::string("package()");
    }
    ar << std::string("never") << std::string("spare") << int32_t{1} << int32_t{1} << int32_t{1};
    if (version >= 2) {
        ar << int32_t{1};
    }
    if (version >= 4) {
        ar << int32_t{1};
    }
}

TEST_F(ITVEventPlay, RecordsOfEveryVersionLoadAndLaterVersionsAreABadSchema)
{
    CITVEvent event = TriggerEvent();
    event.pause = 1;
    event.sendSoap = 1;
    event.spareText = "kept";
    m_itv->SetEventAt(event, 7);
    const std::vector<uint8_t> bytes = StoreITV(*m_itv);
    std::unique_ptr<CPrimitive> again(CSceneGraph::CreatePrimitive(orvia::ptype::ITVEvent));
    LoadITV(*again, bytes);
    auto* loaded = dynamic_cast<CITVEventPrimitive*>(again.get());
    ASSERT_EQ(loaded->GetEventCount(), 1u);
    const CITVEvent* back = loaded->FindEventAt(7);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->BuildDocument({true, "urn:x"}), event.BuildDocument({true, "urn:x"}));
    EXPECT_EQ(back->spareText, "kept");
    EXPECT_EQ(back->pause, 1);

    const struct
    {
        int32_t version;
        std::string packageScript;
        int32_t pause, sendSoap;
    } cases[] = {{1, "script()", 0, 0}, {2, "script()", 1, 0}, {3, "package()", 1, 0}, {4, "package()", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CITVEvent old;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            WriteOldEvent(ar, c.version);
            ar.Close();
        }
        const auto data = file.GetData();
        CMemFile in{std::span<const uint8_t>(data.data(), data.size())};
        CArchive ar(&in, CArchive::load);
        old.Serialize(ar);
        EXPECT_EQ(old.scriptTrigger, "script()");
        EXPECT_EQ(old.packageScriptTrigger, c.packageScript);
        EXPECT_EQ(old.pause, c.pause);
        EXPECT_EQ(old.sendSoap, c.sendSoap);
        EXPECT_EQ(old.frame, 12);
        EXPECT_EQ(old.expires, "never");
    }

    for (const size_t bump : {size_t{0}, size_t{8}}) {
        // bump 0: the object's version word; 8: the first event's.
        std::vector<uint8_t> later = bytes;
        const size_t eventBytes = [&] {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            event.Serialize(ar);
            ar.Close();
            return file.GetData().size();
        }();
        const size_t at = later.size() - eventBytes - 8 + bump;
        later[at] = bump == 0 ? 2 : 5;
        std::unique_ptr<CPrimitive> refused(CSceneGraph::CreatePrimitive(orvia::ptype::ITVEvent));
        try {
            LoadITV(*refused, later);
            FAIL() << "a later version loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
}

} // namespace
