// The template data list: sorted insertion, the builds by filter and mode,
// the external-update field report, the template data message values,
// removal and the finds, and auto-follow along a cycle of followers.

#include "support/LogCapture.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/TemplateFieldReport.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TemplateData.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::TestPrimitive;
namespace ptype = orvia::ptype;

// The report's calls as text lines.
class TemplateListFieldReport : public orvia::ITemplateFieldReport
{
public:
    void BeginFieldReport(const QString& messageName, const QString& description) override
    {
        lines.push_back("begin " + messageName.toStdString() + " " + description.toStdString());
    }
    void AddNamedReportField(const QString& name) override { lines.push_back("named " + name.toStdString()); }

    std::vector<std::string> lines;
};

// An object with a value for template data messages (a file or a text).
class TemplateListValuePrimitive : public TestPrimitive, public orvia::ITemplateValueRole
{
public:
    TemplateListValuePrimitive(int32_t type, QString value, bool isFile)
        : TestPrimitive(type), m_value(std::move(value)), m_isFile(isFile)
    {
    }
    bool GetTemplateValue(Value& out) override
    {
        out.value = m_value;
        out.name = GetObjectName();
        out.isFileName = m_isFile;
        return true;
    }
    CPrimitive* GetTemplateTarget() const override { return target; }
    bool AllowsTemplateDescent() const override { return descends; }

    CPrimitive* target = nullptr;
    bool descends = true;

private:
    QString m_value;
    bool m_isFile;
};

// An object that reports two fields of its own: "first" (external and
// remote) and "second" (remote only).
class TemplateListSubFields : public TestPrimitive, public orvia::ITemplateSubFieldsRole
{
public:
    TemplateListSubFields() : TestPrimitive(ptype::Image2D) {}
    int32_t NextTemplateSubField(int32_t kind, int32_t after, QString* name) override
    {
        for (int32_t handle = after + 1; handle <= 2; ++handle) {
            if (kind == kRemoteFields || handle == 1) {
                *name = handle == 1 ? QStringLiteral("first") : QStringLiteral("second");
                return handle;
            }
        }
        return 0;
    }
    bool GetSubFieldFlag(int32_t handle, int32_t flag) const override { return flag == kRemoteFlag || handle == 1; }
    QString GetSubFieldFileName(int32_t handle) const override { return handle == 1 ? file : QString(); }

    QString file;
};

class TemplateDataList : public orvia::test::CurrentGLSceneTest
{
protected:
    // A node of `primitive` (remote and external flags as given) under `parent`.
    CNode* Add(const std::string& name, CPrimitive* primitive, CNode* parent, bool remote, bool external)
    {
        primitive->SetUpdateWords(remote ? 1 : 0, external ? 1 : 0, 0);
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QString::fromStdString(name));
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        return node;
    }
    static std::vector<std::string> Names(const CTemplateDataList& list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            names.push_back(list.GetAt(i)->GetName().toStdString());
        }
        return names;
    }
    static std::unique_ptr<CTemplateData> Keyed(int32_t index, const char* name)
    {
        auto record = std::make_unique<CTemplateData>(nullptr, nullptr, nullptr, index);
        record->SetName(QString::fromLatin1(name));
        return record;
    }
    static CAutoFollowSettings Follow(const QString& reference)
    {
        CAutoFollowSettings settings;
        settings.referenceName = reference;
        settings.referenceKind = CAutoFollowSettings::kKindName;
        settings.anchor = {2, -1, -1};
        settings.connect = {0, -1, -1};
        settings.flags = CNode::kSettingsAsKeys;
        return settings;
    }

    CSceneGraph m_scene{false};
};

TEST_F(TemplateDataList, InsertSortedPutsNewerEqualKeysFirstAndNegativesLast)
{
    CTemplateDataList list;
    EXPECT_FALSE(list.InsertSorted(nullptr));
    ASSERT_TRUE(list.InsertSorted(Keyed(3, "earlier 3")));
    ASSERT_TRUE(list.InsertSorted(Keyed(-1, "none")));
    ASSERT_TRUE(list.InsertSorted(Keyed(1, "1")));
    ASSERT_TRUE(list.InsertSorted(Keyed(3, "later 3")));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"1", "later 3", "earlier 3", "none"}));
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
}

