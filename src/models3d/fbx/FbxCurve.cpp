#include "models3d/fbx/FbxCurve.h"

#include <algorithm>

namespace orvia::fbx {

namespace {

auto LowerBound(std::vector<FbxCurve::Key>& keys, int64_t time)
{
    return std::lower_bound(keys.begin(), keys.end(), time,
                            [](const FbxCurve::Key& key, int64_t t) { return key.time < t; });
}

} // namespace

bool FbxCurve::SetKey(int64_t time, float value, bool create)
{
    const auto it = LowerBound(m_keys, time);
    if (it != m_keys.end() && it->time == time) {
        it->value = value;
        return true;
    }
    if (!create) {
        return false;
    }
    m_keys.insert(it, Key{time, value});
    return true;
}

void FbxCurve::AddKey(int64_t time, float value)
{
    if (m_keys.empty() || m_keys.back().time < time) {
        m_keys.push_back(Key{time, value});
        return;
    }
    SetKey(time, value, true);
}

bool FbxCurve::RemoveKey(int64_t time)
{
    const auto it = LowerBound(m_keys, time);
    if (it == m_keys.end() || it->time != time) {
        return false;
    }
    m_keys.erase(it);
    return true;
}

double FbxCurve::Evaluate(int64_t time) const
{
    if (m_keys.empty()) {
        return m_default;
    }
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](int64_t t, const Key& key) { return t < key.time; });
    const auto previous = next - 1;
    const double span = static_cast<double>(next->time - previous->time);
    const double t = span > 0.0 ? static_cast<double>(time - previous->time) / span : 0.0;
    return previous->value + (next->value - previous->value) * t;
}

} // namespace orvia::fbx
