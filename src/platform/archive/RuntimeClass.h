#pragma once

// CRuntimeClass: what the program knows about a CObject class at run time:
// its name, size, stored schema, how to make one, and its base class. Archives
// store the name and schema when they write an object of the class and find
// the class again by that name when they read it back.
//
// Declaring a class:
//
//     class CLabel : public CObject {
//         ORVIA_DECLARE_SERIAL(CLabel)
//     public:
//         void Serialize(CArchive& ar) override;
//     };
//     ORVIA_IMPLEMENT_SERIAL(CLabel, CObject, 2)                      // in the .cpp
//     ORVIA_IMPLEMENT_SERIAL(CLabel, CObject, VERSIONABLE_SCHEMA | 2) // accepts other stored schemas
//
// ORVIA_DECLARE_DYNAMIC / ORVIA_IMPLEMENT_DYNAMIC give run-time type checks
// only (IsKindOf); ORVIA_DECLARE_DYNCREATE / ORVIA_IMPLEMENT_DYNCREATE add a
// factory. Only SERIAL classes are registered by name and can go through
// archives. Write the IMPLEMENT macro inside the class's namespace with the
// unqualified class name: that name is what archives store, so it must stay
// stable and be unique in the program (at most 63 characters).
//
// The registration runs when the object file holding the IMPLEMENT macro is
// linked in. A class that the program never names otherwise (no constructor
// call, no ORVIA_RUNTIME_CLASS use) may be dropped by the linker from a static
// library; name it somewhere before reading archives that hold it.

#include "platform/archive/RuntimeClassRegistry.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

class CObject;
class CArchive;

// Set in a class's schema word: the reader accepts stored objects of any
// schema and hands the stored one to Serialize through GetObjectSchema.
inline constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;
// The schema word of classes that cannot be stored.
inline constexpr uint32_t kNoSchema = 0xFFFFu;
// Longest class name an archive stores; readers refuse longer names.
inline constexpr std::size_t kMaxClassNameLength = 63;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int32_t m_nObjectSize;
    uint32_t m_wSchema;                             // kNoSchema when not serializable
    CObject* (*m_pfnCreateObject)();                // null for abstract classes
    const CRuntimeClass* (*m_pfnGetBaseClass)();    // null for CObject

    // A new object of the class, or null when the class has no factory.
    CObject* CreateObject() const;
    const CRuntimeClass* GetBaseClass() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    bool IsSerializable() const { return m_wSchema != kNoSchema; }

    // Writes the class's schema (low 16 bits) and name, as archives store a new class.
    void Store(CArchive& ar) const;
    // Reads a stored class: the schema goes to *pSchema; null when the name is
    // too long or no serializable class of that name is registered; throws
    // CArchiveException endOfFile when the stream ends inside the record.
    static const CRuntimeClass* Load(CArchive& ar, uint32_t* pSchema);
    // The registered serializable class of that name, or null.
    static const CRuntimeClass* FromName(std::string_view className);
};

#define ORVIA_RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define ORVIA_DECLARE_DYNAMIC(class_name)                                                      \
public:                                                                                        \
    using ThisClass = class_name;                                                              \
    static const CRuntimeClass class##class_name;                                              \
    static const CRuntimeClass* GetThisClass() { return &class##class_name; }                  \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##class_name; }

#define ORVIA_DECLARE_DYNCREATE(class_name)                                                    \
    ORVIA_DECLARE_DYNAMIC(class_name)                                                          \
    static CObject* CreateObject();

#define ORVIA_DECLARE_SERIAL(class_name) ORVIA_DECLARE_DYNCREATE(class_name)

#define ORVIA_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, schema, pfnNew)             \
    static_assert(std::is_base_of_v<base_class_name, class_name>,                              \
                  #class_name " must derive from " #base_class_name);                          \
    static_assert(sizeof(#class_name) - 1 <= kMaxClassNameLength, "class name too long");      \
    const CRuntimeClass class_name::class##class_name = {                                      \
        #class_name, static_cast<int32_t>(sizeof(class_name)), (schema), (pfnNew),             \
        &base_class_name::GetThisClass};

#define ORVIA_IMPLEMENT_DYNAMIC(class_name, base_class_name)                                   \
    ORVIA_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, kNoSchema, nullptr)

#define ORVIA_IMPLEMENT_DYNCREATE(class_name, base_class_name)                                 \
    CObject* class_name::CreateObject() { return new class_name; }                             \
    ORVIA_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, kNoSchema, &class_name::CreateObject)

#define ORVIA_IMPLEMENT_SERIAL(class_name, base_class_name, schema)                            \
    static_assert((static_cast<uint32_t>(schema) & ~VERSIONABLE_SCHEMA) < kNoSchema,           \
                  "a stored schema is below 0xFFFF");                                          \
    CObject* class_name::CreateObject() { return new class_name; }                             \
    ORVIA_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, (schema), &class_name::CreateObject) \
    static const ::orvia::RuntimeClassRegistrar orviaRegistrar_##class_name(&class_name::class##class_name);
