#include "macros/vbscript/ScriptArray.h"

#include "macros/vbscript/ScriptFailure.h"

#include <algorithm>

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

void ScriptArrayData::NoteElement(const ScriptValue& element)
{
    if (!element.IsArray() || !element.ArrayValue())
        return;
    const int depth = element.ArrayValue()->nesting + 1;
    if (depth > kMaxNesting)
        ThrowRuntimeError(kErrOutOfStack);
    nesting = std::max(nesting, depth);
}

} // namespace orvia::vbscript
