#include "playlist/file/PlayListFileLayers.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"

namespace orvia::playlist {

namespace {

constexpr int kNewFormatYear = 1999;
constexpr int kNewFormatMonth = 0;   // January
constexpr int kNewFormatDay = 29;
constexpr int kTmYearBase = 1900;

uint32_t LoadLayerVersion(CArchive& ar, uint32_t highestAccepted)
{
    uint32_t version = 0;
    ar >> version;
    if (version > highestAccepted)
        ThrowArchiveException(ar, CArchiveException::badSchema);
    return version;
}

} // namespace

std::time_t NewFormatEpoch()
{
    std::tm start{};
    start.tm_year = kNewFormatYear - kTmYearBase;
    start.tm_mon = kNewFormatMonth;
    start.tm_mday = kNewFormatDay;
    // Standard time, whatever the season.
    start.tm_isdst = 0;
    return std::mktime(&start);
}

bool IsOldFormatPlaylist(const QString& fileName, std::optional<std::time_t> modified,
                         std::span<const uint8_t> firstBytes)
{
    const bool startsWithVersion = firstBytes.size() >= sizeof(uint32_t) && firstBytes[0] == kDocumentVersion
        && firstBytes[1] == 0 && firstBytes[2] == 0 && firstBytes[3] == 0;
    if (startsWithVersion)
        return false;
    if (fileName.toLower().contains(QLatin1String(".cpl")))
        return true;
    return modified && *modified < NewFormatEpoch();
}

void SerializeDocumentLayer(CArchive& ar, bool oldFormat, const std::function<void()>& views)
{
    if (ar.IsStoring()) {
        ar << kDocumentVersion;
    } else if (!oldFormat) {
        // Read and not tested: the later layers refuse what they cannot read.
        uint32_t version = 0;
        ar >> version;
    }
    views();
}

void SerializeViewLayer(CArchive& ar, bool oldFormat, const std::function<void()>& panel)
{
    if (ar.IsStoring())
        ar << kViewVersion;
    else if (!oldFormat)
        LoadLayerVersion(ar, kViewVersion);
    panel();
}

void SerializePanelLayer(CArchive& ar, bool oldFormat, const std::function<void()>& body, std::string* relativeTo)
{
    uint32_t version = kPanelVersion;
    if (ar.IsStoring())
        ar << kPanelVersion;
    else if (!oldFormat)
        version = LoadLayerVersion(ar, kPanelVersion);
    body();
    if (ar.IsStoring()) {
        ar << *relativeTo;
        return;
    }
    relativeTo->clear();
    if (version >= kPanelVersion)
        ar >> *relativeTo;
}

void SerializePlaylistFile(CArchive& ar, bool oldFormat, CPlayListBody& body, std::string* relativeTo)
{
    const bool old = oldFormat && ar.IsLoading();
    SerializeDocumentLayer(ar, old, [&] {
        SerializeViewLayer(ar, old, [&] { SerializePanelLayer(ar, old, [&] { body.Serialize(ar, old); }, relativeTo); });
    });
}

} // namespace orvia::playlist
