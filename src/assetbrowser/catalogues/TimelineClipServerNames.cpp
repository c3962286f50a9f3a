#include "assetbrowser/catalogues/TimelineClipServerNames.h"

#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/clipserver/ClipServerFile.h"

namespace orvia::assetbrowser {

namespace {

constexpr int kLongestEventNumber = 9;

} // namespace

bool CTimelineClipServerNames::IsClipServerName(const QString& clipName) const
{
    const QString name = clipName.trimmed();
    if (name.isEmpty() || name.size() > kLongestEventNumber)
        return false;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return clipserver::CClipServerFile::EnableDDR();
}

int32_t CTimelineClipServerNames::MinimumCutListLength() const
{
    return devices::CBoardPlayerHardware::kMinimumCutListFrames;
}

} // namespace orvia::assetbrowser
