// Fuzz target: the database link record of a plug-in object's layer as
// automation and the surface page hand it over (248 bytes: three texts of
// 80 characters that need not be terminated, the record number and the
// option word), stored into a layer and read back through the primitive's
// link walk.
//
// Input: one byte giving the layer's kind (modulo 9), then the record's bytes.
//
// Checked besides crashes and reads past a field:
// - bytes of any other size than the record's are refused;
// - the layer keeps each text up to its terminator or the field's end, cut
//   to 79 characters, and hands it back terminated;
// - the link's key is "source:table:field:record:option" of those texts,
//   whatever they hold ('%' included);
// - the link is found (by layer, by position and by surface) exactly when
//   the layer shows an image or a movie and the option word is not 0.

#include "FuzzSupport.h"

#include "objects2d/DBLinkInfo.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"

#include <cstdint>
#include <cstring>
#include <string>

using orvia::fuzz::Fail;
using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;

namespace {

constexpr int32_t kFuzzLayerKinds = 9;
constexpr int32_t kFuzzDataLinkKind = 3;

std::string ExpectedLinkText(const char (&field)[::DBLinkInfo::kTextChars])
{
    const size_t length = strnlen(field, ::DBLinkInfo::kTextChars);
    return std::string(field, length < CSurfaceInfo::kLinkTextBytes ? length : CSurfaceInfo::kLinkTextBytes - 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ::DBLinkInfo record;
    const bool taken = CSurfaceInfo::LinkRecordFromBytes(data + 1, size - 1, record);
    if (taken != (size - 1 == sizeof(::DBLinkInfo)))
        Fail("a record of %zu bytes was %s", size - 1, taken ? "taken" : "refused");
    if (!taken)
        return 0;

    CPluginExObject object;
    CSurfaceInfo* layer = object.Materials().AddMaterial(0, "Front");
    layer->kind = data[0] % kFuzzLayerKinds;
    layer->fileName = QStringLiteral("front.png");
    if (!object.SetDBLink(layer, record))
        Fail("the layer refused a record");

    const std::string source = ExpectedLinkText(record.szDataSource);
    const std::string table = ExpectedLinkText(record.szTable);
    const std::string field = ExpectedLinkText(record.szField);
    if (layer->linkDataSource != source || layer->linkTable != table || layer->linkField != field)
        Fail("the layer keeps other texts than the record's");

    QString key;
    layer->MakeLinkKey(key, kFuzzDataLinkKind, nullptr, 0);
    const auto latin = [](const std::string& text) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    };
    const QString expected = latin(source) + QLatin1Char(':') + latin(table) + QLatin1Char(':') + latin(field)
                             + QLatin1Char(':') + QString::number(record.nRecord) + QLatin1Char(':')
                             + QString::number(record.nOption);
    if (key != expected)
        Fail("the link's key is not made of its record");

    const bool linked = (layer->kind == orvia::plugins::layerkind::ImageFile
                         || layer->kind == orvia::plugins::layerkind::Movie)
                        && record.nOption != 0;
    ::DBLinkInfo read;
    std::memset(&read, 0xA5, sizeof read);
    if ((object.GetDBLink(layer, &read) != nullptr) != linked)
        Fail("the link is %sfound by its layer", linked ? "not " : "");
    if ((object.GetNextDataLink(0, &read, 0) == 1) != linked)
        Fail("the link is %sfound by its position", linked ? "not " : "");
    if ((object.GetDBLinkOfSurface(0, 0, &read) != nullptr) != linked)
        Fail("the link is %sfound on every surface", linked ? "not " : "");
    if (linked) {
        if (strnlen(read.szDataSource, ::DBLinkInfo::kTextChars) == ::DBLinkInfo::kTextChars
            || strnlen(read.szTable, ::DBLinkInfo::kTextChars) == ::DBLinkInfo::kTextChars
            || strnlen(read.szField, ::DBLinkInfo::kTextChars) == ::DBLinkInfo::kTextChars)
            Fail("a text read back is not terminated");
        if (source != read.szDataSource || table != read.szTable || field != read.szField
            || read.nRecord != record.nRecord || read.nOption != record.nOption)
            Fail("the record reads back changed");
    }
    return 0;
}
