#pragma once

// UTouchRecord: the multi-touch library's 56-byte touch record as the
// program reads it: x and y (floats in the device's extents' units) at
// offsets 16 and 20, the touch state at 36 (1 down, 3 up, others passed on);
// the rest is copied unread.

#include <array>
#include <cstdint>
#include <cstring>

namespace orvia::touch {

class UTouchRecord
{
public:
    static constexpr size_t kSize = 56;
    static constexpr int32_t kStateDown = 1;
    static constexpr int32_t kStateUp = 3;

    void* Data() { return m_bytes.data(); }
    const void* Data() const { return m_bytes.data(); }

    float X() const { return ReadAt<float>(kXOffset); }
    float Y() const { return ReadAt<float>(kYOffset); }
    int32_t State() const { return ReadAt<int32_t>(kStateOffset); }
    void SetX(float x) { WriteAt(kXOffset, x); }
    void SetY(float y) { WriteAt(kYOffset, y); }
    void SetState(int32_t state) { WriteAt(kStateOffset, state); }

private:
    static constexpr size_t kXOffset = 16;
    static constexpr size_t kYOffset = 20;
    static constexpr size_t kStateOffset = 36;

    template <typename T> T ReadAt(size_t offset) const
    {
        T value{};
        std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        return value;
    }
    template <typename T> void WriteAt(size_t offset, T value) { std::memcpy(m_bytes.data() + offset, &value, sizeof(T)); }

    std::array<uint8_t, kSize> m_bytes{};
};

} // namespace orvia::touch
