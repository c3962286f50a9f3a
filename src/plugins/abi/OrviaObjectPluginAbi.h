#ifndef ORVIA_OBJECT_PLUGIN_ABI_H
#define ORVIA_OBJECT_PLUGIN_ABI_H

/* The C interface between the program and an object library: a shared
 * object in the "Plugins" folder that adds one kind of 3D object. Plain C
 * types only; texts are UTF-8 and NUL-terminated, and the program copies
 * every text it is given before the call returns.
 * docs/formats/object-plugin-abi.md describes every rule; in short, ten
 * exports (the last three optional):
 *
 *   int32_t     GetLibraryType(void);                      1 for an object library
 *   const char* GetObjectName(void);                       the kind's name
 *   int32_t     RecreateObject(OrviaObjectInterface*, OrviaParameterMap*);  >= 0: success
 *   void*       GetParamDialog(OrviaDialogInterface*);     a QWidget* of the library, or null
 *   int32_t     GetThumbnail(OrviaThumbnail*);             non-zero when filled
 *   void        InitializeParamMap(OrviaObjectInterface*);
 *   int32_t     GetParamName(int32_t index, char name[ORVIA_PARAM_NAME_BYTES]);
 *   int32_t     GetParamMirror(int32_t index, int32_t* attributeId);        optional
 *   const char* GetObjectGUID(void);                                        optional
 *   int32_t     SetAutoFollowParam(OrviaObjectInterface*, int32_t id, double* value); optional
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORVIA_OBJECT_LIBRARY_TYPE 1
#define ORVIA_PARAM_NAME_BYTES 260
#define ORVIA_THUMBNAIL_SIDE 64
#define ORVIA_OBJECT_KEY_BYTES 40
/* Parameter n of an object is attribute ORVIA_PARAM_FIRST_ATTRIBUTE + n of its node. */
#define ORVIA_PARAM_FIRST_ATTRIBUTE 1000
#define ORVIA_PARAM_LAST_INDEX 999

/* Primitive kinds of BeginPrimitive and AddSection. */
#define ORVIA_PRIM_TRIANGLES 0
#define ORVIA_PRIM_TRIANGLE_STRIP 1
#define ORVIA_PRIM_TRIANGLE_FAN 2
#define ORVIA_PRIM_QUADS 3
#define ORVIA_PRIM_QUAD_STRIP 4

/* The vertex array's layout: eight floats a vertex, s t nx ny nz x y z. */
#define ORVIA_VERTEX_FORMAT_T2F_N3F_V3F 0x2A2B
#define ORVIA_FLOATS_PER_VERTEX 8

typedef struct OrviaObjectInterface OrviaObjectInterface;
typedef struct OrviaDialogInterface OrviaDialogInterface;

/* The library's own parameter record of one object. The program makes it
 * empty (both null), hands it to RecreateObject and, when the object goes,
 * calls release(data) when release is set. */
typedef struct OrviaParameterMap {
    void* data;
    void (*release)(void* data);
} OrviaParameterMap;

/* The mesh-buffer block GetMeshBuffers hands out. */
typedef struct OrviaMeshBuffers {
    float* vertices;
    int32_t vertexFloatCount;
    uint32_t* indices;
    int32_t indexCount;
    uint8_t valid;
} OrviaMeshBuffers;

/* The operations of an object, in slot order; each takes the object. */
typedef struct OrviaObjectOps {
    /*  0 */ int32_t (*BeginSurface)(OrviaObjectInterface* self, const char* name);
    /*  1 */ int32_t (*End)(OrviaObjectInterface* self);
    /*  2 */ int32_t (*Vertex)(OrviaObjectInterface* self, float x, float y, float z);
    /*  3 */ int32_t (*Normal)(OrviaObjectInterface* self, float x, float y, float z);
    /*  4 */ int32_t (*TexCoord)(OrviaObjectInterface* self, float s, float t);
    /*  5 */ int32_t (*BeginPrimitive)(OrviaObjectInterface* self, int32_t kind);
    /*  6 */ int32_t (*AddSection)(OrviaObjectInterface* self, int32_t kind, uint32_t first);
    /*  7 */ int32_t (*SetSectionCount)(OrviaObjectInterface* self, uint32_t count);
    /*  8 */ int32_t (*Rebuild)(OrviaObjectInterface* self);
    /*  9 */ double (*GetParam)(OrviaObjectInterface* self, int32_t index);
    /* 10 */ void (*SetParam)(OrviaObjectInterface* self, int32_t index, double value);
    /* 11 */ OrviaMeshBuffers* (*GetMeshBuffers)(OrviaObjectInterface* self);
    /* 12 */ float* (*AllocVertexArray)(OrviaObjectInterface* self, int32_t count);
    /* 13 */ uint32_t* (*AllocIndexArray)(OrviaObjectInterface* self, int32_t count);
    /* 14 */ int32_t (*SetImmediateMode)(OrviaObjectInterface* self, int32_t immediate);
} OrviaObjectOps;

