#pragma once

// ISurfaceLinkRole: the texture layers of a primitive's surfaces that keep
// links to outside data, as the surface page and automation address them
// (surface from 1, 0 for every surface; layer from 0). The plug-in objects
// implement it; the callers find it with a dynamic_cast on the primitive.
//
// Link kinds are the primitive's element kinds: 1 external update, 2 VL
// update, 3 database link, 4 shown in Alt+T. A layer handle is an element
// of the primitive's element operations (SetElementFlag, TestElementFlag).
// A database link record is a ::DBLinkInfo (248 bytes, the data source,
// table and field texts of 80 bytes each, the record and the option word),
// passed as the primitive's data-link slots pass it.

#include <cstdint>

namespace orvia {

class ISurfaceLinkRole
{
public:
    virtual ~ISurfaceLinkRole() = default;

    // The image or movie layer of a surface at the index (surface 0: the
    // first one found, only when it sits at the index); null when none.
    virtual void* SurfaceLinkLayer(int32_t surface, int32_t layer) = 0;
    // A link of the kind on that layer; surface 0: on the layer at the
    // index of every surface, the first standing for all of them. True
    // when a layer took it.
    virtual bool SetSurfaceLink(int32_t surface, int32_t layer, int32_t kind) = 0;
    virtual bool ClearSurfaceLink(int32_t surface, int32_t layer, int32_t kind) = 0;
    // The layer's database link into `record`; false (the record as it
    // was) when the layer has no database link.
    virtual bool GetSurfaceDataLink(int32_t surface, int32_t layer, void* record) = 0;
    // Stores the record (read bounded: texts need no terminator) in the
    // layer; surface 0: the layer then stands for every surface. The link
    // exists while the record's option word is not 0. False without such a
    // layer or record.
    virtual bool SetSurfaceDataLink(int32_t surface, int32_t layer, const void* record) = 0;
};

} // namespace orvia
