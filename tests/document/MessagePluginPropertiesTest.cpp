// The plug-in host's part in opening and saving a message, through the
// document's open, save, toggle copy and read of an open file: the load-time
// property definitions stand while the file's objects are read, the
// plug-in property block is read before the open and applied after the
// scene's objects, appended after a save and carried in the in-memory
// copies; a block that cannot be read is reported and the message opens.
// And the find-and-replace search restarting on every opened message.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/ToggleFile.h"
#include "document/ports/ClockTimerDialog.h"
#include "document/ports/FindReplace.h"
#include "document/ports/PluginProperties.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PauseGpi.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace orvia::test {
namespace {

using PropertyOrderCalls = std::vector<std::string>;

// Notes each call in one shared list with the program events and the
// find-and-replace restarts, so that their order shows.
class PropertyOrderPlugins : public IPluginProperties
{
public:
    explicit PropertyOrderPlugins(PropertyOrderCalls& calls) : m_calls(calls) {}
    int32_t RegisterLoadProperties(CSceneGraph* scene) override
    {
        m_calls.push_back(scene ? "register" : "register without a scene");
        return 6;
    }
    int32_t UnregisterLoadProperties() override
    {
        m_calls.push_back("unregister");
        return 6;
    }
    void ReadFromFile(const QString& path, CSceneGraph*) override
    {
        m_calls.push_back("read " + QFileInfoName(path));
        if (readFailure == 1)
            throw CArchiveException(CArchiveException::genericException, QString(),
                                    QStringLiteral("Cannot read the properties of an unnamed file."));
        if (readFailure == 2)
            throw std::runtime_error("broken");
    }
    void RestoreReadProperties(CSceneGraph*) override {}
    void ApplyProperties(CSceneGraph*) override { m_calls.push_back("apply"); }
    bool AppendTo(CFile& file, CSceneGraph*) override
    {
        m_calls.push_back("append " + QFileInfoName(file.GetFilePath()));
        if (appendFailure)
            return false;
        file.SeekToEnd();
        file.Write("PLUG", 4);
        return true;
    }
    void WriteBlock(CArchive& ar, CSceneGraph*) override
    {
        m_calls.push_back("write block");
        ar << uint32_t{0x47554C50};
    }
    bool ReadBlock(CFile& file, CSceneGraph*) override
    {
        m_calls.push_back("read block");
        file.SeekToEnd();
        return true;
    }
    int readFailure = 0;
    bool appendFailure = false;

private:
    static std::string QFileInfoName(const QString& path) { return path.section(QLatin1Char('/'), -1).toStdString(); }
    PropertyOrderCalls& m_calls;
};

class PropertyOrderEvents : public IPluginEvents
{
public:
    explicit PropertyOrderEvents(PropertyOrderCalls& calls) : m_calls(calls) {}
    void FireEventEx(int32_t event, const Variant&) override { m_calls.push_back("event " + std::to_string(event)); }

private:
    PropertyOrderCalls& m_calls;
};

class PropertyOrderFindReplace : public IFindReplace
{
public:
    explicit PropertyOrderFindReplace(PropertyOrderCalls& calls) : m_calls(calls) {}
    void ResetSearch() override { m_calls.push_back("search restarted"); }

private:
    PropertyOrderCalls& m_calls;
};

class MessagePluginPropertiesTest : public CanvasDocumentTest
{
protected:
    QString Path(const char* name) { return QString::fromStdString(m_dir.file(name)); }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    PropertyOrderCalls m_calls;
    PropertyOrderPlugins m_properties{m_calls};
    ScopedService<IPluginProperties> m_propertiesService{&m_properties};
    PropertyOrderEvents m_events{m_calls};
    ScopedService<IPluginEvents> m_eventsService{&m_events};
};

TEST_F(MessagePluginPropertiesTest, ASaveAppendsTheBlockBeforeTheSavedEventAndAnOpenReadsAndAppliesIt)
{
    const QString path = Path("00000005.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    EXPECT_EQ(m_calls, (PropertyOrderCalls{"event 1", "append 00000005.orv", "event 2"}));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().endsWith("PLUG"));
    saved.close();

    PropertyOrderFindReplace find(m_calls);
    ScopedService<IFindReplace> findService(&find);
    m_calls.clear();
    PromptCollector prompts;
    ASSERT_TRUE(m_doc->OpenMessage(path));
    EXPECT_EQ(m_calls, (PropertyOrderCalls{"register", "read 00000005.orv", "event 3", "apply", "event 11", "event 14", "search restarted",
                              "event 4", "unregister"}));
    EXPECT_EQ(prompts.Count(), 0u);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The block goes to disk with the message in one replacement: when the file
// cannot be written whole (no file may grow past the message without its
// block, as on a full disk) the save fails and the previous message stays,
// block and all; a block that cannot be written is left out of the message.
TEST_F(MessagePluginPropertiesTest, TheBlockIsWrittenWithTheMessageOrTheSaveFailsWhole)
{
    const QString path = Path("00000006.orv");
    m_properties.appendFailure = true;
    ASSERT_TRUE(m_doc->SaveMessage(path));
    const QByteArray message = ReadAll(path);
    EXPECT_FALSE(message.endsWith("PLUG"));
    m_properties.appendFailure = false;
    ASSERT_TRUE(m_doc->SaveMessage(path));
    const QByteArray old = ReadAll(path);
    ASSERT_EQ(old, message + "PLUG");
    m_calls.clear();
    PromptCollector prompts;
    {
        ScopedFileSizeLimit full(static_cast<rlim_t>(message.size() + 2));
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(m_doc->SaveMessage(path));
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(m_calls, (PropertyOrderCalls{"event 1", "append 00000006.orv"})) << "no saved event";
    EXPECT_GE(prompts.Count(), 1u);
}

TEST_F(MessagePluginPropertiesTest, AFileThatCannotBeOpenedStillTakesItsDefinitionsAwayAndRestartsNoSearch)
{
    PropertyOrderFindReplace find(m_calls);
    ScopedService<IFindReplace> findService(&find);
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->OpenMessage(Path("missing.orv")));
    ASSERT_FALSE(m_calls.empty());
    EXPECT_EQ(m_calls.front(), "register");
    EXPECT_EQ(m_calls.back(), "unregister");
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "search restarted"), 0);
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "event 5"), 1);
}

