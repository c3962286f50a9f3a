#pragma once

// PseudoTexture: one record of a GLPseudoTexMap: the real texture name that a
// pseudo name stands for, the texture's size and whether the record is free to
// be handed to another pseudo name (GLPseudoTexMap::Allocate).

#include <cstdint>

class PseudoTexture
{
public:
    // The size of a record: width and height.
    struct TexSize
    {
        int32_t cx = 0;
        int32_t cy = 0;
        bool operator==(const TexSize&) const = default;
    };

    // Name 0, size 0 by 0, free.
    PseudoTexture() = default;
    PseudoTexture(unsigned int id, const TexSize& size, bool free) : m_id(id), m_size(size), m_free(free) {}
    /* 0 */ virtual ~PseudoTexture();

    unsigned int Id() const { return m_id; }
    const TexSize& Size() const { return m_size; }
    // Stores both dimensions and nothing else.
    void Size(const TexSize& size) { m_size = size; }
    bool Free() const { return m_free; }
    void Free(bool free) { m_free = free; }

private:
    unsigned int m_id = 0;
    TexSize m_size;
    bool m_free = true;
};
