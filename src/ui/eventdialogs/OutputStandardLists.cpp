#include "ui/eventdialogs/OutputStandardLists.h"

#include <array>

namespace orvia::ui {

namespace {

struct NamedStandardWord
{
    const char* text;
    uint32_t word;
};

constexpr std::array<NamedStandardWord, 5> kDeviceSdStandards{{
    {"NTSC", 0}, {"NTSC 16:9", 7}, {"NTSCp", 2080}, {"PAL", 1}, {"PAL 16:9", 8}}};

constexpr std::array<NamedStandardWord, 30> kDeviceHdStandards{{
    {"1080i / 60", 274},         {"1080i / 59.94", 530},       {"1080i / 50", 786},
    {"720p / 60", 291},          {"720p / 59.94", 547},        {"720p / 50", 803},
    {"720p / 30", 1059},         {"720p / 25", 1571},          {"720p / 24", 1827},
    {"1080psf / 30", 1074},      {"1080psf / 29.97", 1330},    {"1080psf / 25", 1586},
    {"1080psf / 24", 1842},      {"1080psf / 23.98", 2098},    {"1080p / 60", 290},
    {"1080p / 59.94", 546},      {"1080p / 50", 802},          {"1080p / 30", 1058},
    {"1080p / 29.97", 1314},     {"1080p / 25", 1570},         {"1080p / 24", 1826},
    {"1080p / 23.98", 2082},     {"2K (Full) / 25", 1572},     {"2K (Full) / 24", 1828},
    {"2K (Full) / 23.98", 2084}, {"4K (2160p) / 30", 1061},    {"4K (2160p) / 29.97", 1317},
    {"4K (2160p) / 25", 1573},   {"4K (2160p) / 24", 1829},    {"4K (2160p) / 23.98", 2085}}};

void AddStandardWord(OutputChoices& list, const NamedStandardWord& standard)
{
    list.push_back({QString::fromLatin1(standard.text), standard.word});
}

template <size_t N>
void AddSupported(OutputChoices& list, const std::array<NamedStandardWord, N>& table, const StandardSupport& supports)
{
    for (const NamedStandardWord& standard : table)
        if (supports && supports(standard.word))
            AddStandardWord(list, standard);
}

} // namespace

void AddSdStandards(OutputChoices& list, bool external, bool hd, const StandardSupport& supports)
{
    if (external) {
        AddSupported(list, kDeviceSdStandards, supports);
    } else if (hd) {
        AddStandardWord(list, {"NTSC / 59.94", 528});
        AddStandardWord(list, {"PAL / 50", 785});
    } else {
        AddStandardWord(list, {"NTSC", 0});
        AddStandardWord(list, {"PAL", 1});
    }
}

void AddHdStandards(OutputChoices& list, bool external, bool hd, const StandardSupport& supports)
{
    if (external) {
        AddSupported(list, kDeviceHdStandards, supports);
        return;
    }
    AddStandardWord(list, {"1080i / 60", 274});
    AddStandardWord(list, {"1080i / 59.94", 530});
    if (!hd)
        AddStandardWord(list, {"1080i / 50", 786});
    AddStandardWord(list, {"720p / 60", 291});
    AddStandardWord(list, {"720p / 59.94", 547});
    if (!hd) {
        AddStandardWord(list, {"720p / 50", 803});
        AddStandardWord(list, {"1080psf / 25", 1586});
        AddStandardWord(list, {"1080psf / 24", 1842});
        AddStandardWord(list, {"1080psf / 23.98", 2098});
    }
}

void AddCanvasStandards(OutputChoices& list, const std::vector<QString>& displayModes)
{
    for (size_t j = 0; j < displayModes.size(); ++j)
        list.push_back({displayModes[j], static_cast<uint32_t>(j) * kDisplayModeStep + kDisplayModeStandard});
    list.push_back({QStringLiteral("Match Canvas"), kMatchCanvasStandard});
}

OutputChoices GenlockChoices(int32_t mask, bool hd)
{
    OutputChoices list;
    auto has = [mask](int bit) { return (mask & (1 << bit)) != 0; };
    if (has(0)) {
        if (hd) {
            list.push_back({QStringLiteral("BiLevel Ref In (SD)"), 0});
            list.push_back({QStringLiteral("Program In"), 2});
        } else {
            list.push_back({QStringLiteral("Ref In"), 0});
        }
    }
    if (has(1))
        list.push_back({QStringLiteral("Video In"), 1});
    if (has(2))
        list.push_back({hd ? QStringLiteral("PGM In") : QStringLiteral("Video 2 In"), 2});
    if (has(3))
        list.push_back({QStringLiteral("Free Run"), 3});
    if (has(4))
        list.push_back({hd ? QStringLiteral("Trilevel Ref In (HD)") : QStringLiteral("HD Trilevel"), 4});
    return list;
}

} // namespace orvia::ui
