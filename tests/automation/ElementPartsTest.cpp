// What element proxies hand out beside the element itself: the metadata of
// an object (over a fake of the metadata library's namespace tree), the
// background of the canvas or of an element, and the database link of a
// text region or an image.

#include "automation/elements/BackgroundProxy.h"
#include "automation/elements/DBLinkProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/MetadataProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/MetadataNamespaces.h"
#include "document/ports/MacroEngine.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class PartsMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

Variant PartGet(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

void PartPut(CDispatchObject& object, const char* name, Variant value)
{
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr),
              S_OK)
        << name;
}

Variant PartCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments,
                 DispatchError* error = nullptr, HRESULT* hr = nullptr)
{
    Variant result;
    const HRESULT code =
        object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result, error);
    if (hr)
        *hr = code;
    return result;
}

QStringList TextsOf(const Variant& array)
{
    QStringList texts;
    for (const Variant& element : array.Array())
        texts.push_back(element.String());
    return texts;
}

// ---- metadata ----

// A tree as the library keeps it: the root, the namespaces "xmp" (with
// "Tagged" inside it) and "dc"; "dc" also sits inside "xmp", so the first
// met depth first wins.
struct MetadataTreeFixture
{
    MetadataKeyEntry creator{u"Creator", u"Newsroom", nullptr, 0};
    MetadataKeyEntry lower{u"creator", u"lower case", nullptr, 3};
    MetadataKeyEntry title{u"Title", u"Evening news", nullptr, 2};
    const MetadataKeyEntry* dcBuckets[3] = {&creator, nullptr, &title};
    MetadataKeyEntry nestedKey{u"Rights", u"nested", nullptr, 0};
    const MetadataKeyEntry* nestedBuckets[1] = {&nestedKey};
    MetadataNamespaceNode nestedDc{u"dc", nestedBuckets, 1, 1, nullptr, 0};
    MetadataNamespaceNode tagged{u"Tagged", nullptr, 0, 0, nullptr, 0};
    const MetadataNamespaceNode* xmpChildren[2] = {&nestedDc, &tagged};
    MetadataNamespaceNode xmp{u"xmp", nullptr, 0, 0, xmpChildren, 2};
    MetadataNamespaceNode dc{u"dc", dcBuckets, 3, 3, nullptr, 0};
    const MetadataNamespaceNode* rootChildren[2] = {&xmp, &dc};
    MetadataNamespaceNode root{u"root", nullptr, 0, 0, rootChildren, 2};

    MetadataTreeFixture() { creator.next = &lower; } // "creator" follows "Creator" in bucket 0
};

class FakeMetadataLibrary : public IMetadataNamespaces
{
public:
    const MetadataNamespaceNode* GetAllNamespaces(int32_t scene, const QString& key) override
    {
        asked.push_back(key);
        return scene == 4 && key == QLatin1String("{known}") ? &tree.root : nullptr;
    }
    void FreeNamespaces(const MetadataNamespaceNode* given) override { freed.push_back(given); }

    MetadataTreeFixture tree;
    std::vector<QString> asked;
    std::vector<const MetadataNamespaceNode*> freed;
};

TEST(MetadataProxy, AnUnknownObjectHasNoNamespacesAndListsAnswerZero)
{
    FakeMetadataLibrary library;
    ScopedService<IMetadataNamespaces> installed(&library);
    auto* proxy = new CMetadataProxy(4, QStringLiteral("{other}"));
    EXPECT_EQ(PartGet(*proxy, "NamespaceCount").Int64(), 0);
    EXPECT_FALSE(PartCall(*proxy, "NamespaceExists", {Variant::FromString(QStringLiteral("dc"))}).Bool());
    EXPECT_EQ(PartCall(*proxy, "GetValue", {Variant::FromString(QStringLiteral("dc")),
                                            Variant::FromString(QStringLiteral("Title"))})
                  .String(),
              QString());
    for (const Variant& list : {PartCall(*proxy, "GetNamespaces", {}),
                                PartCall(*proxy, "GetKeys", {Variant::FromString(QStringLiteral("dc"))})}) {
        EXPECT_EQ(list.Type(), VT_INT);
        EXPECT_EQ(list.Int64(), 0);
    }
    proxy->Release();
    EXPECT_TRUE(library.freed.empty()) << "nothing to hand back";
}

