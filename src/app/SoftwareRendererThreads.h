#pragma once

// The drawing threads of the software OpenGL renderer (Mesa's llvmpipe),
// which draws the outputs on a machine without a graphics card. Left alone it
// starts one drawing thread per core; at broadcast frame sizes and rates a
// few threads draw a frame for less CPU time in all (the threads' hand-offs
// cost more than they gain), and a machine that carries several outputs
// has cores to spare for them. docs/software-renderer-threads.md holds the
// measurement behind the default.
//
// The setting "SOFTWARE RENDERER THREADS" (section "Preference") is the
// number of drawing threads: 0 leaves the renderer its own choice. The
// environment's LP_NUM_THREADS, when the user set it, wins over both. Chosen
// once at start-up, before the OpenGL library starts (the renderer reads
// the number as it starts).

#include <cstdint>

class CRegistryStore;

namespace orvia {

// The default of the setting.
constexpr uint32_t kDefaultSoftwareRendererThreads = 2;
// The renderer's own limit (more is taken as this).
constexpr uint32_t kMaxSoftwareRendererThreads = 32;

// Sets LP_NUM_THREADS from the setting unless the environment has it;
// answers the number now in force (0: the renderer's own choice).
uint32_t ChooseSoftwareRendererThreads(const CRegistryStore& store);

} // namespace orvia
