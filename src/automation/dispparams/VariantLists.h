#pragma once

// The conversions of a list argument (one text, a script's array, a typed
// array, or a reference to one of them) into a plain list. They answer
// 0 on success, eorvErrInvalidArgument (0xA001F105) for a kind they do not
// take, eorvErrNotEnoughValues (0xA001F106) for too few values (or a single
// value where another count is required); VariantToIntArray also answers the
// script error of a script object it cannot read.
//
// Required count: negative means any number; n >= 0 means at least n, of
// which only the first n are taken. Entries already in the list, and values
// appended before an error, stay.

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::automation {

HRESULT VariantToStringArray(const Variant& value, std::vector<QString>* texts, int32_t required);
// Raises E_INVALIDARG for a typed array of more than one dimension.
HRESULT VariantToIntArray(const Variant& value, std::vector<int32_t>* values, int32_t required);

} // namespace orvia::automation
