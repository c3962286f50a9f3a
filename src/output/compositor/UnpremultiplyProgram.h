#pragma once

// CUnpremultiplyProgram: the process's one "Remove Alpha Premult" program
// ("Shaders\RemovePremult.frag"), which draws a premultiplied picture as
// straight colour. Frame-buffer objects count themselves in and out: the
// program is built on its first use (with a context current, in the share
// group every context of the process belongs to) and deleted when the last
// object goes. A shader file that cannot be loaded leaves the program
// without it (Use then answers false and pictures are drawn as they are).

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <mutex>

class CGLSLProgram;

namespace orvia {

class CUnpremultiplyProgram
{
public:
    // The process's program when none is installed (ServiceOrDefault<CUnpremultiplyProgram>()).
    static std::unique_ptr<CUnpremultiplyProgram> MakeProcessDefault();

    void AddUser();
    void RemoveUser();
    int32_t GetUserCount() const;
    // Uses (true) or stops using (false) the program; false when it cannot
    // be used.
    bool Enable(bool on);
    bool IsBuilt() const;

private:
    CUnpremultiplyProgram() = default;
    void Build();

    mutable std::mutex m_lock; // guards the three fields below
    CGLSLProgram* m_program = nullptr;
    bool m_linked = false;
    int32_t m_users = 0;
};

} // namespace orvia
