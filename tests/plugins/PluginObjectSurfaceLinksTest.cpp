// A plug-in object's surface layers linked to outside data through the two
// places an operator or a controlling system sets links: the properties
// view's "Surface" page (its update switches and "DB Link") and the
// automation surface object (Scene.Element(n).Element(surface): its update
// switches and its DBLink object).

#include "support/document/OneSceneFrameBuffers.h"
#include "support/WidgetApplication.h"
#include "support/plugins/ObjectLibraryFixture.h"

#include "automation/elements/ElementProxyFactory.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "document/undo/UndoList.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/dispatch/DispatchObject.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"
#include "ui/ports/DbLinkDialog.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using orvia::CDispatchObject;
using orvia::Variant;
using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;

constexpr int32_t kLinksTestExternal = 1;
constexpr int32_t kLinksTestVl = 2;
constexpr int32_t kLinksTestAltT = 4;

// The database link dialog: shows the values it is given, answers its own.
class SurfaceLinksDbDialog : public orvia::ui::IDbLinkDialog
{
public:
    bool Run(QWidget*, orvia::ui::DbLinkValues& values) override
    {
        shown.push_back(values);
        values = answer;
        return true;
    }
    std::vector<orvia::ui::DbLinkValues> shown;
    orvia::ui::DbLinkValues answer;
};

// "Logo", a plug-in object of three surfaces, "Front", "Sides" and "Back",
// each with an image layer, selected in the canvas document.
class PluginObjectSurfaceLinks : public orvia::test::ObjectLibraryTest
{
protected:
    QApplication& m_app = orvia::test::WidgetApplication();
    void SetUp() override
    {
        ObjectLibraryTest::SetUp();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(m_scene.get()));
        m_current.emplace(m_document.get());
        m_undo.emplace(m_document.get());
        m_box = new CPluginExObject(nullptr);
        m_node = new CNode(m_box, m_scene.get(), true);
        m_node->SetName(QStringLiteral("Logo"));
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
        int32_t index = 0;
        for (const char* name : {"Front", "Sides", "Back"}) {
            CSurfaceInfo* base = m_box->Materials().AddMaterial(index++, name);
            base->kind = layerkind::ImageFile;
            base->fileName = QStringLiteral("%1.png").arg(QString::fromLatin1(name).toLower());
        }
    }
    void TearDown() override
    {
        m_view.reset();
        m_document->GetUndoList().Clear(true);
        m_undo.reset();
        m_current.reset();
        m_scene->Clear(CSceneGraph::kClearAll);
        m_document.reset();
        ObjectLibraryTest::TearDown();
    }
    CSurfaceInfo* Layer(int32_t material) { return m_box->GetSurfaceInfo(material, 0, false); }
    CSurfacePropPage* ShowPage(int32_t surface)
    {
        m_view = std::make_unique<CStyleView>(m_styleDoc, m_document.get());
        m_view->SetButtonHeldQuery([] { return false; });
        m_document->SelectNode(m_node, true, false, false, m_scene.get());
        m_scene->AddTimelineNode(m_node);
        m_view->UpdatePages(false, nullptr);
        CSurfacePropPage* page = m_view->Pages()->SurfacePage();
        dynamic_cast<QCheckBox*>(page->Control(CSurfacePropPage::kLock))->click();
        page->SetCurrentSurface(surface);
        return page;
    }
    template <class T>
    T* Control(CSurfacePropPage* page, CSurfacePropPage::SurfaceControl id)
    {
        return dynamic_cast<T*>(page->Control(id));
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::optional<orvia::ScopedService<CTimelineDoc>> m_current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> m_undo;
    CStyleDoc m_styleDoc;
    std::unique_ptr<CStyleView> m_view;
    CPluginExObject* m_box = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(PluginObjectSurfaceLinks, ThePageSetsTheSurfaceLayersLinks)
{
    SurfaceLinksDbDialog dialog;
    orvia::ScopedService<orvia::ui::IDbLinkDialog> installed(&dialog);
    CSurfacePropPage* page = ShowPage(2);
    auto* external = Control<QCheckBox>(page, CSurfacePropPage::kExternalUpdate);
    ASSERT_TRUE(external->isEnabled()) << "the surface's image layer keeps links";
    external->click();
    EXPECT_TRUE(Layer(1)->IsLinkFlagSet(kLinksTestExternal));
    EXPECT_TRUE(Layer(1)->IsLinkFlagSet(kLinksTestVl));
    EXPECT_FALSE(Layer(0)->IsLinkFlagSet(kLinksTestExternal)) << "only the page's surface";
    EXPECT_EQ(m_box->GetExternalUpdate(), 1) << "the object is marked for updates";

    // "DB Link": the dialog shows the layer's link and stores its answer.
    auto* database = Control<QPushButton>(page, CSurfacePropPage::kDBLink);
    ASSERT_TRUE(database->isEnabled());
    dialog.answer.dataSource = QStringLiteral("Sales");
    dialog.answer.table = QStringLiteral("Prices");
    dialog.answer.field = QStringLiteral("Total");
    dialog.answer.recordNumber = 7;
    dialog.answer.linkFlags = 1;
    database->click();
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_TRUE(dialog.shown[0].table.isEmpty()) << "no link yet";
    EXPECT_EQ(dialog.shown[0].linkFlags, 0u) << "a new link is offered off; the operator enables it";
    QString key;
    int32_t index = 0;
    EXPECT_EQ(m_box->FindNextLinkedLayer(nullptr, index, 3, &key), Layer(1));
    EXPECT_EQ(key, QStringLiteral("Sales:Prices:Total:7:1"));
    dialog.answer.recordNumber = 9;
    database->click();
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1].table, QStringLiteral("Prices")) << "the stored link, read back";
    EXPECT_EQ(dialog.shown[1].linkFlags, 1u) << "the stored link keeps its Enable";
    EXPECT_EQ(Layer(1)->linkRecord, 9);

    // Every surface: one Alt+T entry standing for the layer of each.
    page->SetCurrentSurface(0);
    Control<QCheckBox>(page, CSurfacePropPage::kShowInAltT)->click();
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_TRUE(Layer(material)->IsLinkFlagSet(kLinksTestAltT)) << material;
    index = 0;
    EXPECT_EQ(m_box->FindNextLinkedLayer(nullptr, index, kLinksTestAltT, &key), Layer(0));
    EXPECT_EQ(key, QStringLiteral("Logo:All:0"));
    EXPECT_EQ(m_box->FindNextLinkedLayer(Layer(0), index, kLinksTestAltT, nullptr), nullptr) << "listed once";
    Control<QCheckBox>(page, CSurfacePropPage::kShowInAltT)->click();
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_FALSE(Layer(material)->IsLinkFlagSet(kLinksTestAltT)) << material;
}

