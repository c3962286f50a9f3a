#include "output/sdboard/BlixInterface.h"

namespace orvia {

bool CBlixInterface::CanBlit() const
{
    return m_environment.entries && m_environment.entries->Entries().bltPixels;
}

bool CBlixInterface::BlitSqueezeGraphic(const uint32_t* pixels, int32_t lines)
{
    if (!pixels || lines <= 0 || !CanBlit())
        return false;
    // A positive line count: the graphic is written top line first. The
    // library's signature takes a writable address; a write only reads it.
    return m_environment.entries->Blt(m_board, lines, const_cast<uint32_t*>(pixels), 0) != 0;
}

} // namespace orvia
