// The surface page's update links of the current texture: "VL Update"
// (link 2), "External Update" (link 1, which carries link 2) and "Show in
// Alt+T" (link 4), kept by the object for each texture layer (the layer of
// the channel in the surface's material; surface 0 every surface's), by a
// 2D image for itself.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SurfaceLinkRole.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QCheckBox>

namespace {

constexpr int32_t kSurfaceExternalUpdate = 1;
constexpr int32_t kSurfaceVLUpdate = 2;
constexpr int32_t kSurfaceListedUpdate = 4;

// The primitive's link layers when it keeps them per surface layer (the
// plug-in objects).
orvia::ISurfaceLinkRole* SurfaceLinkRoleOf(CPrimitive* primitive)
{
    return dynamic_cast<orvia::ISurfaceLinkRole*>(primitive);
}

} // namespace

std::vector<void*> CSurfacePropPage::TextureElements() const
{
    std::vector<void*> elements;
    // A 2D image keeps its update links itself.
    if (m_primitive && m_primitive->GetTypeId() == orvia::ptype::Image2D) {
        elements.push_back(m_primitive);
        return elements;
    }
    auto* model = m_primitive && orvia::ui::surface::Is3DObjectType(m_primitive->GetTypeId())
                      ? dynamic_cast<C3DObjectPrimitive*>(m_primitive)
                      : nullptr;
    orvia::ISurfaceLinkRole* role = model ? nullptr : SurfaceLinkRoleOf(m_primitive);
    if (!model && !role)
        return elements;
    const int32_t first = m_surface == 0 ? 1 : m_surface;
    const int32_t last = m_surface == 0 ? m_primitive->GetSurfaceCount() : m_surface;
    for (int32_t surface = first; surface <= last; ++surface) {
        void* layer = model ? static_cast<void*>(model->GetGroupMaterialLayer(surface - 1, m_channel))
                            : role->SurfaceLinkLayer(surface, m_channel);
        if (layer)
            elements.push_back(layer);
    }
    return elements;
}

bool CSurfacePropPage::HasUpdateLink(int32_t kind) const
{
    for (void* element : TextureElements()) {
        if (m_primitive->TestElementFlag(element, kind))
            return true;
    }
    return false;
}

void CSurfacePropPage::SetUpdateLink(int32_t kind, bool on)
{
    // Every surface of a plug-in object: the layer at the index of each,
    // the first standing for all of them (one entry in Alt+T).
    if (orvia::ISurfaceLinkRole* role = SurfaceLinkRoleOf(m_primitive); role && m_surface == 0) {
        if (on)
            role->SetSurfaceLink(0, m_channel, kind);
        else
            role->ClearSurfaceLink(0, m_channel, kind);
        return;
    }
    for (void* element : TextureElements()) {
        if (on)
            m_primitive->SetElementFlag(element, kind);
        else
            m_primitive->ClearElementFlag(element, kind);
    }
}

void CSurfacePropPage::ShowUpdateLinks()
{
    Controls& c = *m_controls;
    const bool external = HasUpdateLink(kSurfaceExternalUpdate);
    c.Check(kVLUpdate)->setChecked(external || HasUpdateLink(kSurfaceVLUpdate));
    c.Check(kExternalUpdate)->setChecked(external);
    c.Check(kShowInAltT)->setChecked(HasUpdateLink(kSurfaceListedUpdate));
}

void CSurfacePropPage::OnVLUpdateClicked()
{
    if (m_showing || TextureElements().empty())
        return;
    Controls& c = *m_controls;
    const bool vl = c.Check(kVLUpdate)->isChecked();
    // No remote update without the VL path it comes through.
    if (!vl)
        c.Check(kExternalUpdate)->setChecked(false);
    if (!vl || !c.Check(kExternalUpdate)->isChecked())
        SetUpdateLink(kSurfaceExternalUpdate, false);
    SetUpdateLink(kSurfaceVLUpdate, vl);
}

void CSurfacePropPage::OnExternalUpdateClicked()
{
    if (m_showing || TextureElements().empty())
        return;
    Controls& c = *m_controls;
    const bool external = c.Check(kExternalUpdate)->isChecked();
    if (external)
        c.Check(kVLUpdate)->setChecked(true);
    SetUpdateLink(kSurfaceExternalUpdate, external);
    if (c.Check(kVLUpdate)->isChecked())
        SetUpdateLink(kSurfaceVLUpdate, true);
}

void CSurfacePropPage::OnShowInAltTClicked()
{
    if (m_showing || TextureElements().empty())
        return;
    SetUpdateLink(kSurfaceListedUpdate, m_controls->Check(kShowInAltT)->isChecked());
    NotifyNodeChanged();
}
