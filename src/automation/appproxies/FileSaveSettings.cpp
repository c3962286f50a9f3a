// The export formats, their codecs and qualities, and the stored defaults
// of the export switches.

#include "automation/appproxies/FileSaveSettings.h"

#include "platform/registry/RegistryStore.h"

#include <array>
#include <mutex>

namespace orvia::automation {

namespace {

using SaveSettings = CFileSaveSettings;

const QString kFileSaveDefaultsKey = QStringLiteral("FileSave");

// The registry names of the switches of the first option word.
struct FileSaveStoredSwitch
{
    uint32_t bit;
    const char* name;
};
constexpr std::array<FileSaveStoredSwitch, 7> kFileSaveStoredSwitches{{
    {SaveSettings::kMatte, "Matte"},
    {SaveSettings::kSaveAlpha, "SaveAlpha"},
    {SaveSettings::kInvertAlpha, "InvertAlpha"},
    {SaveSettings::kFieldRender, "FieldRender"},
    {SaveSettings::kInvertFields, "InvertFields"},
    {SaveSettings::kShapeVideo, "ShapeVideo"},
    {SaveSettings::kClipToSafeTitle, "UseSaveTitle"},
}};
constexpr const char* kFollowActivationName = "FollowActivation";

// Readers and writers of the stored switches take it in turn, so that one
// read sees all of one write.
std::mutex g_fileSaveDefaultsLock;

} // namespace

const std::vector<SaveFormat>& CFileSaveSettings::Formats()
{
    // What the document's export writes, by extension.
    static const std::vector<SaveFormat> formats{
        {kQuickTimeMovie, "mov", "QuickTime Movie", 0},
        {kAviMovie, "avi", "AVI Movie", 0},
        {kOtherMovie, "mp4", "MPEG-4 Movie", 0},
        {kOtherMovie, "m4v", "MPEG-4 Video", 0},
        {kOtherMovie, "mkv", "Matroska Movie", 0},
        {kStillImage, "png", "PNG Image Sequence", 0},
    };
    return formats;
}

int32_t CFileSaveSettings::FindFormat(const QString& name)
{
    const std::vector<SaveFormat>& formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i) {
        if (name.compare(QLatin1String(formats[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool CFileSaveSettings::IsMovie(int32_t type)
{
    return type == kQuickTimeMovie || type == kAviMovie || type == kOtherMovie;
}

const std::vector<SaveCodec>& CFileSaveSettings::Codecs(int32_t type)
{
    // The encoders the export's movie writer uses.
    static const std::vector<SaveCodec> quickTime{{kRleFourCC, "Animation"}};
    static const std::vector<SaveCodec> avi{{0, "MPEG-4"}};
    static const std::vector<SaveCodec> none;
    if (type == kQuickTimeMovie)
        return quickTime;
    if (type == kAviMovie)
        return avi;
    return none;
}

const QStringList& CFileSaveSettings::QualityNames()
{
    static const QStringList names{
        QStringLiteral("Min Quality"),  QStringLiteral("Low Quality"), QStringLiteral("Normal Quality"),
        QStringLiteral("High Quality"), QStringLiteral("Max Quality"), QStringLiteral("Lossless Quality"),
    };
    return names;
}

uint32_t CFileSaveSettings::ReadDefaults()
{
    std::lock_guard lock(g_fileSaveDefaultsLock);
    const CRegistryStore& registry = CRegistryStore::Instance();
    uint32_t options = 0;
    for (const FileSaveStoredSwitch& stored : kFileSaveStoredSwitches) {
        const auto bytes = registry.GetBinary(kFileSaveDefaultsKey, QString::fromLatin1(stored.name));
        if (bytes && !bytes->empty() && bytes->front() == 1)
            options |= stored.bit;
    }
    return options;
}

void CFileSaveSettings::StoreDefault(uint32_t bit, bool more, bool on)
{
    const char* name = nullptr;
    if (more) {
        if (bit == kFollowActivation)
            name = kFollowActivationName;
    } else {
        for (const FileSaveStoredSwitch& stored : kFileSaveStoredSwitches) {
            if (stored.bit == bit)
                name = stored.name;
        }
    }
    if (!name)
        return;
    std::lock_guard lock(g_fileSaveDefaultsLock);
    CRegistryStore& registry = CRegistryStore::Instance();
    registry.CreateKey(kFileSaveDefaultsKey);
    registry.SetBinary(kFileSaveDefaultsKey, QString::fromLatin1(name), {static_cast<uint8_t>(on ? 1 : 0)});
}

} // namespace orvia::automation
