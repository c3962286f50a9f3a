#pragma once

// ITextEffect: the advanced text effect that animates the characters of a
// text window one by one (in and out effects, each a 288-byte parameter
// block). The effect kinds and the key frames they write belong to the
// object-effects subsystem, which installs an ITextEffectMaker as a service;
// without one a text window has no effect: its characters keep their laid-out
// places, nothing is keyed and nothing blurs.
//
// The window itself only stores, copies and frees the blocks; the two
// fields it reads (the valid word and the apply-to scope) lie at fixed
// offsets of the 288-byte record that both sides share (TextFXBlockFields).
//
// Implemented by: the advanced text effects generator (effects/textfx/, its
// maker installed by the application)

#include "platform/services/ServiceSlot.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class CNode;

namespace orvia {

// The fields of a parameter block that the text window reads.
struct TextFXBlockFields
{
    static constexpr size_t kSize = 288;
    // uint32: non-zero when the block holds an effect (its "valid" word).
    static constexpr size_t kEnabledOffset = 52;
    // int32: 0 current row, 1 current template, 2 all elements ("apply to").
    static constexpr size_t kScopeOffset = 104;

    static constexpr int32_t kScopeRow = 0;
    static constexpr int32_t kScopeTemplate = 1;
    static constexpr int32_t kScopeAll = 2;

    static bool IsEnabled(const uint8_t* block)
    {
        uint32_t enabled = 0;
        if (block)
            std::memcpy(&enabled, block + kEnabledOffset, sizeof enabled);
        return enabled != 0;
    }
    static int32_t Scope(const uint8_t* block)
    {
        int32_t scope = 0;
        if (block)
            std::memcpy(&scope, block + kScopeOffset, sizeof scope);
        return scope;
    }
    static void Set(uint8_t* block, bool enabled, int32_t scope)
    {
        const uint32_t word = enabled ? 1u : 0u;
        std::memcpy(block + kEnabledOffset, &word, sizeof word);
        std::memcpy(block + kScopeOffset, &scope, sizeof scope);
    }
};

class ITextEffect
{
public:
    virtual ~ITextEffect() = default;

    // Takes the two blocks (either may be null: that block is off); true
    // when either changed (the timing restarts then).
    virtual bool SetParams(const uint8_t* first, const uint8_t* second) = 0;
    // Selects the effect's phase and resets its counters.
    virtual void SelectPass(bool phase) = 0;
    // The current row's number of characters, and the number of rows.
    virtual void SetRowCharCount(int32_t count) = 0;
    virtual void SetRowCount(int32_t rows) = 0;
    // Resets the running delays of the enabled blocks; `countRow` also counts one row.
    virtual void RestartTiming(bool countRow) = 0;
    // Advances the running delays by one row (a row without characters).
    virtual void SkipEmptyRow() = 0;
    // An enabled block has the row scope / the template scope.
    virtual bool HasRowScope() const = 0;
    virtual bool HasTemplateScope() const = 0;
    // An enabled block blurs: its horizontal and vertical sizes.
    virtual bool GetBlur(int32_t* horizontal, int32_t* vertical) const = 0;
    // Writes the effect's keys into a character's node and its blur node (or null).
    virtual void ApplyToNodes(CNode* character, CNode* blur, bool firstOfRow) = 0;
    // Where the next character rests (a 3D text passes its glyph's laid-out
    // place); an effect that moves nothing ignores it.
    virtual void SetRestPosition(double x, double y, double z)
    {
        (void)x;
        (void)y;
        (void)z;
    }
    // The node of the text object the characters belong to (null: none):
    // zooms start from the screen points its scene's camera shows, and the
    // characters' positions are taken against its own. An effect that
    // moves nothing ignores it.
    virtual void SetOwner(CNode* owner) { (void)owner; }
};

// Makes the effect object over two blocks (either may be null).
class ITextEffectMaker
{
public:
    virtual ~ITextEffectMaker() = default;
    virtual std::unique_ptr<ITextEffect> MakeTextEffect(const uint8_t* first, const uint8_t* second) = 0;
};

} // namespace orvia
