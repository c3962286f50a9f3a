#pragma once

// The export options kept for the user under the key "FileSave": eight
// one-byte binary values, 1 = on, anything else (another byte, another size,
// a missing value) = off. A key that does not exist yet is made with all
// eight at 0. Every read and write holds the lock "FileSaveRegistry" (an
// flock of that name beside the settings file), which serialises all its
// users, also in other processes.

#include <cstdint>

namespace orvia {

class CFileSaveRegistry
{
public:
    // The option word (AnimationSaveParams bits 0x1 to 0x40) the key holds.
    static uint32_t ReadFileSaveSettings();
    // 8 (the control word's follow-activation bit) when "FollowActivation"
    // is on, else 0.
    static uint32_t ReadFollowActivation();
    // Each argument -1 (leave the value) or 0 / 1; matte and save alpha are
    // written together, when save alpha is not -1.
    static void WriteFileSaveSettings(int matte, int saveAlpha, int invertAlpha, int fieldRender, int invertFields,
                                      int shapeVideo, int clipToSafeTitle, int followActivation);
};

} // namespace orvia