// One scene, built with each filter and mode:
//   Remote (remote only)     Template (3D template, external) > Inner (external)
//   Group (no flags) > Child (external), Leaf (remote)       Text (text window, external)
TEST_F(TemplateDataList, BuildsByFilterAndMode)
{
    Add("Remote", new TestPrimitive(ptype::Image2D), nullptr, true, false);
    CNode* templ = Add("Template", new TestPrimitive(ptype::Template3D), nullptr, true, true);
    Add("Inner", new TestPrimitive(ptype::Image2D), templ, true, true);
    CNode* group = Add("Group", new TestPrimitive(ptype::Image2D), nullptr, false, false);
    Add("Child", new TestPrimitive(ptype::Image2D), group, true, true);
    Add("Leaf", new TestPrimitive(ptype::Image2D), group, true, false);
    Add("Text", new TestPrimitive(ptype::TextWindow), nullptr, true, true);

    struct Case
    {
        int32_t filter;
        int32_t mode;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {0, CTemplateDataList::kFlat, {"Remote", "Template", "Inner", "Child", "Leaf"}},
        {CTemplateDataList::kExternalOnly, CTemplateDataList::kFlat, {"Template", "Inner", "Child"}},
        // The tree leaves the 3D template's subtree out.
        {0, CTemplateDataList::kTree, {"Remote", "Child", "Leaf"}},
        {CTemplateDataList::kExternalOnly, CTemplateDataList::kTree, {"Child"}},
    };
    for (const Case& c : cases) {
        for (CNode* node = m_scene.GetNextNode(nullptr); node; node = m_scene.GetNextNode(node)) {
            node->GetPrimitive()->SetTemplateCollected(false);
        }
        CTemplateDataList list;
        EXPECT_EQ(list.Build(m_scene, c.filter, c.mode), 0) << "no message path, nothing reported";
        EXPECT_EQ(Names(list), c.names) << "filter " << c.filter << " mode " << c.mode;
        // What was collected carries the mark: a second build finds nothing.
        CTemplateDataList again;
        again.Build(m_scene, c.filter, c.mode);
        EXPECT_EQ(again.GetCount(), 0) << "filter " << c.filter << " mode " << c.mode;
    }
}

TEST_F(TemplateDataList, AutoFollowModeTakesFollowersChildrenFirst)
{
    Add("Reference", new TestPrimitive(ptype::Image2D), nullptr, false, false);
    CNode* group = Add("Group", new TestPrimitive(ptype::Image2D), nullptr, false, false);
    CNode* child = Add("Child", new TestPrimitive(ptype::Image2D), group, false, false);
    const CAutoFollowSettings toReference = Follow(QStringLiteral("Reference"));
    ASSERT_TRUE(child->SetAutoFollow(&toReference));
    ASSERT_TRUE(group->SetAutoFollow(&toReference));
    CTemplateDataList list;
    list.Build(m_scene, 0, CTemplateDataList::kReferencesFirst);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Child", "Group"}));
    EXPECT_EQ(list.FindNode(group), 1);
    EXPECT_EQ(list.FindByName(QStringLiteral("Child")), 0);
    EXPECT_EQ(list.FindByName(QStringLiteral("child")), -1) << "names match exactly";
    EXPECT_EQ(list.FindByName(QString()), -1);
    EXPECT_EQ(list.FindDescendantEntry(group), 0);
    EXPECT_EQ(list.FindDescendantEntry(group, 0), -1);
    EXPECT_EQ(list.RemoveNode(child), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Group"}));
}

TEST_F(TemplateDataList, ReportsExternalFieldsUnderOneHeader)
{
    TemplateListFieldReport report;
    orvia::ScopedService<orvia::ITemplateFieldReport> installed(&report);
    Add("Logo", new TestPrimitive(ptype::Image2D), nullptr, true, true);
    auto* fields = new TemplateListSubFields;
    Add("Board", fields, nullptr, true, true);
    auto* templ = new TestPrimitive(ptype::Template3D);
    Add("Title", templ, nullptr, true, true);
    Add("Quiet", new TestPrimitive(ptype::Image2D), nullptr, true, false);

    const QString path = QStringLiteral("C:\\Messages\\0042.msg");
    const QString empty;
    CTemplateDataList list;
    // The tree leaves the 3D template out.
    EXPECT_EQ(list.Build(m_scene, 0, CTemplateDataList::kTree, &path, &empty), 2);
    EXPECT_EQ(report.lines, (std::vector<std::string>{"begin 0042 ********", "named Logo", "named first"}));
    // The sub-field records carry their own names and flags.
    const CTemplateData* first = list.GetAt(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), QStringLiteral("first"));
    EXPECT_EQ(first->GetSubField(), 1);
    EXPECT_TRUE(first->TakesExternalUpdates());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Logo", "first", "Quiet"}));

    // A flat build takes the template, by its name; a description is kept.
    report.lines.clear();
    const QString text = QStringLiteral("Weather");
    CTemplateDataList flat;
    for (CNode* node = m_scene.GetNextNode(nullptr); node; node = m_scene.GetNextNode(node)) {
        node->GetPrimitive()->SetTemplateCollected(false);
    }
    EXPECT_EQ(flat.Build(m_scene, CTemplateDataList::kExternalOnly, CTemplateDataList::kFlat, &path, &text), 3);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"begin 0042 Weather", "named Logo", "named first", "named Title"}));
}