TEST_F(MessagePluginPropertiesTest, ABlockThatCannotBeReadIsReportedAndTheMessageOpens)
{
    const QString path = Path("00000006.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    const struct
    {
        const char* label;
        int failure;
        QString text;
    } cases[] = {
        {"a framework exception names the file", 1,
         QStringLiteral("Cannot read the properties of %1.").arg(path)},
        {"any other exception", 2, QStringLiteral("Error reading in KOVAlet properties")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m_properties.readFailure = c.failure;
        PromptCollector prompts;
        EXPECT_TRUE(m_doc->OpenMessage(path));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_TRUE(prompts.Records()[0].text.contains(c.text)) << prompts.Records()[0].text.toStdString();
        EXPECT_FALSE(prompts.Records()[0].text.contains(QStringLiteral("an unnamed file")));
    }
    m_properties.readFailure = 0;
}

TEST_F(MessagePluginPropertiesTest, TheInMemoryCopiesCarryTheBlockOnlyWithPropertiesAndErase)
{
    const struct
    {
        const char* label;
        bool properties;
        PropertyOrderCalls written;
        PropertyOrderCalls read;
    } cases[] = {
        {"the toggle's copy", true, {"write block"}, {"read block", "apply", "event 11", "event 14"}},
        {"a plain copy", false, {}, {"apply", "event 11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CToggleFile file(CToggleFile::kAutomationGrowth);
        m_calls.clear();
        m_doc->WriteMessage(file, c.properties);
        EXPECT_EQ(m_calls, c.written);
        m_calls.clear();
        ASSERT_TRUE(m_doc->ReadFromFile(&file, c.properties, nullptr));
        EXPECT_EQ(m_calls, c.read);
    }
}

// The output hardware's GPI lines: notes when a check asks whether it is on.
class PropertyOrderPauseGpi : public IPauseGpi
{
public:
    bool IsEnabled() const override
    {
        ++asked;
        return false;
    }
    int32_t GetGpiMode(int32_t, int32_t) const override { return kModeNone; }
    bool ArmGpiInput(int32_t, int32_t, std::function<void()>) override { return false; }
    void DisarmGpiInput(int32_t, int32_t) override {}
    bool SendGpiOutput(int32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool IsAssignedToGlobalAction(int32_t) const override { return false; }
    mutable int asked = 0;
};

TEST_F(MessagePluginPropertiesTest, AnOpenedMessageIsCheckedForGpiPausesOfGlobalActionsACopyIsNot)
{
    const QString path = Path("00000012.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    PropertyOrderPauseGpi gpi;
    ScopedService<IPauseGpi> gpiService(&gpi);
    ASSERT_TRUE(m_doc->OpenMessage(path));
    EXPECT_EQ(gpi.asked, 1);
    CToggleFile file(CToggleFile::kAutomationGrowth);
    m_doc->WriteMessage(file, false);
    ASSERT_TRUE(m_doc->ReadFromFile(&file, false, nullptr));
    EXPECT_EQ(gpi.asked, 1);
}

class PropertyOrderTimers : public IClockTimerDialog
{
public:
    explicit PropertyOrderTimers(PropertyOrderCalls& calls) : m_calls(calls) {}
    void SaveTimerSlots(CSceneGraph*) override { m_calls.push_back("timers saved"); }
    void RestoreTimerSlots(CSceneGraph*) override { m_calls.push_back("timers restored"); }
    void Refresh() override { m_calls.push_back("timers refreshed"); }

private:
    PropertyOrderCalls& m_calls;
};

TEST_F(MessagePluginPropertiesTest, TheTimerDialogsSlotsAreKeptBeforeAStoreAndTakenBackAfterARead)
{
    PropertyOrderTimers timers(m_calls);
    ScopedService<IClockTimerDialog> timersService(&timers);
    const QString path = Path("00000013.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    EXPECT_EQ(m_calls, (PropertyOrderCalls{"event 1", "timers saved", "append 00000013.orv", "event 2"}));
    m_calls.clear();
    ASSERT_TRUE(m_doc->OpenMessage(path));
    // The canvas kept before the read (to put back should the read fail) is a store as well.
    EXPECT_EQ(m_calls, (PropertyOrderCalls{"register", "read 00000013.orv", "timers saved", "event 3", "apply",
                                           "event 11", "timers restored", "event 14", "event 4", "unregister"}));
}

} // namespace
} // namespace orvia::test
