#pragma once

// CreatePlaybackEvent: a new event of the kind's class, belonging to the
// transformation, trigger 1; null for 10 and numbers outside 1 to 11.

#include <cstdint>
#include <memory>

class CPlaybackEvent;
class CTransformation;

std::unique_ptr<CPlaybackEvent> CreatePlaybackEvent(int32_t kind, CTransformation* transformation);
