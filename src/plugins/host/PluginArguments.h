#pragma once

// PluginArguments: the argument list of one call into a plug-in, in
// declaration order, owning the texts and host variables it points at so
// that the values stay valid for the whole call (also when the call is sent
// to another thread). Values of the program's own kind (Variant) are turned
// into the plug-in interface's kinds: integers, booleans, errors and texts as
// they are, an automation object as a bridge to it that lives as long as
// the arguments (CObjectBridge), anything else as its text, or empty when
// it has none.

#include "plugins/abi/OrviaPluginAbi.h"
#include "plugins/host/ObjectBridge.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvia {
class Variant;
}

namespace orvia::plugins {

class PluginArguments
{
public:
    PluginArguments() = default;
    PluginArguments(const PluginArguments&) = delete;
    PluginArguments& operator=(const PluginArguments&) = delete;
    PluginArguments(PluginArguments&&) = default;
    PluginArguments& operator=(PluginArguments&&) = default;

    PluginArguments& Integer(int32_t value);
    PluginArguments& Text(const QString& text);
    PluginArguments& Object(OrviaObject* object);
    PluginArguments& Empty();
    PluginArguments& IntegerArray(std::vector<int32_t> values);
    PluginArguments& Boolean(bool value);
    PluginArguments& Float(float value);
    // `count` 16-bit samples at `samples`, by reference: the caller keeps
    // them unchanged until the call returns.
    PluginArguments& SampleBlock(const int16_t* samples, int32_t count);
    // A 32-bit host variable preset to 0; Reference(n) reads it after the call.
    PluginArguments& ByReference();
    // A reference to a 32-bit integer (VT_BYREF) goes as a host variable
    // preset to its value, which WriteBack copies back after the call.
    PluginArguments& Value(const Variant& value);
    // One argument: an array of `elements`, each as Value gives it.
    PluginArguments& Values(const std::vector<Variant>& elements);

    int32_t Reference(size_t which) const;
    // Sets each integer reference Value took to what the plug-in left in
    // its host variable.
    void WriteBack() const;
    const OrviaValue* Data() const { return m_values.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_values.size()); }

private:
    OrviaValue& Add(uint16_t type);

    std::vector<OrviaValue> m_values;
    std::deque<std::string> m_texts;
    std::deque<int32_t> m_references;
    // The referenced integers and their host variables' positions.
    std::vector<std::pair<Variant*, size_t>> m_writeBacks;
    std::deque<std::vector<int32_t>> m_arrays;
    std::deque<std::unique_ptr<PluginArguments>> m_nested;
    std::deque<std::unique_ptr<CObjectBridge>> m_objects;
};

} // namespace orvia::plugins
