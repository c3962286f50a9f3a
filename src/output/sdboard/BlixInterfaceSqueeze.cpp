#include "output/sdboard/BlixInterface.h"

namespace orvia {

namespace {

constexpr const char* kBlixInfoRequest = "\\IR\\\\";
constexpr int32_t kBlixInfoReady = 8;
constexpr int32_t kBlixVersionTries = 10;
constexpr int32_t kBlixVersionWaitMs = 100;
constexpr int32_t kBlixVersionBuffer = 11;
constexpr int32_t kBlixVersionFirst = 26;
constexpr int32_t kBlixVersionSecond = 37;

} // namespace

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

bool CBlixInterface::ReadSqueezeGraphic(uint32_t* pixels, int32_t lines)
{
    if (!pixels || lines <= 0 || !CanBlit())
        return false;
    return m_environment.entries->Blt(m_board, lines, pixels, 1) != 0;
}

std::string CBlixInterface::ReadSqueezeVersion()
{
    if (!m_environment.entries || !m_environment.entries->Entries().getInfo)
        return {};
    SendCommand(kBlixInfoRequest);
    // The library answers 8 when asked without a block: a block is ready.
    int32_t ready = 0;
    {
        std::lock_guard lock(*m_environment.channelLock);
        ready = m_environment.entries->Entries().getInfo(m_board, nullptr);
    }
    if (ready != kBlixInfoReady)
        return {};
    bool busy = true;
    for (int32_t tries = 0; tries < kBlixVersionTries && GetInfo(&busy) && busy; ++tries)
        Sleep(kBlixVersionWaitMs);
    uint32_t address = 0;
    int32_t found = 0;
    {
        std::lock_guard lock(*m_environment.channelLock);
        found = m_environment.entries->BufferWord(m_board, &address, kBlixVersionBuffer);
    }
    if (!found)
        return {};
    const auto* buffer = static_cast<const char*>(m_environment.entries->Translate(m_board, address));
    if (!buffer)
        return {};
    return std::string{buffer[kBlixVersionFirst], '-', buffer[kBlixVersionSecond]};
}

} // namespace orvia
