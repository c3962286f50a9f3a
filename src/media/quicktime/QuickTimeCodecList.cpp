#include "media/quicktime/QuickTimeCodecList.h"

#include <algorithm>
#include <cstring>

namespace orvia::qt {

namespace {

constexpr QuickTimeQuality kQualityTable[CQuickTimeCodecList::kQualityCount] = {
    {codecMinQuality, "Min Quality"},   {codecLowQuality, "Low Quality"}, {codecNormalQuality, "Normal Quality"},
    {codecHighQuality, "High Quality"}, {codecMaxQuality, "Max Quality"}, {codecLosslessQuality, "Lossless Quality"},
};

} // namespace

std::unique_ptr<CQuickTimeCodecList> CQuickTimeCodecList::MakeProcessDefault()
{
    return std::unique_ptr<CQuickTimeCodecList>(new CQuickTimeCodecList());
}

bool CQuickTimeCodecList::ParseCodecNameList(const CodecNameListRecord& list, std::vector<OSType>* types,
                                             std::vector<std::string>* names)
{
    int16_t count = 0;
    if (list.bytes.size() < sizeof count)
        return false;
    std::memcpy(&count, list.bytes.data(), sizeof count);
    if (count < 0 || list.bytes.size() < sizeof count + static_cast<size_t>(count) * kCodecNameListEntryBytes)
        return false;
    for (int16_t i = 0; i < count; ++i) {
        const uint8_t* entry = list.bytes.data() + sizeof count + static_cast<size_t>(i) * kCodecNameListEntryBytes;
        OSType type = 0;
        std::memcpy(&type, entry + kCodecNameEntryType, sizeof type);
        const size_t length = std::min<size_t>(entry[kCodecNameEntryName], kCodecNameMaxLength);
        types->push_back(type);
        names->emplace_back(reinterpret_cast<const char*>(entry + kCodecNameEntryName + 1), length);
    }
    return true;
}

bool CQuickTimeCodecList::Fill(IQuickTime& quickTime)
{
    std::lock_guard lock(m_lock);
    if (m_count >= 0)
        return true;
    CodecNameSpecListPtr list = nullptr;
    if (quickTime.GetCodecNameList(&list, 1) != noErr || !list)
        return false;
    std::vector<OSType> types;
    std::vector<std::string> names;
    const bool parsed = ParseCodecNameList(*list, &types, &names);
    quickTime.DisposeCodecNameList(list);
    if (!parsed)
        return false;
    m_types = std::move(types);
    m_names = std::move(names);
    m_count = static_cast<int32_t>(m_types.size());
    return true;
}

void CQuickTimeCodecList::Clear()
{
    std::lock_guard lock(m_lock);
    m_count = -1;
    m_types.clear();
    m_names.clear();
}

int32_t CQuickTimeCodecList::Count() const
{
    std::lock_guard lock(m_lock);
    return m_count;
}

OSType CQuickTimeCodecList::Type(int32_t index) const
{
    std::lock_guard lock(m_lock);
    return index >= 0 && index < m_count ? m_types[static_cast<size_t>(index)] : 0;
}

std::string CQuickTimeCodecList::Name(int32_t index) const
{
    std::lock_guard lock(m_lock);
    return index >= 0 && index < m_count ? m_names[static_cast<size_t>(index)] : std::string();
}

int32_t CQuickTimeCodecList::IndexOf(OSType type) const
{
    std::lock_guard lock(m_lock);
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_types[static_cast<size_t>(i)] == type)
            return i;
    }
    return -1;
}

const QuickTimeQuality& CQuickTimeCodecList::Quality(int32_t index)
{
    return kQualityTable[index >= 0 && index < kQualityCount ? index : kNormalQualityIndex];
}

} // namespace orvia::qt
