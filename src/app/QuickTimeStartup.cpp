#include "app/QuickTimeStartup.h"

#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QuickTimeCodecList.h"
#include "media/quicktime/QuickTimeInterface.h"
#include "platform/services/ServiceSlot.h"

#include <memory>

namespace orvia::app {

namespace {

struct QuickTimeParts
{
    qt::CFfQuickTimeLayer layer;
    std::unique_ptr<qt::CQuickTimeInterface> quickTime;
};

std::unique_ptr<QuickTimeParts>& QuickTimeOfProcess()
{
    static std::unique_ptr<QuickTimeParts> parts;
    return parts;
}

} // namespace

void StartQuickTime(const std::function<void(const QString&)>& status)
{
    std::unique_ptr<QuickTimeParts>& parts = QuickTimeOfProcess();
    if (parts)
        return;
    parts = std::make_unique<QuickTimeParts>();
    parts->quickTime = std::make_unique<qt::CQuickTimeInterface>(parts->layer, status);
    parts->quickTime->LoadHeapThreshold();
    InstallService<qt::CQuickTimeInterface>(parts->quickTime.get());
    parts->quickTime->InitializeInterface(0);
}

void StopQuickTime()
{
    std::unique_ptr<QuickTimeParts>& parts = QuickTimeOfProcess();
    if (!parts)
        return;
    InstallService<qt::CQuickTimeInterface>(nullptr);
    orvia::ServiceOrDefault<qt::CQuickTimeCodecList>().Clear();
    parts.reset();
}

} // namespace orvia::app
