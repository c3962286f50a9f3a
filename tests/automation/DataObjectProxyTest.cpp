// Data-driven objects as scripts reach them: the element factory makes the
// data-object proxy for type 41, whose members reach the object's provider
// (made on first use) through the data-object port: the provider type as
// text, its three property sets, Open with its configuration recorded first,
// Close, Preview and the preview-on-read switch; failures inside the provider
// members are swallowed without a line.

#include "automation/appproxies/DataObjectProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/DataObjects.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeProvider : public IOrviaDataObject
{
public:
    void SetProviderType(const QString& type) override { calls.push_back("type " + type.toStdString()); }
    void GetProviderProperty(const QString& name, Variant* value) override { *value = provider[name]; }
    void SetProviderProperty(const QString& name, const Variant& value) override { provider[name] = value; }
    void GetFilterProperty(const QString& name, Variant* value) override { *value = filter[name]; }
    void SetFilterProperty(const QString& name, const Variant& value) override { filter[name] = value; }
    void GetBindingProperty(const QString& name, Variant* value) override { *value = binding[name]; }
    void SetBindingProperty(const QString& name, const Variant& value) override { binding[name] = value; }
    HRESULT Open() override
    {
        calls.push_back("open");
        if (throwOnOpen)
            throw std::runtime_error("provider failed");
        return openResult;
    }
    HRESULT Close() override
    {
        calls.push_back("close");
        return S_FALSE;
    }
    HRESULT GetConfiguration(QString* configuration) override
    {
        *configuration = QStringLiteral("rows=3");
        return configurationResult;
    }
    HRESULT OpenWithConfiguration(const QString& configuration) override
    {
        calls.push_back("open with " + configuration.toStdString());
        return S_OK;
    }

    std::map<QString, Variant> provider;
    std::map<QString, Variant> filter;
    std::map<QString, Variant> binding;
    std::vector<std::string> calls;
    HRESULT openResult = S_OK;
    HRESULT configurationResult = S_OK;
    bool throwOnOpen = false;
};

class FakeDataObject : public IDataObjectElement
{
public:
    IOrviaDataObject* GetProvider(bool create) override
    {
        if (!provider && create && makesProvider)
            provider = std::make_unique<FakeProvider>();
        return provider.get();
    }
    void StoreProviderConfiguration(IOrviaDataObject&, const QString& configuration) override
    {
        stored = configuration;
    }
    bool Preview(bool force) override
    {
        ++previews;
        return force || previewOnRead;
    }
    bool GetPreviewOnRead() const override { return previewOnRead; }
    void SetPreviewOnRead(bool on) override
    {
        if (throwOnSwitch)
            throw std::runtime_error("switch failed");
        previewOnRead = on;
    }

    std::unique_ptr<FakeProvider> provider;
    bool makesProvider = true;
    QString stored;
    int previews = 0;
    bool previewOnRead = false;
    bool throwOnSwitch = false;
};

class FakeDataObjects : public IDataObjects
{
public:
    IDataObjectElement* Find(CPrimitive& primitive) override
    {
        return primitive.GetTypeId() == ptype::DataObject ? &object : nullptr;
    }
    FakeDataObject object;
};

class DataObjectProxyTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_node = orvia::test::MakeNode(ptype::DataObject, QStringLiteral("Scores"), &m_scene);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_proxy = CreateElementProxy(-1, m_node->GetPrimitive(), nullptr);
        ASSERT_NE(m_proxy, nullptr);
        EXPECT_STREQ(m_proxy->ClassName(), "DataObjectProxy");
    }
    void TearDown() override
    {
        m_proxy->Release();
        SceneTest::TearDown();
    }
    Variant Call(const char* member, std::vector<Variant> arguments, CDispatchObject* object = nullptr)
    {
        Variant result;
        EXPECT_EQ((object ? object : m_proxy)
                      ->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD, std::move(arguments), &result),
                  S_OK)
            << member;
        return result;
    }
    HRESULT Open() { return Call("Open", {}).Error(); }
    FakeProvider& Provider() { return *m_objects.object.provider; }

    FakeDataObjects m_objects;
    ScopedService<IDataObjects> m_service{&m_objects};
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    CElementProxy* m_proxy = nullptr;
};

TEST_F(DataObjectProxyTest, OpenRecordsTheConfigurationThenOpensTheProviderWithIt)
{
    EXPECT_EQ(Open(), S_OK);
    EXPECT_EQ(m_objects.object.stored, QStringLiteral("rows=3"));
    EXPECT_EQ(Provider().calls, (std::vector<std::string>{"open", "open with rows=3"}));
    EXPECT_EQ(Call("Close", {}).Error(), S_FALSE) << "the provider's own code";
}