TEST(MetadataProxy, ReadsNamespacesDepthFirstAndKeysExactly)
{
    FakeMetadataLibrary library;
    ScopedService<IMetadataNamespaces> installed(&library);
    auto* proxy = new CMetadataProxy(4, QStringLiteral("{known}"));
    EXPECT_EQ(PartGet(*proxy, "NamespaceCount").Int64(), 2);
    EXPECT_EQ(TextsOf(PartCall(*proxy, "GetNamespaces", {})), (QStringList{"xmp", "dc"}));

    const auto value = [&](const char* nameSpace, const char* key) {
        return PartCall(*proxy, "GetValue",
                        {Variant::FromString(QString::fromLatin1(nameSpace)), Variant::FromString(QString::fromLatin1(key))})
            .String();
    };
    EXPECT_EQ(value("dc", "Rights"), QStringLiteral("nested")) << "the dc inside xmp is met first";
    EXPECT_EQ(value("dc", "Title"), QString());
    EXPECT_EQ(value("DC", "Rights"), QString()) << "namespaces are case-sensitive";
    EXPECT_TRUE(PartCall(*proxy, "NamespaceExists", {Variant::FromString(QStringLiteral("Tagged"))}).Bool());
    EXPECT_TRUE(PartCall(*proxy, "NamespaceExists", {Variant::FromString(QStringLiteral("root"))}).Bool());
    proxy->Release();
    ASSERT_EQ(library.freed.size(), 1u);
    EXPECT_EQ(library.freed[0], &library.tree.root);
}

TEST(MetadataProxy, KeysFollowTheTablesOrderAndAgreeWithTheirCount)
{
    // The top-level "dc" alone, as a tree of its own.
    FakeMetadataLibrary library;
    MetadataNamespaceNode root{u"root", nullptr, 0, 0, nullptr, 0};
    const MetadataNamespaceNode* children[1] = {&library.tree.dc};
    root.children = children;
    root.childCount = 1;
    std::vector<Variant> keys;
    QStringList walked;
    CMetadataProxy::WalkEntries(library.tree.dc, [&](const MetadataKeyEntry& entry) {
        walked.push_back(QString::fromUtf16(entry.key));
        return true;
    });
    EXPECT_EQ(walked, (QStringList{"Creator", "creator", "Title"})) << "a bucket's chain, then the next bucket";
    EXPECT_EQ(CMetadataProxy::FindNamespace(&root, QStringLiteral("dc")), &library.tree.dc);

    // A table that claims more entries than it holds stops at what it holds,
    // and a chain that loops stops at the count.
    MetadataNamespaceNode shortTable = library.tree.dc;
    shortTable.entryCount = 9;
    int seen = 0;
    CMetadataProxy::WalkEntries(shortTable, [&](const MetadataKeyEntry&) { return ++seen < 100; });
    EXPECT_EQ(seen, 3);
    MetadataKeyEntry loop{u"Loop", u"", nullptr, 0};
    loop.next = &loop;
    const MetadataKeyEntry* loopBuckets[1] = {&loop};
    MetadataNamespaceNode looping{u"loop", loopBuckets, 1, 4, nullptr, 0};
    seen = 0;
    CMetadataProxy::WalkEntries(looping, [&](const MetadataKeyEntry&) { return ++seen < 100; });
    EXPECT_EQ(seen, 4);
}

TEST(MetadataProxy, KeysAndTheirCountAgreeThroughTheMembers)
{
    FakeMetadataLibrary library;
    ScopedService<IMetadataNamespaces> installed(&library);
    auto* proxy = new CMetadataProxy(4, QStringLiteral("{known}"));
    const Variant xmpKeys = PartCall(*proxy, "GetKeys", {Variant::FromString(QStringLiteral("xmp"))});
    EXPECT_EQ(TextsOf(xmpKeys).size(), 0);
    EXPECT_EQ(PartCall(*proxy, "GetNumKeys", {Variant::FromString(QStringLiteral("xmp"))}).Int64(), 0);
    EXPECT_EQ(TextsOf(PartCall(*proxy, "GetKeys", {Variant::FromString(QStringLiteral("dc"))})),
              (QStringList{"Rights"}));
    EXPECT_EQ(PartCall(*proxy, "GetNumKeys", {Variant::FromString(QStringLiteral("dc"))}).Int64(), 1);
    EXPECT_TRUE(PartCall(*proxy, "KeyExists", {Variant::FromString(QStringLiteral("dc")),
                                               Variant::FromString(QStringLiteral("Rights"))})
                    .Bool());
    EXPECT_FALSE(PartCall(*proxy, "KeyExists", {Variant::FromString(QStringLiteral("dc")),
                                                Variant::FromString(QStringLiteral("rights"))})
                     .Bool());
    proxy->Release();
}