/* What a library sees of one object: the operations, then data members in
 * this order. Members marked "host" belong to the program; a library reads
 * them at most. A library may write extents, vertexFormat, alwaysRebuild
 * and, through the block, the mesh arrays the program allocated. */
struct OrviaObjectInterface {
    const OrviaObjectOps* ops;
    OrviaParameterMap parameterMap;
    void* parameterState;           /* host */
    void* node;                     /* host */
    uint8_t rebuildPending;
    int32_t vertexCount;
    int32_t normalCount;
    int32_t texCoordCount;
    int32_t surfaceCount;
    int32_t vertexBufferBytes;
    int32_t indexBufferBytes;
    float lastNormal[3];
    uint8_t normalPending;
    uint8_t immediate;
    int32_t openPrimitives;
    uint8_t autoFollowActive;
    void* autoFollowState;          /* host */
    void* library;                  /* host */
    OrviaDialogInterface* dialogInterface;
    void* parameterDialog;          /* host: the library's QWidget* */
    void* currentSurface;           /* host */
    void* surfaces;                 /* host */
    OrviaMeshBuffers mesh;
    /* Minimum x, maximum x, minimum y, maximum y, minimum z, maximum z. */
    double extents[6];
    uint32_t vertexFormat;
    uint8_t alwaysRebuild;
    int32_t rebuildFrame;
    int32_t rebuildField;
    char objectKey[ORVIA_OBJECT_KEY_BYTES];
    uint32_t indexBufferName;
    uint32_t vertexBufferName;
};

/* How a library's parameter dialog reads and writes the object's
 * parameters; kind 0 to 6 is the key's interpolation, 7 or more the default. */
typedef struct OrviaDialogOps {
    int32_t (*SetParam)(OrviaDialogInterface* self, int32_t index, double value, int32_t kind);
    int32_t (*GetParam)(OrviaDialogInterface* self, int32_t index, double* value);
    int32_t (*EnableUndo)(OrviaDialogInterface* self, int32_t enable);
} OrviaDialogOps;

struct OrviaDialogInterface {
    const OrviaDialogOps* ops;
    void* parent; /* the QWidget* the library's dialog is made for */
};

/* The picker's icon: 64 x 64 pixels, 4 bytes each (blue, green, red,
 * alpha), top row first. Magenta (0xFF00FF) pixels are transparent. */
typedef struct OrviaThumbnail {
    int32_t width;
    int32_t height;
    uint8_t pixels[ORVIA_THUMBNAIL_SIDE * ORVIA_THUMBNAIL_SIDE * 4];
} OrviaThumbnail;

typedef int32_t (*OrviaGetLibraryTypeFn)(void);
typedef const char* (*OrviaGetObjectNameFn)(void);
typedef const char* (*OrviaGetObjectGuidFn)(void);
typedef int32_t (*OrviaRecreateObjectFn)(OrviaObjectInterface* object, OrviaParameterMap* parameters);
typedef void (*OrviaInitializeParamMapFn)(OrviaObjectInterface* object);
typedef int32_t (*OrviaGetParamNameFn)(int32_t index, char name[ORVIA_PARAM_NAME_BYTES]);
typedef int32_t (*OrviaGetParamMirrorFn)(int32_t index, int32_t* attributeId);
typedef int32_t (*OrviaSetAutoFollowParamFn)(OrviaObjectInterface* object, int32_t attributeId, double* value);
typedef void* (*OrviaGetParamDialogFn)(OrviaDialogInterface* dialog);
typedef int32_t (*OrviaGetThumbnailFn)(OrviaThumbnail* thumbnail);

#ifdef __cplusplus
}
#endif

#endif
