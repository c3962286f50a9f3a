#pragma once

// DispatchCall: one call of a dispatch member as the member's body sees it:
// the invoke flags and the arguments, already converted to the member's
// parameter kinds, in declaration order (missing trailing VARIANT
// parameters are there as "missing" VT_ERROR values).

#include "platform/dispatch/Variant.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

class DispatchCall
{
public:
    DispatchCall(uint16_t flags, std::vector<Variant> arguments);

    uint16_t Flags() const { return m_flags; }
    size_t Count() const { return m_arguments.size(); }
    // Argument i; a missing value past the end.
    const Variant& Arg(size_t i) const;
    Variant& MutableArg(size_t i);

    // Readers of converted arguments (the conversion made them exact).
    int32_t Long(size_t i) const { return static_cast<int32_t>(Arg(i).Int64()); }
    int16_t Short(size_t i) const { return static_cast<int16_t>(Arg(i).Int64()); }
    bool Bool(size_t i) const { return Arg(i).Int64() != 0; }
    float Float(size_t i) const { return static_cast<float>(Arg(i).Real()); }
    double Double(size_t i) const { return Arg(i).Real(); }
    QString Text(size_t i) const { return Arg(i).String(); }
    // An LPCSTR parameter: the text as the narrow string the member reads.
    QByteArray Narrow(size_t i) const { return Arg(i).String().toLocal8Bit(); }

private:
    uint16_t m_flags;
    std::vector<Variant> m_arguments;
};

} // namespace orvia
