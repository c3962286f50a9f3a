#pragma once

// FbxCurve: the keys of one channel of one take (a time in FBX units and a
// value each, in time order) and the channel's default value. Evaluated
// linearly between keys and held before the first and after the last.

#include <cstdint>
#include <vector>

namespace orvia::fbx {

class FbxCurve
{
public:
    struct Key
    {
        int64_t time = 0;
        float value = 0.0f;
        bool operator==(const Key&) const = default;
    };

    int32_t KeyCount() const { return static_cast<int32_t>(m_keys.size()); }
    const std::vector<Key>& Keys() const { return m_keys; }
    const Key& KeyAt(int32_t index) const { return m_keys[static_cast<std::size_t>(index)]; }
    float GetDefaultValue() const { return m_default; }
    void SetDefaultValue(float value) { m_default = value; }

    // The key at that time changed, or added with `create`; false when
    // there is no key there and `create` is clear.
    bool SetKey(int64_t time, float value, bool create);
    // Appends a key after the last one (readers fill curves in time order);
    // a key at the last key's time replaces it, an earlier one is inserted.
    void AddKey(int64_t time, float value);
    bool RemoveKey(int64_t time);
    // The value at a time; the default value without keys.
    double Evaluate(int64_t time) const;

    bool operator==(const FbxCurve&) const = default;

private:
    std::vector<Key> m_keys;
    float m_default = 0.0f;
};

} // namespace orvia::fbx