// ---- backgrounds ----

class BackgroundCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t rect[4]) const override
    {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = 1920;
        rect[3] = 1080;
        return true;
    }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground> background) override
    {
        canvas = std::move(background);
        return true;
    }
    bool ImportBackgroundImage(const QString& file, int32_t mode) override
    {
        imported.push_back(file);
        return true;
    }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }

    std::unique_ptr<CBackground> canvas;
    std::vector<QString> imported;
};

TEST(BackgroundProxy, PaletteEntriesOutsideThePalettesAreInvalidItems)
{
    BackgroundCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);
    PartsMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    auto* proxy = new CBackgroundProxy();
    struct Case
    {
        int32_t palette;
        int32_t entry;
        bool accepted;
    };
    for (const Case& c : {Case{8, 1, false}, Case{1, 0, false}, Case{1, 17, false}, Case{0, 5, false},
                          Case{7, 16, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.palette * 100 + c.entry);
        canvas.canvas.reset();
        DispatchError error;
        HRESULT hr = S_OK;
        const Variant result =
            PartCall(*proxy, "SetPaletteEntry", {Variant::FromI4(c.palette), Variant::FromI4(c.entry)}, &error, &hr);
        if (c.accepted) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_TRUE(result.Bool());
            EXPECT_NE(canvas.canvas, nullptr);
        } else {
            EXPECT_EQ(hr, DISP_E_EXCEPTION);
            EXPECT_EQ(error.code, eorvErrInvalidItem);
            EXPECT_EQ(error.text, QStringLiteral("Invalid palette entry specification"));
            EXPECT_EQ(canvas.canvas, nullptr);
        }
    }
    proxy->Release();
}

TEST(BackgroundProxy, ASolidColourAndItsFixedName)
{
    BackgroundCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);
    auto* proxy = new CBackgroundProxy();
    EXPECT_TRUE(PartCall(*proxy, "SetColor", {Variant::FromI4(0x0000FF), Variant::FromI4(255)}).Bool());
    ASSERT_NE(canvas.canvas, nullptr);
    EXPECT_EQ(canvas.canvas->GetColour(), 0x0000FFu);
    EXPECT_FLOAT_EQ(canvas.canvas->GetAlpha(), 1.0f);
    EXPECT_EQ(PartGet(*proxy, "Type").Int64(), 13);

    PartPut(*proxy, "Name", Variant::FromString(QStringLiteral("Other")));
    EXPECT_EQ(PartGet(*proxy, "Name").String(), QStringLiteral("BackgroundProxy"));

    // Apply mode 2 is ignored; an empty file name imports nothing.
    PartPut(*proxy, "ApplyMode", Variant::FromI4(1));
    PartPut(*proxy, "ApplyMode", Variant::FromI4(2));
    EXPECT_EQ(PartGet(*proxy, "ApplyMode").Int64(), 1);
    PartPut(*proxy, "FileName", Variant::FromString(QString()));
    PartPut(*proxy, "FileName", Variant::FromString(QStringLiteral("/media/sky.png")));
    EXPECT_EQ(canvas.imported, (std::vector<QString>{QStringLiteral("/media/sky.png")}));
    proxy->Release();
}

TEST(BackgroundProxy, OnlyTextWindowsTakeAnOwnersBackground)
{
    BackgroundCanvas canvas;
    ScopedService<IElementCanvas> view(&canvas);

    // A 3D template (render passes 51) has no window background.
    auto* templateNode = new CNode(new orvia::test::TestPrimitive(ptype::Template3D), nullptr, true);
    templateNode->AddRef();
    CElementProxy* templateElement = CreateElementProxy(-1, templateNode->GetPrimitive(), nullptr);
    auto* ofTemplate = new CBackgroundProxy(templateElement);
    EXPECT_FALSE(PartCall(*ofTemplate, "SetColor", {Variant::FromI4(0xFF), Variant::FromI4(128)}).Bool());
    EXPECT_EQ(canvas.canvas, nullptr);
    ofTemplate->Release();

    // A text window takes it and owns it.
    auto* window = new CWindow2D;
    auto* windowNode = new CNode(window, nullptr, true);
    windowNode->AddRef();
    CElementProxy* windowElement = CreateElementProxy(-1, window, nullptr);
    auto* ofWindow = new CBackgroundProxy(windowElement);
    EXPECT_TRUE(PartCall(*ofWindow, "SetColor", {Variant::FromI4(0xFF00), Variant::FromI4(0)}).Bool());
    auto* given = dynamic_cast<CBackground*>(window->GetBackgroundPrimitive());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetColour(), 0xFF00u);
    EXPECT_TRUE(PartCall(*ofWindow, "SetColor", {Variant::FromI4(0xFF0000), Variant::FromI4(0)}).Bool());
    ofWindow->Release();

    static_cast<CDispatchObject*>(templateElement)->Release();
    static_cast<CDispatchObject*>(windowElement)->Release();
    templateNode->Release();
    windowNode->Release();
}

