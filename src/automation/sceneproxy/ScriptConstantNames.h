#pragma once

// The names of the script constants the macro prelude declares (each as
// "Public Const <name> = <value>"): key-frame attributes, interpolation
// kinds, offset modes, insertable object types, erase modes, Play's two
// arguments, and the roll and crawl directions. Each function gives the
// name of a value, or null outside its range (where the prelude stops).

#include <cstdint>

namespace orvia::automation {

const char* GetKeyFrameAttributeName(int32_t value);
const char* GetInterpolationName(int32_t value);
const char* GetOffsetModeName(int32_t value);
const char* GetObjectTypeName(int32_t value);
const char* GetEraseModeName(int32_t value);
const char* GetPlayOutputName(int32_t value);
const char* GetPlayWaitName(int32_t value);
const char* GetRollDirectionName(int32_t value);
const char* GetCrawlDirectionName(int32_t value);

} // namespace orvia::automation
