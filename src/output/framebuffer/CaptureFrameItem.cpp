#include "output/framebuffer/CaptureFrameItem.h"

#include <sys/mman.h>

#include <new>

namespace orvia {

CCaptureFrameItem::CCaptureFrameItem(int32_t size, bool virtualMemory) : m_size(size < 0 ? 0 : size), m_virtual(virtualMemory)
{
    if (m_size == 0)
        return;
    if (m_virtual) {
        void* mapped = ::mmap(nullptr, static_cast<size_t>(m_size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                              -1, 0);
        m_pixels = mapped == MAP_FAILED ? nullptr : static_cast<uint32_t*>(mapped);
    } else {
        m_pixels = new (std::nothrow) uint32_t[static_cast<size_t>(m_size)];
    }
}

CCaptureFrameItem::~CCaptureFrameItem()
{
    if (!m_pixels)
        return;
    if (m_virtual)
        ::munmap(m_pixels, static_cast<size_t>(m_size));
    else
        delete[] m_pixels;
}

} // namespace orvia