// ---- database links ----

TEST(DBLinkProxy, ATextRegionKeepsShortTextsAndItsDecimalPlaces)
{
    auto* window = new CWindow2D;
    auto* node = new CNode(window, nullptr, true);
    node->AddRef();
    tagTemplate0 settings;
    settings.number = 1;
    settings.name = QStringLiteral("Score");
    CLegacy2DElement* field = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(field, nullptr);
    CLegacyRowBased* region = field->RowBased();
    ASSERT_NE(region, nullptr);
    auto* link = new CDBLinkProxy(window, region);

    PartPut(*link, "DataSource", Variant::FromString(QString(79, QLatin1Char('s'))));
    EXPECT_EQ(PartGet(*link, "DataSource").String(), QString(79, QLatin1Char('s')));
    PartPut(*link, "DataSource", Variant::FromString(QString(80, QLatin1Char('x'))));
    EXPECT_EQ(PartGet(*link, "DataSource").String(), QString(79, QLatin1Char('s'))) << "too long: the old one stays";

    PartPut(*link, "Enabled", Variant::FromI4(5));
    EXPECT_EQ(PartGet(*link, "Enabled").Int64(), 1);
    EXPECT_EQ(PartGet(*link, "DecimalPlaces").Int64(), -1);
    PartPut(*link, "DecimalPlaces", Variant::FromI4(2));
    EXPECT_EQ(PartGet(*link, "DecimalPlaces").Int64(), 2);
    for (int32_t refused : {11, -2}) {
        PartPut(*link, "DecimalPlaces", Variant::FromI4(refused));
        EXPECT_EQ(PartGet(*link, "DecimalPlaces").Int64(), 2) << refused;
    }
    PartPut(*link, "Enabled", Variant::FromI4(0));
    EXPECT_EQ(PartGet(*link, "DecimalPlaces").Int64(), 2) << "the enable byte leaves the decimals";
    EXPECT_EQ(region->LinkWord() & 0xFF00, 0) << "byte 1 is not the proxy's";
    PartPut(*link, "DecimalPlaces", Variant::FromI4(-1));
    EXPECT_EQ(PartGet(*link, "DecimalPlaces").Int64(), -1);
    PartPut(*link, "RecordNumber", Variant::FromI4(42));
    EXPECT_EQ(PartGet(*link, "RecordNumber").Int64(), 42);

    // The window gone, the link is an invalid item.
    node->Release();
    PartsMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    Variant result;
    EXPECT_EQ(link->InvokeByName(QStringLiteral("Table"), DISPATCH_PROPERTYGET, {}, &result, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    link->Release();
}

TEST(DBLinkProxy, AnImagesLinkRecordAndAProxyWithoutOwner)
{
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->AddRef();
    auto* link = new CDBLinkProxy(image, 0);
    PartPut(*link, "Table", Variant::FromString(QStringLiteral("Results")));
    EXPECT_EQ(PartGet(*link, "Table").String(), QStringLiteral("Results"));
    PartPut(*link, "Table", Variant::FromString(QString(80, QLatin1Char('t'))));
    EXPECT_EQ(PartGet(*link, "Table").String(), QStringLiteral("Results"));
    PartPut(*link, "DecimalPlaces", Variant::FromI4(3));
    EXPECT_EQ(PartGet(*link, "DecimalPlaces").Int64(), 0) << "an image's link takes no decimal places";
    link->Release();
    node->Release();

    auto* empty = new CDBLinkProxy();
    EXPECT_EQ(PartGet(*empty, "RecordNumber").Int64(), -1);
    EXPECT_EQ(PartGet(*empty, "Enabled").Int64(), 0);
    EXPECT_EQ(PartGet(*empty, "DataSource").String(), QString());
    empty->Release();
}

} // namespace
