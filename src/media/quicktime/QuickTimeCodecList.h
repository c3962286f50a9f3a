#pragma once

// The QuickTime codec list (process-wide, filled once through the
// interface's GetCodecNameList and freed at exit) and the quality table
// the export dialogs share: 0 "Min Quality", 256 "Low Quality", 512
// "Normal Quality", 768 "High Quality", 1023 "Max Quality", 1024
// "Lossless Quality".

#include "media/quicktime/QuickTime.h"
#include "platform/services/ServiceSlot.h"

#include <mutex>
#include <string>
#include <vector>

namespace orvia::qt {

struct QuickTimeQuality
{
    int32_t value = 0;
    const char* name = "";
};

class CQuickTimeCodecList
{
public:
    static constexpr int32_t kQualityCount = 6;
    static constexpr int32_t kNormalQualityIndex = 2;

    // The process's list when none is installed (ServiceOrDefault<CQuickTimeCodecList>()).
    static std::unique_ptr<CQuickTimeCodecList> MakeProcessDefault();

    // Fills the list when it is not yet; false when QuickTime gave none.
    bool Fill(IQuickTime& quickTime);
    // Count back to -1 (application exit).
    void Clear();
    // -1 until filled.
    int32_t Count() const;
    OSType Type(int32_t index) const;
    std::string Name(int32_t index) const;
    // The index of `type`, or -1.
    int32_t IndexOf(OSType type) const;

    static const QuickTimeQuality& Quality(int32_t index);

    // A list in the GetCodecNameList layout: types and names.
    static bool ParseCodecNameList(const CodecNameListRecord& list, std::vector<OSType>* types,
                                   std::vector<std::string>* names);

private:
    mutable std::mutex m_lock; // the list below
    int32_t m_count = -1;
    std::vector<OSType> m_types;
    std::vector<std::string> m_names;
};

} // namespace orvia::qt
