#pragma once

// The records the library hands out through its C entry points, in the
// layout the program reads them (its bridge declares the same records):
// rule lists of "ParseRules" and "GetRules", given back to "FreeRules", and
// the namespace tree of "GetAllNamespaces", given back (by the address of
// the pointer) to "FreeNamespace".

#include <cstdint>

namespace orvia::metadata {

struct AbiRule
{
    int32_t type;
    int32_t validation;
    int32_t argumentCount;
    const char* const* arguments;
};

struct AbiRuleList
{
    int32_t count;
    const AbiRule* rules;
};

// Texts are zero-terminated 16-bit texts; every count bounds its walk.
struct AbiKeyEntry
{
    const char16_t* key;
    const char16_t* value;
    const AbiKeyEntry* next;
    uint32_t hash;
};

struct AbiNamespaceNode
{
    const char16_t* name;
    const AbiKeyEntry* const* buckets;
    uint32_t bucketCount;
    uint32_t entryCount;
    const AbiNamespaceNode* const* children;
    uint32_t childCount;
};

// The answers of the entry points.
inline constexpr int32_t kAbiDone = 1;
inline constexpr int32_t kAbiNothing = 0;
inline constexpr int32_t kAbiUnknownScene = -1;
inline constexpr int32_t kAbiBadArgument = -2;
inline constexpr int32_t kAbiRefusedRules = -3;
inline constexpr int32_t kAbiNoDialog = -4;

} // namespace orvia::metadata
