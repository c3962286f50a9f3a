#include "automation/appproxies/browser/BrowserAssetProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/browser/BrowserFontProxy.h"
#include "automation/appproxies/browser/BrowserImageProxy.h"
#include "automation/appproxies/browser/BrowserMessageProxy.h"
#include "automation/dispparams/VariantLists.h"

#include <QCoreApplication>
#include <QDir>

#include <map>

namespace orvia::automation {

namespace {

// The default font style of a canvas 720 pixels wide.
const QString kDefaultTypeface = QStringLiteral("Arial");
constexpr int32_t kBitmapFontOfNoImages = 1;

CDispatchMap MakeBrowserAssetMap()
{
    using P = CBrowserAssetProxy;
    CDispatchMap map;
    AddMethod<P>(map, "Count", {}, VT_I4, [](P& p, DispatchCall&) { return Variant::FromI4(p.Count()); });
    AddMethod<P>(map, "Record", {VT_I4, VT_VARIANT}, VT_DISPATCH,
                 [](P& p, DispatchCall& c) { return Variant::FromDispatch(p.Record(c.Long(0), c.Arg(1))); });
    AddMethod<P>(map, "AddFont", {VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_BOOL, [](P& p, DispatchCall& c) {
        return Variant::FromBool(p.AddFont(c.Arg(0), c.Arg(1), c.Arg(2)));
    });
    AddMethod<P>(map, "Refresh", {}, VT_EMPTY, [](P& p, DispatchCall&) {
        p.Refresh();
        return Variant();
    });
    return map;
}

Variant BrowserDereferenced(const Variant& value)
{
    Variant plain;
    return value.CopyDeref(&plain) == S_OK ? plain : Variant();
}

QString BrowserTextOf(const Variant& value)
{
    const Variant plain = BrowserDereferenced(value);
    return plain.Type() == VT_BSTR ? plain.String() : QString();
}

} // namespace

CBrowserAssetProxy::CBrowserAssetProxy(BrowserAssetKind kind, const QString& dataSource,
                                       std::vector<BrowserAssetRecord> records)
    : m_kind(kind), m_dataSource(dataSource),
      m_records(std::make_shared<BrowserAssetList>(std::move(records)))
{
}

const CDispatchMap& CBrowserAssetProxy::Map()
{
    static const CDispatchMap map = MakeBrowserAssetMap();
    return map;
}

int32_t CBrowserAssetProxy::Count()
{
    return RunMember(this, "CBrowserAssetProxy::Count", EntryLine("CBrowserAssetProxy::Count", this),
                     [this] { return static_cast<int32_t>(m_records->size()); });
}

CDispatchObject* CBrowserAssetProxy::RecordObject(size_t position)
{
    switch (m_kind) {
    case BrowserAssetKind::Images: return new CBrowserImageProxy(m_records, position, m_dataSource);
    case BrowserAssetKind::Messages: return new CBrowserMessageProxy(m_records, position, m_dataSource);
    case BrowserAssetKind::FontStyles: return new CBrowserFontProxy(m_records, position, m_dataSource);
    }
    return nullptr;
}

CDispatchObject* CBrowserAssetProxy::Record(int32_t index, const Variant& byId)
{
    QString idText;
    (void)byId.ChangeTypeToString(&idText);
    return RunMember(
        this, "CBrowserAssetProxy::Get",
        EntryLine("CBrowserAssetProxy::Get", this,
                  QString::asprintf(",index=%d,byId=\"", index) + idText + QLatin1Char('"')),
        [&]() -> CDispatchObject* {
            const Variant key = BrowserDereferenced(byId);
            const BrowserAssetList& records = *m_records;
            const bool byIdentifier = (key.Type() == VT_BOOL && key.Int64() != 0) ||
                                      ((key.Type() == VT_I2 || key.Type() == VT_I4) && key.Int64() == 1);
            if (byIdentifier) {
                for (size_t i = 0; i < records.size(); ++i) {
                    if (records[i].id == index)
                        return RecordObject(i);
                }
                return nullptr;
            }
            if (key.Type() == VT_BSTR && !key.String().isEmpty()) {
                for (size_t i = 0; i < records.size(); ++i) {
                    const QString& name =
                        m_kind == BrowserAssetKind::FontStyles ? records[i].styleName : records[i].title;
                    if (name == key.String())
                        return RecordObject(i);
                }
                return nullptr;
            }
            if (index < 0 || static_cast<size_t>(index) >= records.size())
                return nullptr;
            return RecordObject(static_cast<size_t>(index));
        });
}

bool CBrowserAssetProxy::AddBitmapFont(const QStringList& texts, const QString& styleName, BrowserAssetRecord* style)
{
    IBrowserDatabase* database = BrowserDatabase();
    if (!database)
        return false;
    std::map<uint8_t, QString> files;
    for (const QString& text : texts) {
        if (text.size() < 2)
            continue;
        // The first character's code (its low byte) and the character's image file.
        files[static_cast<uint8_t>(text.at(0).unicode() & 0xFF)] = text.mid(1);
    }
    if (!files.count(kThumbnailCharacter))
        files[kThumbnailCharacter] =
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kDefaultCharacterFile));
    style->bitmapFontId = database->AddBitmapFont(m_dataSource, styleName, files);
    return style->bitmapFontId != 0;
}

bool CBrowserAssetProxy::AddFont(const Variant& data, const Variant& style, const Variant& hotKey)
{
    return RunMember(this, "CBrowserAssetProxy::AddFont", EntryLine("CBrowserAssetProxy::AddFont", this), [&] {
        IBrowserDatabase* database = BrowserDatabase();
        if (m_kind != BrowserAssetKind::FontStyles || !database)
            return false;
        BrowserAssetRecord record;
        record.styleName = BrowserTextOf(style);
        record.hotKey = BrowserTextOf(hotKey);
        record.typeface = kDefaultTypeface;
        const Variant source = BrowserDereferenced(data);
        const VARTYPE type = source.Type();
        if (type == VT_DISPATCH) {
            // A font object's description is not read here; nothing else is one.
            return false;
        }
        if (type == VT_I2 || type == VT_I4 || type == VT_BOOL) {
            int32_t value = 0;
            (void)source.ChangeTypeToI4(&value);
            if (value == kBitmapFontOfNoImages && !AddBitmapFont({}, record.styleName, &record))
                return false;
        } else {
            std::vector<QString> texts;
            if (VariantToStringArray(source, &texts, -1) != S_OK || texts.empty())
                return false;
            if (!AddBitmapFont(QStringList(texts.begin(), texts.end()), record.styleName, &record))
                return false;
        }
        if (!database->AddFontStyle(m_dataSource, record))
            return false;
        // Record objects made before keep the list they were made from.
        m_records = std::make_shared<BrowserAssetList>(
            database->LoadAssets(m_dataSource, BrowserAssetKind::FontStyles, {}, 0));
        return true;
    });
}

void CBrowserAssetProxy::Refresh()
{
    RunMember(this, "CBrowserAssetProxy::Refresh", EntryLine("CBrowserAssetProxy::Refresh", this), [] {
        if (IBrowserDatabase* database = BrowserDatabase())
            database->RefreshBrowser();
    });
}

} // namespace orvia::automation
