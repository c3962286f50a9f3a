#include "events/chain/PlaybackEventFactory.h"

#include "events/chain/EventKinds.h"
#include "events/kinds/DataCommandEvent.h"
#include "events/kinds/PBEActivation.h"
#include "events/kinds/PBEConditionalEvaluation.h"
#include "events/kinds/PBEFrameNotify.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBEGlobalActivation.h"
#include "events/kinds/PBEMacro.h"
#include "events/kinds/PBENetworkActivation.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "events/kinds/PBETimerNotify.h"
#include "events/kinds/PBEUpdateDBLink.h"

using namespace orvia::events;

std::unique_ptr<CPlaybackEvent> CreatePlaybackEvent(int32_t kind, CTransformation* transformation)
{
    switch (kind) {
    case kActivation:
        return std::make_unique<CPBEActivation>(transformation);
    case kUpdateDBLink:
        return std::make_unique<CPBEUpdateDBLink>(transformation);
    case kGlobalActivation:
        return std::make_unique<CPBEGlobalActivation>(transformation);
    case kMacro:
        return std::make_unique<CPBEMacro>(transformation);
    case kGpiOut:
        return std::make_unique<CPBEGPIOut>(transformation);
    case kFrameNotify:
        return std::make_unique<CPBEFrameNotify>(transformation);
    case kConditionalEvaluation:
        return std::make_unique<CPBEConditionalEvaluation>(transformation);
    case kSaveAsActivation:
        return std::make_unique<CPBESaveAsActivation>(transformation);
    case kTimer:
        return std::make_unique<CPBETimerNotify>(transformation);
    case kNetworkActivation:
        return std::make_unique<CPBENetworkActivation>(transformation);
    case kDataCommand:
        return std::make_unique<DataCommandEvent>(transformation);
    default:
        return nullptr;
    }
}
