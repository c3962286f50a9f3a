#ifndef ORVIA_PLUGIN_ABI_H
#define ORVIA_PLUGIN_ABI_H

/* The C interface between the program and a plug-in library (a shared
 * object in the "Plugins" folder beside the program). Plain C types only, so
 * that a plug-in may be written in any language that can export C symbols.
 * docs/formats/plugin-abi.md describes every rule; in short:
 *
 *   uint32_t OrviaPluginAbiVersion(void);        the version gate: ORVIA_PLUGIN_ABI_VERSION
 *   int32_t DllRegisterServer(const OrviaClassRegistrar*);  registers the classes
 *   const char* OrviaClassDescription(void);     the classes and their methods, as text
 *   OrviaObject* OrviaCreateInstance(const char* clsid);    the class factory
 *
 * A library without "DllRegisterServer" is not a plug-in and is skipped. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORVIA_PLUGIN_ABI_VERSION 1u

/* Value kinds (the automation value kinds of the same numbers). */
#define ORVIA_VT_EMPTY 0
#define ORVIA_VT_I4 3
#define ORVIA_VT_R4 4            /* a 32-bit float, its bits in `integer` */
#define ORVIA_VT_BSTR 8
#define ORVIA_VT_DISPATCH 9
#define ORVIA_VT_ERROR 10
#define ORVIA_VT_BOOL 11
#define ORVIA_VT_UI4 19         /* an unsigned 32-bit integer, its bits in `integer` */
#define ORVIA_VT_ARRAY_I4 0x2003 /* a one-dimensional array of 32-bit integers */
#define ORVIA_VT_ARRAY_VARIANT 0x200C /* a one-dimensional array of values */
#define ORVIA_VT_BYREF_I4 0x4003 /* a 32-bit host variable the callee may set */
/* A one-dimensional array of 32-bit integers (`elements`, `count`) handed by
 * reference: the callee reads it in place during the call (the root
 * object's "DrawList" takes its record stream only so). */
#define ORVIA_VT_BYREF_ARRAY_I4 0x6003
/* A block of 16-bit signed samples handed by reference: `elements` holds the
 * address of the first sample (read it as `const int16_t*`), `count` the
 * number of samples (interleaved: sample frames x channels). The callee reads
 * the block in place during the call and keeps nothing of it ("LoadAudio"
 * hands a frame's sound so). Neither this kind nor ORVIA_VT_R4 changes the
 * value's layout: a plug-in built before them never meets them unless it has
 * a "LoadAudio" method. */
#define ORVIA_VT_BYREF_ARRAY_I2 0x6002
/* A result only, and no automation kind: an object the plug-in gives to the
 * program with one reference of its own, which the program gives back
 * through the object's `release` when its last user is done with it (or
 * when the plug-in is unloaded). `object` is the object, `text` names its
 * class in the library's class description, whose dispatch functions are the
 * members the program's clients may call; the text need only stay valid
 * until the call returns. A host that predates this kind takes such a result
 * as not given and never releases it. */
#define ORVIA_VT_GIVEN_DISPATCH 0x8009

/* Results (HRESULT values). ORVIA_E_EXCEPTION from invoke means the method
 * raised an exception: the host treats it as a throwing plug-in. */
#define ORVIA_S_OK 0
#define ORVIA_S_FALSE 1
#define ORVIA_E_NOTIMPL ((int32_t)0x80004001u)
#define ORVIA_E_FAIL ((int32_t)0x80004005u)
#define ORVIA_E_UNKNOWNNAME ((int32_t)0x80020006u)
#define ORVIA_E_EXCEPTION ((int32_t)0x80020009u)
#define ORVIA_SELFREG_E_TYPELIB ((int32_t)0x80040200u)
#define ORVIA_SELFREG_E_CLASS ((int32_t)0x80040201u)

struct OrviaObject;

/* One argument or result. Texts are UTF-8 and belong to the side that made
 * the value: the callee copies what it keeps. */
typedef struct OrviaValue {
    uint16_t type;
    int32_t integer;               /* ORVIA_VT_I4, ORVIA_VT_ERROR, ORVIA_VT_BOOL (0 or -1), ORVIA_VT_R4 (bits) */
    const char* text;              /* ORVIA_VT_BSTR; ORVIA_VT_GIVEN_DISPATCH: the object's class */
    struct OrviaObject* object;    /* ORVIA_VT_DISPATCH: borrowed for the call; ORVIA_VT_GIVEN_DISPATCH: given */
    int32_t* reference;            /* ORVIA_VT_BYREF_I4 */
    const int32_t* elements;       /* ORVIA_VT_ARRAY_I4; ORVIA_VT_BYREF_ARRAY_I2: the samples' address */
    int32_t count;                 /* ORVIA_VT_ARRAY_I4, ORVIA_VT_ARRAY_VARIANT, ORVIA_VT_BYREF_ARRAY_I2 */
    const struct OrviaValue* values; /* ORVIA_VT_ARRAY_VARIANT */
} OrviaValue;

/* An object reached by name: the plug-in's instance, or the program's root
 * object handed to OnInitialize. */
typedef struct OrviaObject {
    void* self;
    /* The method id of `name` into *id; ORVIA_E_UNKNOWNNAME when there is none. */
    int32_t (*get_id)(void* self, const char* name, int32_t* id);
    /* Calls method `id` with `count` arguments in declaration order; the
     * result (may be null when none is wanted) is set by the callee. */
    int32_t (*invoke)(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result);
    /* The holder is done with the object (for a given object: one of its
     * references goes back). */
    void (*release)(void* self);
} OrviaObject;

/* What DllRegisterServer writes its classes through. */
typedef struct OrviaClassRegistrar {
    void* self;
    /* Records class `clsid` ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}") under
     * `progid`; ORVIA_SELFREG_E_CLASS when this store refuses it. */
    int32_t (*register_class)(void* self, const char* clsid, const char* progid);
} OrviaClassRegistrar;

typedef uint32_t (*OrviaPluginAbiVersionFn)(void);
typedef int32_t (*OrviaDllRegisterServerFn)(const OrviaClassRegistrar* registrar);
typedef const char* (*OrviaClassDescriptionFn)(void);
typedef OrviaObject* (*OrviaCreateInstanceFn)(const char* clsid);

#ifdef __cplusplus
}
#endif

#endif
