#pragma once

// C3DObjElementProxy: the element proxy of a 3D model object (a Wavefront
// or 3D Studio model, a picture object). It adds the model file (read, or
// set to load another file in place of the model), the maintain-surfaces
// mode a new model file is loaded with, the embed flags of the textures and
// the geometry, and LoadFromURL, which loads a model file or asset
// reference. Loading goes through the active canvas view.
//
// Members after the element's, in map order: FileName, MaintainSurfaces,
// EmbedImageData, EmbedGeometry.

#include "automation/elements/ElementProxy.h"

class C3DObjectPrimitive;

namespace orvia::automation {

class C3DObjElementProxy : public CElementProxy
{
public:
    C3DObjElementProxy(C3DObjectPrimitive* object, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C3DObjElementProxy"; }

    // The model file as text; empty without an object.
    Variant GetFileName();
    void SetFileName(const Variant& file);
    // The mode as set (it starts as the object's keep-surfaces flag); the
    // object keeps its surfaces on a new model while the mode is above 0.
    int32_t GetMaintainSurfaces();
    void SetMaintainSurfaces(int32_t mode);
    bool GetEmbedImageData();
    void SetEmbedImageData(bool embed);
    bool GetEmbedGeometry();
    void SetEmbedGeometry(bool embed);
    // A model file, or an asset reference; FALSE for anything but text, an
    // unresolved reference, or without a canvas view.
    bool LoadFromURL(const Variant& url) override;

protected:
    ~C3DObjElementProxy() override = default;

private:
    bool LoadModel(const QString& path);
    // Runs body(object) while the element lives; false without the object.
    template <class Body>
    bool WithObject(Body&& body)
    {
        bool ran = false;
        ReachElement([&](CPrimitive* primitive, CNode*) {
            if (auto* object = primitive ? AsObject(*primitive) : nullptr) {
                ran = true;
                body(*object);
            }
        });
        return ran;
    }
    static C3DObjectPrimitive* AsObject(CPrimitive& primitive);

    int32_t m_maintainSurfaces = 0;
};

} // namespace orvia::automation
