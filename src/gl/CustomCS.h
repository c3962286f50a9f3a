#pragma once

// CustomCS: a named video standard that the user defines (canvas and output
// standards lists). Besides the CS fields it has a name ("Default" marks the
// one that cannot be removed), an index given by the list that holds it (-1
// for none) and a flag word:
//   bit value 1  "AspectGraphics": graphics keep their pixel aspect on this output
//   bit value 2  the standard is disabled
//
// Stored form, under a key of the settings store that the caller chooses,
// five string values written in the C locale:
//   "Width"           "%d"  of the width
//   "Height"          "%d"  of the height
//   "PixelAspect"     "%f"  of numerator / denominator (read back through SetPixelAspect)
//   "FPS"             "%f"  of the frame rate
//   "AspectGraphics"  "%d"  of TestFlags(1)
// Load reads a value only when it is a string of fewer than 1024 characters
// holding a number; a missing, mistyped or corrupt value (no number, trailing
// text, out of range, a width, height, aspect or rate that is not positive)
// leaves that property as it was.

#include "gl/CS.h"

#include <QString>

#include <cstdint>
#include <string>

class CRegistryStore;

class CustomCS : public CS
{
public:
    // Category number of the standards in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 56;
    static constexpr unsigned kAspectGraphics = 1;
    static constexpr unsigned kDisabled = 2;
    // The name of the standard that cannot be removed.
    static constexpr const char* kDefaultName = "Default";

    // 1 x 1, aspect 1/1, origin 0, 0, 29.97; empty name, index -1, flags 0.
    CustomCS();
    // The same with a name (null reads as empty).
    explicit CustomCS(const char* name);
    // The CS fields, the name and the flags; the index is not copied (-1).
    CustomCS(const CustomCS& other);
    CustomCS& operator=(const CustomCS&) = delete;
    ~CustomCS() override;

    // Also requires equal flags when the other standard is a CustomCS; a plain
    // CS that equals this one in the CS fields matches.
    int Matches(const CS* other) const override;

    // Reads the stored form from `key` (see above); true.
    virtual bool Load(const CRegistryStore& store, const QString& key);
    // Writes the stored form to `key`; false when the store refused a value.
    virtual bool Save(CRegistryStore& store, const QString& key) const;
    // The same on the process's settings store.
    bool Load(const QString& key);
    bool Save(const QString& key) const;

    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual int GetIndex() const;
    virtual void SetIndex(int index);
    virtual unsigned GetFlags() const;
    // True when every bit of the mask is set.
    virtual bool TestFlags(unsigned mask) const;
    // Sets (on) or clears the mask's bits.
    virtual void SetFlags(unsigned mask, bool on);
    virtual bool IsEnabled() const;
    virtual void Enable(bool on);
    // False for the standard named "Default".
    virtual bool IsRemovable() const;

private:
    std::string m_name;
    int m_index = -1;
    unsigned m_flags = 0;
};
