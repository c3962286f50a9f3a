#pragma once

// CWordManager: the text engine's library-wide switches for complex scripts:
// whether complex-script shaping is enabled, and whether digits are
// substituted with the script's own digits. Each has a get form and a set
// form; automation and the preferences set them, any thread may read them.

#include <atomic>

class CWordManager
{
public:
    static bool Enabled() { return s_enabled.load(std::memory_order_relaxed); }
    static void Enabled(bool on) { s_enabled.store(on, std::memory_order_relaxed); }
    static bool DigitSubstitute() { return s_digitSubstitute.load(std::memory_order_relaxed); }
    static void DigitSubstitute(bool on) { s_digitSubstitute.store(on, std::memory_order_relaxed); }

private:
    static std::atomic<bool> s_enabled;
    static std::atomic<bool> s_digitSubstitute;
};
