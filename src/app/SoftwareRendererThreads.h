#pragma once

// The drawing threads of the software OpenGL renderer (Mesa's llvmpipe),
// which draws the outputs on a machine without a graphics card. Left alone it
// starts one drawing thread per core, and every frame is handed from the
// thread that draws it to them and back. For the frames an output mostly
// draws (text, crawls, clocks, pictures) those hand-offs cost more than the
// threads gain: a frame drawn by the thread that asks for it (no drawing
// threads) takes the least CPU, and a machine that carries several outputs
// runs each output's frames on a core of its own anyway. Frames that are
// mostly shading (blurs over large areas) finish sooner with threads; the
// setting gives them back. docs/software-renderer-threads.md holds the
// measurement behind the default.
//
// The setting "SOFTWARE RENDERER THREADS" (section "Preference") is the
// number of drawing threads: 0 (the default) draws each frame on the thread
// that draws it. The environment's LP_NUM_THREADS, when the user set it,
// wins over the setting. Chosen once at start-up, before the OpenGL library
// starts (the renderer reads the number as it starts).

#include <cstdint>

class CRegistryStore;

namespace orvia {

// The default of the setting: no drawing threads.
constexpr uint32_t kDefaultSoftwareRendererThreads = 0;
// The renderer's own limit (more is taken as this).
constexpr uint32_t kMaxSoftwareRendererThreads = 32;

// Sets LP_NUM_THREADS from the setting unless the environment has it;
// answers the number now in force (0: each frame drawn by the thread that
// draws it).
uint32_t ChooseSoftwareRendererThreads(const CRegistryStore& store);

} // namespace orvia