TEST_F(PluginObjectSurfaceLinks, WithoutTheDialogThePageOffersNoDatabaseLink)
{
    CSurfacePropPage* page = ShowPage(1);
    EXPECT_TRUE(Control<QCheckBox>(page, CSurfacePropPage::kVLUpdate)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(page, CSurfacePropPage::kDBLink)->isEnabled());
}

Variant SurfaceLinksGet(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), orvia::DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

void SurfaceLinksPut(CDispatchObject& object, const char* name, Variant value)
{
    object.InvokeByName(QString::fromLatin1(name), orvia::DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

TEST_F(PluginObjectSurfaceLinks, AutomationSetsTheSurfaceLayersLinks)
{
    CDispatchObject* surface = orvia::automation::CreateElementObject(3, m_box, m_node, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_STREQ(surface->ClassName(), "CSurfaceProxy");
    SurfaceLinksPut(*surface, "VLUpdateEnable", Variant::FromBool(true));
    EXPECT_TRUE(SurfaceLinksGet(*surface, "VLUpdateEnable").Bool());
    EXPECT_TRUE(Layer(2)->IsLinkFlagSet(kLinksTestVl));
    EXPECT_FALSE(Layer(2)->IsLinkFlagSet(kLinksTestExternal));
    SurfaceLinksPut(*surface, "VLUpdateEnable", Variant::FromBool(false));
    EXPECT_FALSE(Layer(2)->IsLinkFlagSet(kLinksTestVl));
    EXPECT_EQ(m_box->GetRemoteUpdate(), 0) << "no layer wants updates any more";

    // The layer's database link: none yet, then the one stored.
    EXPECT_EQ(orvia::DispatchOf(SurfaceLinksGet(*surface, "DBLink")), nullptr);
    ::DBLinkInfo record;
    ::DBLinkInfo::CopyText(record.szDataSource, "Sales");
    ::DBLinkInfo::CopyText(record.szTable, "Prices");
    ::DBLinkInfo::CopyText(record.szField, "Total");
    record.nRecord = 7;
    record.nOption = 1;
    ASSERT_TRUE(m_box->SetSurfaceDataLink(3, 0, &record));
    const Variant held = SurfaceLinksGet(*surface, "DBLink");
    CDispatchObject* link = orvia::DispatchOf(held);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(SurfaceLinksGet(*link, "Table").String(), QStringLiteral("Prices"));
    SurfaceLinksPut(*link, "RecordNumber", Variant::FromI4(12));
    EXPECT_EQ(Layer(2)->linkRecord, 12);
    SurfaceLinksPut(*link, "Enabled", Variant::FromI4(0));
    EXPECT_FALSE(Layer(2)->IsLinkFlagSet(3)) << "switched off, the link is gone";
    link->Release();

    // Every surface: the layer of each, one Alt+T entry for all.
    CDispatchObject* all = orvia::automation::CreateElementObject(0, m_box, m_node, nullptr);
    ASSERT_NE(all, nullptr);
    SurfaceLinksPut(*all, "ShowInAltT", Variant::FromBool(true));
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_TRUE(Layer(material)->IsLinkFlagSet(kLinksTestAltT)) << material;
    EXPECT_NE(Layer(0)->linkFlags & CSurfaceInfo::kLinkAllSurfaces, 0u);
    SurfaceLinksPut(*all, "ShowInAltT", Variant::FromBool(false));
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_FALSE(Layer(material)->IsLinkFlagSet(kLinksTestAltT)) << material;
    all->Release();
    surface->Release();
}

} // namespace
