#include "automation/appproxies/browser/BrowserProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/browser/BrowserAssetProxy.h"
#include "automation/appproxies/browser/BrowserSearchFields.h"

#include <optional>

namespace orvia::automation {

namespace {

CDispatchMap MakeBrowserMap()
{
    CDispatchMap map;
    AddMethod<CBrowserProxy>(map, "Asset", {VT_BSTR}, VT_DISPATCH, [](CBrowserProxy& p, DispatchCall& c) {
        return Variant::FromDispatch(p.Asset(c.Text(0)));
    });
    AddMethod<CBrowserProxy>(map, "AssetSearch", {VT_BSTR, VT_BSTR, VT_BSTR, VT_I4}, VT_DISPATCH,
                             [](CBrowserProxy& p, DispatchCall& c) {
                                 return Variant::FromDispatch(p.AssetSearch(c.Text(0), c.Text(1), c.Text(2), c.Long(3)));
                             });
    return map;
}

std::optional<BrowserAssetKind> BrowserAssetKindOf(const QString& name)
{
    if (name.compare(QLatin1String("IMAGES"), Qt::CaseInsensitive) == 0)
        return BrowserAssetKind::Images;
    if (name.compare(QLatin1String("Messages"), Qt::CaseInsensitive) == 0)
        return BrowserAssetKind::Messages;
    if (name.compare(QLatin1String("FONTS"), Qt::CaseInsensitive) == 0)
        return BrowserAssetKind::FontStyles;
    return std::nullopt;
}

BrowserMatch BrowserMatchOf(int32_t flag)
{
    switch (flag) {
    case 0: return BrowserMatch::CanContain;
    case 1: return BrowserMatch::MustContain;
    case 2: return BrowserMatch::MustNotContain;
    default: return BrowserMatch::None;
    }
}

} // namespace

const CDispatchMap& CBrowserProxy::Map()
{
    static const CDispatchMap map = MakeBrowserMap();
    return map;
}

CDispatchObject* CBrowserProxy::MakeAssets(const QString& assetName, const std::vector<BrowserCriterion>& criteria)
{
    const std::optional<BrowserAssetKind> kind = BrowserAssetKindOf(assetName);
    if (!kind)
        return nullptr;
    std::vector<BrowserAssetRecord> records;
    if (IBrowserDatabase* database = BrowserDatabase())
        records = database->LoadAssets(m_dataSource, *kind, criteria,
                                       *kind == BrowserAssetKind::FontStyles ? 0 : kPageSize);
    return new CBrowserAssetProxy(*kind, m_dataSource, std::move(records));
}

CDispatchObject* CBrowserProxy::Asset(const QString& assetName)
{
    return RunMember(this, "CBrowserProxy::Asset",
                     EntryLine("CBrowserProxy::Asset", this, QStringLiteral(",assetName=\"") + assetName + '"'),
                     [&] { return MakeAssets(assetName, {}); });
}

CDispatchObject* CBrowserProxy::AssetSearch(const QString& assetName, const QString& field, const QString& search,
                                            int32_t containsFlag)
{
    return RunMember(
        this, "CBrowserProxy::AssetSearch",
        EntryLine("CBrowserProxy::AssetSearch", this,
                  QStringLiteral(",assetName=\"") + assetName + QStringLiteral("\",zField=\"") + field +
                      QStringLiteral("\",zSearch=\"") + search + QString::asprintf("\",iContainsFlag=%d", containsFlag)),
        [&]() -> CDispatchObject* {
            if (field.isEmpty() || search.isEmpty())
                return MakeAssets(assetName, {});
            BrowserCriterion criterion;
            criterion.text = search;
            criterion.match = BrowserMatchOf(containsFlag);
            const BrowserAssetKind fieldKind = assetName.compare(QLatin1String("Fonts"), Qt::CaseInsensitive) == 0
                                                   ? BrowserAssetKind::FontStyles
                                                   : BrowserAssetKind::Messages;
            if (!CBrowserSearchFields::Find(fieldKind, field, &criterion))
                return nullptr;
            return MakeAssets(assetName, {criterion});
        });
}

} // namespace orvia::automation
