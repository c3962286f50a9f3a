// A texture layer's links to outside data: which link kinds it carries,
// the key strings updaters name it by, and its database link record.

#include "plugins/objects3d/SurfaceInfo.h"

#include "objects2d/DBLinkInfo.h"
#include "scene/node/Node.h"

#include <QStringList>
#include <QUuid>

#include <cstring>

namespace orvia::plugins {

namespace {

enum LayerLinkKind : int32_t {
    kLayerLinkAny = 0,
    kLayerLinkExternal = 1,
    kLayerLinkVl = 2,
    kLayerLinkData = 3,
    kLayerLinkAltT = 4,
    kLayerLinkNothing = 7,
    kLayerLinkGuid = 8,
};

static_assert(sizeof(::DBLinkInfo) == 248, "the database link record is 248 bytes");

QString LayerLinkText(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A record text up to its terminator or the field's end, cut to 79
// characters as the layer keeps it.
std::string LayerLinkField(const char (&field)[::DBLinkInfo::kTextChars])
{
    std::string text = ::DBLinkInfo::TextOf(field);
    if (text.size() >= CSurfaceInfo::kLinkTextBytes)
        text.resize(CSurfaceInfo::kLinkTextBytes - 1);
    return text;
}

} // namespace

bool CSurfaceInfo::IsLinkFlagSet(int32_t linkKind) const
{
    if (kind != layerkind::ImageFile && kind != layerkind::Movie)
        return false;
    switch (linkKind) {
    case kLayerLinkAny: return true;
    case kLayerLinkExternal: return (linkFlags & kLinkExternalUpdate) != 0;
    case kLayerLinkVl: return (linkFlags & kLinkVlUpdate) != 0;
    case kLayerLinkData: return linkOption != 0;
    case kLayerLinkAltT: return (linkFlags & kLinkShowInAltT) != 0;
    default: return false;
    }
}

std::string CSurfaceInfo::GuidText() const
{
    const QUuid id = QUuid::fromRfc4122(QByteArrayView(guid.data(), guid.size()));
    return id.toString(QUuid::WithBraces).toUpper().toStdString();
}

// The keys' parts are joined by ':', not formatted: a '%' in a node name or
// a database text stays as it is.
void CSurfaceInfo::MakeLinkKey(QString& key, int32_t linkKind, const CNode* node, int32_t layerIndex) const
{
    const QString material = LayerLinkText(name);
    switch (linkKind) {
    case kLayerLinkExternal:
    case kLayerLinkVl:
        if (node)
            key = QStringList({node->GetNodeName(), material, QString::number(layerIndex)}).join(QLatin1Char(':'));
        return;
    case kLayerLinkData:
        key = QStringList({LayerLinkText(linkDataSource), LayerLinkText(linkTable), LayerLinkText(linkField),
                           QString::number(linkRecord), QString::number(linkOption)})
                  .join(QLatin1Char(':'));
        return;
    case kLayerLinkAltT:
        if (!node)
            return;
        key = QStringList({node->GetNodeName(), (linkFlags & kLinkAllSurfaces) ? QStringLiteral("All") : material,
                           QString::number(layerIndex)})
                  .join(QLatin1Char(':'));
        return;
    case kLayerLinkNothing:
        return;
    case kLayerLinkGuid:
        key = QString::fromStdString(GuidText());
        return;
    default:
        key = material;
        return;
    }
}

void CSurfaceInfo::SetLinkRecord(const ::DBLinkInfo& record)
{
    linkDataSource = LayerLinkField(record.szDataSource);
    linkTable = LayerLinkField(record.szTable);
    linkField = LayerLinkField(record.szField);
    linkRecord = record.nRecord;
    linkOption = record.nOption;
}

void CSurfaceInfo::GetLinkRecord(::DBLinkInfo& record) const
{
    ::DBLinkInfo::CopyText(record.szDataSource, linkDataSource);
    ::DBLinkInfo::CopyText(record.szTable, linkTable);
    ::DBLinkInfo::CopyText(record.szField, linkField);
    record.nRecord = linkRecord;
    record.nOption = linkOption;
}

bool CSurfaceInfo::LinkRecordFromBytes(const void* bytes, size_t size, ::DBLinkInfo& record)
{
    if (!bytes || size != sizeof(::DBLinkInfo))
        return false;
    std::memcpy(&record, bytes, sizeof record);
    return true;
}

} // namespace orvia::plugins