TEST_F(DataObjectProxyTest, OpenAnswersPointerWithoutAConfigurationAndTheProvidersFailureOtherwise)
{
    m_objects.object.GetProvider(true);
    Provider().configurationResult = E_FAIL;
    EXPECT_EQ(Open(), static_cast<HRESULT>(0x80004003u));
    EXPECT_TRUE(Provider().calls.empty()) << "not opened";

    Provider().configurationResult = S_OK;
    Provider().openResult = E_ACCESSDENIED;
    EXPECT_EQ(Open(), E_ACCESSDENIED);
    EXPECT_EQ(Provider().calls, (std::vector<std::string>{"open"}));
}

TEST_F(DataObjectProxyTest, AFailureInsideOpenAnswersFailWithoutALineButOneInTheSwitchIsLogged)
{
    orvia::test::LogCapture log;
    m_objects.object.GetProvider(true);
    Provider().throwOnOpen = true;
    EXPECT_EQ(Open(), E_FAIL);
    m_objects.object.throwOnSwitch = true;
    Variant result;
    EXPECT_EQ(m_proxy->InvokeByName(QStringLiteral("PreviewOnRead"), DISPATCH_PROPERTYPUT, {Variant::FromBool(true)},
                                    &result),
              S_OK);
    EXPECT_EQ(log.Count("KOVA", "caught exception"), 1u);
    EXPECT_EQ(log.Count("KOVA", "\"DataObjectProxy::SetPreviewOnRead\" caught exception"), 1u);
    EXPECT_EQ(log.Count("KOVA", "DataObjectProxy::Open(this:"), 1u) << "the entry line still";
}

TEST_F(DataObjectProxyTest, TheProviderTypeAndPropertySetsReachTheProvider)
{
    Variant result;
    ASSERT_EQ(m_proxy->InvokeByName(QStringLiteral("Provider"), DISPATCH_PROPERTYPUT, {Variant::FromI4(3)}, &result),
              S_OK);
    EXPECT_EQ(Provider().calls, (std::vector<std::string>{"type 3"}));
    EXPECT_NE(m_proxy->InvokeByName(QStringLiteral("Provider"), DISPATCH_PROPERTYGET, {}, &result), S_OK)
        << "write only";

    Variant value = Variant::FromString(QStringLiteral("Home"));
    Call("SetFilterProperty", {Variant::FromString(QStringLiteral("Team")), Variant::FromByRef(&value)});
    EXPECT_EQ(Provider().filter[QStringLiteral("Team")], Variant::FromString(QStringLiteral("Home")))
        << "a copy of what the reference points at";
    EXPECT_EQ(Call("GetFilterProperty", {Variant::FromString(QStringLiteral("Team"))}).String(), QStringLiteral("Home"));
    Call("SetBindingProperty", {Variant::FromString(QStringLiteral("Row")), Variant::FromI4(2)});
    EXPECT_EQ(Call("GetBindingProperty", {Variant::FromString(QStringLiteral("Row"))}).Int64(), 2);
    EXPECT_EQ(Call("GetProviderProperty", {Variant::FromString(QStringLiteral("Row"))}).Type(), VT_EMPTY);
}

TEST_F(DataObjectProxyTest, WithoutAProviderTheMembersAnswerTheirEmptyResults)
{
    m_objects.object.makesProvider = false;
    EXPECT_EQ(Open(), static_cast<HRESULT>(0x80004003u));
    EXPECT_EQ(Call("Close", {}).Error(), static_cast<HRESULT>(0x80004003u));
    EXPECT_EQ(Call("GetFilterProperty", {Variant::FromString(QStringLiteral("Team"))}).Type(), VT_EMPTY);
    Call("SetFilterProperty", {Variant::FromString(QStringLiteral("Team")), Variant::FromI4(1)});
    EXPECT_EQ(m_objects.object.provider, nullptr);

    auto* empty = new DataObjectProxy(nullptr, nullptr);
    EXPECT_EQ(Call("Close", {}, empty).Error(), static_cast<HRESULT>(0x80004003u));
    EXPECT_FALSE(Call("Preview", {}, empty).Bool());
    empty->Release();
}

TEST_F(DataObjectProxyTest, PreviewRunsWhateverThePreviewOnReadSwitchSays)
{
    Variant result;
    ASSERT_EQ(m_proxy->InvokeByName(QStringLiteral("PreviewOnRead"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_FALSE(result.Bool());
    EXPECT_TRUE(Call("Preview", {}).Bool());
    EXPECT_EQ(m_objects.object.previews, 1);
    ASSERT_EQ(m_proxy->InvokeByName(QStringLiteral("PreviewOnRead"), DISPATCH_PROPERTYPUT, {Variant::FromI4(4)}, &result),
              S_OK);
    EXPECT_TRUE(m_objects.object.previewOnRead);
}

} // namespace
