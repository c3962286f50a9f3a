// Where the texture of the current surface and channel comes from: no
// source, an image file, the live text of another object of the scene, a
// colour ramp (movies and plug-in sources: SurfacePropPageMedia.cpp). A choice writes the record's kind and name and reports code
// 13 (21 for "None"); the properties view binds the texture.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/SceneListDlg.h"
#include "ui/controls/FillButton.h"

#include <QComboBox>

using namespace orvia::ui::surface;

namespace {

const char* const kSurfaceSourcesNoObjects = "There are no valid object sources in the scene!";
const char* const kSurfaceSourcesInvalid = "Invalid Selection";

void SurfaceSourcesMessage(const char* text)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
        orvia::PromptRequest::FromType(QString::fromLatin1(text), orvia::MB_OK | orvia::MB_ICONEXCLAMATION, orvia::IDOK));
}

bool SurfaceSourcesTakesObjects(int32_t type)
{
    return type == orvia::ptype::PluginObject || type == orvia::ptype::Character3D || Is3DObjectType(type) ||
           type == orvia::ptype::Template3D;
}

// A node whose text a texture can show: the text-window family or a 3D template.
bool SurfaceSourcesIsTextSource(const CPrimitive* primitive)
{
    return primitive && (primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow ||
                         primitive->GetTypeId() == orvia::ptype::Template3D);
}

} // namespace

void CSurfacePropPage::OnSourceChosen(int row)
{
    if (m_showing)
        return;
    const int32_t kind = m_controls->Combo(kSourceList)->itemData(row).toInt();
    CFillButton* swatch = m_controls->Swatch(kTextureSwatch);
    switch (kind) {
    case kSourceKindNone:
        ChooseNoSource();
        break;
    case kSourceKindImage:
        // The swatch reports the chosen file (OnSwatchFillChanged).
        swatch->setEnabled(true);
        if (swatch->BrowseTexture())
            m_sourceKind = kSourceKindImage;
        break;
    case kSourceKindText:
        ChooseObjectSource();
        break;
    case kSourceKindRamp:
        m_controls->colourTarget = 3;
        swatch->ShowRampPicker();
        break;
    case kSourceKindMedia:
        ChooseMedia();
        break;
    case kSourceKindPlugin:
    case kSourceKindFrameBufferSource:
        ChoosePluginSource();
        break;
    default:
        SurfaceSourcesMessage(kSurfaceSourcesInvalid);
        Refresh();
        break;
    }
}

void CSurfacePropPage::ChooseNoSource()
{
    const int32_t noted = m_sourceKind;
    m_sourceKind = kSourceKindNone;
    Report(kCodeSourceNone);
    if (m_primitive && noted == kSourceKindMedia)
        RemoveSurfaceMovies();
    if (m_primitive && noted == kSourceKindRamp) {
        SurfaceRecord* record = CurrentRecord();
        if (record)
            record->sourceKind = kSourceKindNone;
    }
    Refresh();
}

void CSurfacePropPage::OnSwatchFillChanged()
{
    SurfaceRecord* record = CurrentRecord();
    CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    if (!record || !node)
        return;
    CFillButton* swatch = m_controls->Swatch(kTextureSwatch);
    const int32_t mode = swatch->Mode();
    if (mode == CFillButton::kModeRamp) {
        record->sourceName =
            QString::asprintf("%s Ramp %d", node->GetName().c_str(), static_cast<int>(m_channel + 1));
        record->sourceKind = kSourceKindRamp;
        record->ramp = swatch->Ramp();
        if (m_surface == 0) {
            for (size_t n = 1; n < m_records.size(); ++n) {
                m_records[n].sourceKind = kSourceKindRamp;
                m_records[n].sourceName = record->sourceName;
                m_records[n].ramp = record->ramp;
                m_records[n].rampParameter = record->rampParameter;
            }
        }
        Report(kCodeSourceChosen);
        Refresh();
        return;
    }
    QString name = swatch->GetFillName();
    if (name.isEmpty())
        name = swatch->GetFillText();
    if (name.isEmpty()) {
        EnableTextureControls(true, false);
        return;
    }
    record->sourceKind = kSourceKindImage;
    record->sourceName = swatch->GetFillText().isEmpty() ? name : swatch->GetFillText();
    if (m_surface == 0) {
        for (SurfaceRecord& each : m_records) {
            each.sourceKind = kSourceKindImage;
            each.sourceName = name;
        }
    }
    Report(kCodeSourceChosen);
    Refresh();
}

void CSurfacePropPage::ChooseObjectSource()
{
    CNode* own = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    CSceneGraph* scene = own ? own->GetScene() : nullptr;
    SurfaceRecord* record = CurrentRecord();
    if (!scene || !record || !SurfaceSourcesTakesObjects(m_primitive->GetTypeId()))
        return;
    QStringList names;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (node != own && SurfaceSourcesIsTextSource(node->GetPrimitive()))
            names << QString::fromStdString(node->GetName());
    }
    if (names.isEmpty()) {
        SurfaceSourcesMessage(kSurfaceSourcesNoObjects);
        Refresh();
        return;
    }
    orvia::ui::CSceneListDlg dialog(QString(), this);
    dialog.SetNames(names);
    if (record->sourceKind == kSourceKindText || record->sourceKind == kSourceKindTemplateText)
        dialog.SetChoice(record->sourceName);
    const QPoint corner = mapToGlobal(QPoint(0, m_controls->Swatch(kTextureSwatch)->geometry().top()));
    dialog.SetPosition(QRect(corner, QSize(0, 0)));
    if (dialog.exec() != QDialog::Accepted || dialog.Choice().isEmpty()) {
        Refresh();
        return;
    }
    CNode* chosen = scene->FindNodeW(dialog.Choice(), nullptr);
    const bool templateText = chosen && chosen->GetPrimitive() &&
                              chosen->GetPrimitive()->GetTypeId() == orvia::ptype::Template3D;
    record->sourceKind = templateText ? kSourceKindTemplateText : kSourceKindText;
    record->sourceName = dialog.Choice();
    Report(kCodeSourceChosen);
}