TEST_F(TemplateDataList, CollectsUpdateValuesWithMissingFilesAsSpace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("logo.png"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A movie stands for its picture (which takes the remote updates).
    auto* moviePicture = new TemplateListValuePrimitive(ptype::Image2D, QString(), true);
    moviePicture->SetUpdateWords(1, 0, 0);
    auto* movie = new TemplateListValuePrimitive(ptype::Image2D, QStringLiteral("/no/such/clip.mov"), true);
    movie->target = moviePicture;
    movie->SetObjectName(QStringLiteral("Clip"));
    Add("Movie", movie, nullptr, true, false);
    // The picture's file written with backslashes, as an older message holds it.
    QString stored = picture;
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    auto* image = new TemplateListValuePrimitive(ptype::Image2D, stored, true);
    image->SetObjectName(QStringLiteral("Logo"));
    Add("Image", image, nullptr, true, false);
    auto* templ = new TemplateListValuePrimitive(ptype::Template3D, QStringLiteral("Headline"), false);
    templ->SetObjectName(QStringLiteral("Title"));
    Add("Title", templ, nullptr, true, false);
    Add("Plain", new TestPrimitive(ptype::Image2D), nullptr, true, false);

    CTemplateDataList list;
    QStringList values;
    QStringList names;
    QStringList kinds;
    ASSERT_TRUE(list.CollectUpdateValues(m_scene, values, names, kinds, CTemplateDataList::kFlat));
    EXPECT_EQ(values, (QStringList{QStringLiteral("Headline"), picture, QStringLiteral(" ")}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Title"), QStringLiteral("Logo"), QStringLiteral("Clip")}));
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // The marks do not keep a later collection from finding the same values.
    values.clear();
    EXPECT_TRUE(list.CollectUpdateValues(m_scene, values, names, kinds, CTemplateDataList::kFlat));
    EXPECT_EQ(values.size(), 3);

    CSceneGraph empty{false};
    EXPECT_FALSE(list.CollectUpdateValues(empty, values, names, kinds, CTemplateDataList::kTree));
}

TEST_F(TemplateDataList, AddsFieldsAndObjectsSortedOrAtTheTail)
{
    auto* primitive = new TestPrimitive(ptype::Image2D);
    primitive->SetTemplateNumber(5);
    CNode* node = Add("Object", primitive, nullptr, true, false);
    CTemplateDataList list;
    EXPECT_FALSE(list.AddPrimitive(nullptr, true));
    ASSERT_TRUE(list.AddPrimitive(primitive, true));
    ASSERT_TRUE(list.AddPrimitive(primitive, false));
    EXPECT_EQ(list.GetAt(0)->GetIndex(), 5) << "sorted by template number";
    EXPECT_EQ(list.GetAt(1)->GetIndex(), node->GetId()) << "at the tail by node id";
    EXPECT_TRUE(list.GetAt(0)->TakesRemoteUpdates());
    EXPECT_FALSE(list.GetAt(0)->TakesExternalUpdates());
    EXPECT_EQ(list.GetAt(0)->GetType(), ptype::Image2D);
    EXPECT_EQ(list.GetAt(0)->GetDisplayName(), QStringLiteral("Object"));
    EXPECT_TRUE(list.AddTemplateField(nullptr, nullptr, true)) << "a null field adds nothing";
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(list.HasAutoFollowFields());
    EXPECT_EQ(list.RemoveNode(node), 2);
}

// Two nodes whose follower links form a cycle (as a damaged file may hold):
// the walk along the followers ends, and both are applied.
TEST_F(TemplateDataList, CycleOfFollowersEndsTheWalk)
{
    orvia::test::LogCapture log;
    auto* first = new TestPrimitive(ptype::Image2D);
    auto* second = new TestPrimitive(ptype::Image2D);
    const float box[6] = {0, 10, 0, 10, 0, 0};
    first->SetExtents(box);
    second->SetExtents(box);
    CNode* a = Add("A", first, nullptr, false, false);
    CNode* b = Add("B", second, nullptr, false, false);
    const CAutoFollowSettings toB = Follow(QStringLiteral("B"));
    const CAutoFollowSettings toA = Follow(QStringLiteral("A"));
    ASSERT_TRUE(a->SetAutoFollow(&toB));
    const CAutoFollowSettings nobody = Follow(QStringLiteral("Nobody"));
    ASSERT_FALSE(b->SetAutoFollow(&nobody)); // stored, nothing to key
    *b->GetAutoFollowSettings() = toA;        // a loaded record may hold the cycle
    ASSERT_EQ(b->GetAutoFollowTarget(), a);
    ASSERT_EQ(a->GetFollower(), b);
    ASSERT_EQ(b->GetFollower(), a);
    CTemplateDataList list;
    list.Build(m_scene, 0, CTemplateDataList::kReferencesFirst);
    ASSERT_EQ(list.GetCount(), 2);
    list.ApplyFromAlongFollowers(a, 0);
    const std::vector<std::pair<int, std::string>> lines = log.LevelLines("AutoFollow");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 7);
    EXPECT_NE(lines[0].second.find("Recursion between \"A\" and \"B\""), std::string::npos) << lines[0].second;
}

} // namespace
