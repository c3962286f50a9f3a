#pragma once

// CProfilerPlugin: the profiler plug-in ("Pelmar.Orvia.Profiler.KOVAlet.1")
// as the output's render loop reaches it: the host installs it as the
// output's profiler while that plug-in is loaded, and each item's begin
// (event 43) goes to that plug-in alone as an extended event with the item's
// id. The end (event 44) the render loop broadcasts to every plug-in itself.
// Called on the play threads; the plug-in's thread rule applies.

#include "output/ports/OutputProfiler.h"

namespace orvia::plugins {

class COrviaPlugin;

class CProfilerPlugin : public IOutputProfiler
{
public:
    static constexpr const char* kProgID = "Pelmar.Orvia.Profiler.KOVAlet.1";

    explicit CProfilerPlugin(COrviaPlugin& plugin) : m_plugin(plugin) {}

    void EventEx(int32_t event, int32_t itemId) override;

private:
    COrviaPlugin& m_plugin;
};

} // namespace orvia::plugins
