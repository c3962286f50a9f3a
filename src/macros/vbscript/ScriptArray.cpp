#include "macros/vbscript/ScriptArray.h"

namespace orvia::vbscript {

std::shared_ptr<ScriptArrayData> ScriptArrayData::OfCount(size_t count)
{
    auto array = std::make_shared<ScriptArrayData>();
    array->bounds.push_back({0, static_cast<int32_t>(count)});
    array->elements.resize(count);
    return array;
}

int64_t ScriptArrayData::Index(const std::vector<int32_t>& indexes) const
{
    if (indexes.size() != bounds.size())
        return -1;
    int64_t position = 0;
    int64_t stride = 1;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const int64_t offset = static_cast<int64_t>(indexes[i]) - bounds[i].lower;
        if (offset < 0 || offset >= bounds[i].count)
            return -1;
        position += offset * stride;
        stride *= bounds[i].count;
    }
    return position;
}

} // namespace orvia::vbscript
