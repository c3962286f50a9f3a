// The root object's "Preferences": the preference store's eleven properties
// in their order, as a client reads and sets them.

#include "automation/root/OrviaObject.h"
#include "core/preferences/Preferences.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

class PreferencesObject : public ::testing::Test
{
protected:
    PreferencesObject()
    {
        Variant result;
        EXPECT_EQ(m_root->InvokeByName(QStringLiteral("Preferences"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        m_preferences = DispatchOf(result);
    }
    ~PreferencesObject() override
    {
        if (m_preferences)
            m_preferences->Release();
        m_root->Release();
    }
    Variant Get(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(m_preferences->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, std::move(arguments),
                                              &result),
                  S_OK)
            << name;
        return result;
    }
    void Put(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(m_preferences->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, std::move(arguments),
                                              &result),
                  S_OK)
            << name;
    }

    CPreferences m_store;
    COrviaObject* m_root = new COrviaObject;
    CDispatchObject* m_preferences = nullptr;
};

TEST_F(PreferencesObject, MembersTakeTheirIdsInOrder)
{
    ASSERT_NE(m_preferences, nullptr);
    EXPECT_STREQ(m_preferences->ClassName(), "CPreferences");
    const std::vector<QString> names{
        QStringLiteral("PromptToPlay"),     QStringLiteral("AutoPlay"),       QStringLiteral("ConfirmOverwrite"),
        QStringLiteral("EnableNumberpad"),  QStringLiteral("ReturnToCanvas"), QStringLiteral("EnableCGUndo"),
        QStringLiteral("PreviewMode"),      QStringLiteral("ExportAllTransitions"), QStringLiteral("DefaultPath"),
        QStringLiteral("ShiftPageMode"),    QStringLiteral("AutoIncrement")};
    std::vector<DISPID> ids;
    ASSERT_EQ(m_preferences->GetIDsOfNames(names, &ids), S_OK);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ids[i], static_cast<DISPID>(i + 1)) << names[i].toStdString();
}

TEST_F(PreferencesObject, SwitchesReadAndSetTheStoresFields)
{
    ScopedService<CPreferences> installed(&m_store);
    struct Case
    {
        const char* name;
        PrefInt slot;
    };
    const Case switches[] = {{"PromptToPlay", PrefInt::PromptToPlay},
                             {"AutoPlay", PrefInt::AutoPlayOnRead},
                             {"ConfirmOverwrite", PrefInt::ConfirmOnOverwrite},
                             {"EnableNumberpad", PrefInt::NumberPadEntry},
                             {"ReturnToCanvas", PrefInt::OsgSendCanvas},
                             {"ExportAllTransitions", PrefInt::ExportAllTransitions}};
    for (const Case& c : switches) {
        Put(c.name, {Variant::FromBool(true)});
        EXPECT_NE(m_store.Get(c.slot), 0) << c.name;
        EXPECT_EQ(Get(c.name), Variant::FromBool(true)) << c.name;
        Put(c.name, {Variant::FromI4(0)});
        EXPECT_EQ(m_store.Get(c.slot), 0) << c.name;
        EXPECT_EQ(Get(c.name), Variant::FromBool(false)) << c.name;
    }
    // A client's change stays in memory: the settings store is not written.
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>()
                     .GetValue(QString::fromLatin1(CPreferences::kKey), QStringLiteral("PROMPT_TO_PLAY"))
                     .has_value());

    m_store.Set(PrefInt::PreviewMode, -1);
    EXPECT_EQ(Get("PreviewMode"), Variant::FromBool(false)) << "-1 is not above 0";
    Put("PreviewMode", {Variant::FromI4(1)});
    EXPECT_EQ(Get("PreviewMode"), Variant::FromBool(true));

    Put("ShiftPageMode", {Variant::FromI4(0x1FF)});
    EXPECT_EQ(m_store.Get(PrefInt::ShiftPage), 0xFF) << "the low byte only";
    Put("AutoIncrement", {Variant::FromI4(0x100)});
    EXPECT_EQ(m_store.Get(PrefInt::AutoIncrementOnSave), 0);
    EXPECT_EQ(Get("AutoIncrement"), Variant::FromBool(false));

    Put("EnableCGUndo", {Variant::FromBool(false)});
    EXPECT_EQ(m_store.Get(PrefInt::DisableCgUndo), 1);
    EXPECT_EQ(Get("EnableCGUndo"), Variant::FromBool(false));
    Put("EnableCGUndo", {Variant::FromBool(true)});
    EXPECT_EQ(m_store.Get(PrefInt::DisableCgUndo), 0);
}

TEST_F(PreferencesObject, DefaultPathByAssetKind)
{
    ScopedService<CPreferences> installed(&m_store);
    Put("DefaultPath", {Variant::FromString(QStringLiteral("images")), Variant::FromString(QStringLiteral("/stills"))});
    EXPECT_EQ(m_store.StoredAssetPath(AssetKind::Images), QStringLiteral("/stills"));
    EXPECT_EQ(Get("DefaultPath", {Variant::FromString(QStringLiteral("IMAGES"))}),
              Variant::FromString(m_store.GetAssetPath(AssetKind::Images)));
    EXPECT_EQ(Get("DefaultPath", {Variant::FromString(QStringLiteral("NoSuchKind"))}), Variant::FromString(QString()));
}

TEST_F(PreferencesObject, WithoutAStoreNothingChanges)
{
    Put("PromptToPlay", {Variant::FromBool(true)});
    EXPECT_EQ(Get("PromptToPlay"), Variant::FromBool(false));
    EXPECT_EQ(m_store.Get(PrefInt::PromptToPlay), CPreferences().Get(PrefInt::PromptToPlay));
}

} // namespace
