// "Disable VL Fields" (Alt+U): the whole canvas message cut loose from the
// remote-control protocol's field updates and the external update in one
// step, whatever is selected. Not undoable; the message is changed in
// place.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"
#include "document/commands/CommandIds.h"
#include "document/ports/MacroEngine.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/KeyDBLink.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "objects2d/DBLinkInfo.h"
#include "views/ports/PropertyBar.h"

namespace {

// The link kind of the remote-control protocol's field updates.
constexpr int32_t kRemoteControlLink = 2;

// A text window's regions from 1 on lose both update switches; region 0,
// the window's own text, keeps them.
void ClearWindowRegionUpdates(CWindow2D& window)
{
    CMyElementOL& regions = window.LegacyWindow().DisplayData().ElementList();
    for (int32_t region = 1; region < regions.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rows = regions.GetTextRegionPtr(region)) {
            rows->SetRemoteUpdate(false);
            rows->SetExternalUpdate(false);
        }
    }
}

// The primitive whose update marks a node carries: a movie's embedded
// picture when it has one, else the node's own primitive.
CPrimitive* FieldSwitchTarget(CPrimitive* primitive)
{
    if (auto* movie = dynamic_cast<orvia::CMoviePrimitive*>(primitive)) {
        if (C2DObjectPrimitive* embedded = movie->GetEmbeddedImage())
            return embedded;
    }
    return primitive;
}

// While a macro executes nothing asks; otherwise the operator's Yes.
bool FieldSwitchConfirmed(const QString& question, orvia::PromptIcon icon)
{
    const orvia::IMacroEngine* macros = orvia::Service<orvia::IMacroEngine>();
    if (macros && macros->IsMacroExecuting())
        return true;
    orvia::PromptRequest request;
    request.text = question;
    request.buttons = orvia::PromptButtons::YesNo;
    request.icon = icon;
    request.defaultAnswer = orvia::IDNO;
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) == orvia::IDYES;
}

} // namespace

// Unless a macro runs it, the operator confirms first. Every node of the
// current scene: a text window's regions 1 on, any other primitive's
// remote-control and external update words. The template bar's settings
// for the next field lose theirs too. A macro being recorded gets the
// command.
void CMfcglViewCommands::OnDisableInterfaceFields(CMfcglView& view)
{
    if (!FieldSwitchConfirmed(QStringLiteral("Disable all Vexlan fields?"), orvia::PromptIcon::Question))
        return;
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.GetDocument() || !scene)
        return;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (auto* window = dynamic_cast<CWindow2D*>(primitive)) {
            ClearWindowRegionUpdates(*window);
        } else if (CPrimitive* target = FieldSwitchTarget(primitive)) {
            // The remote-control link of the object and of its elements (a
            // picture passes it on to the movie embedding it), then its words.
            target->ClearElementFlagAll(nullptr, 0, kRemoteControlLink);
            target->SetUpdateWords(0, 0, target->GetWordAfterUpdateFlags());
        }
    }
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>())
        bars->ClearTemplateBarLinks(view, true);
    view.RecordCommand(orvia::cmd::ID_DISABLE_INTERFACE_FIELDS);
}

namespace {

// The low byte of a data link's options word switches the link on.
constexpr int32_t kDataLinkSwitchBits = 0xFF;

// A primitive's own link record with its switch off; false when it keeps
// no record or has it off already.
bool SwitchOffPrimitiveDataLink(CPrimitive& primitive)
{
    ::DBLinkInfo record;
    if (!primitive.GetDataLink(&record) || (record.nOption & kDataLinkSwitchBits) == 0)
        return false;
    record.nOption &= ~kDataLinkSwitchBits;
    return primitive.SetDataLink(0, &record);
}

void SwitchOffWindowRegionDataLinks(CWindow2D& window)
{
    CMyElementOL& regions = window.LegacyWindow().DisplayData().ElementList();
    for (int32_t region = 1; region < regions.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rows = regions.GetTextRegionPtr(region))
            rows->SetLinkWord(rows->LinkWord() & ~kDataLinkSwitchBits);
    }
}

void SwitchOffCharacterLayerDataLinks(CCharacterPrimitive& character)
{
    for (int32_t surface = 0; surface < orvia::CharacterSurfaces::kSurfaceCount; ++surface) {
        for (orvia::SurfaceLayer* layer = character.Surfaces().Surface(surface); layer; layer = layer->next.get())
            layer->linkWords[orvia::SurfaceLayer::kLinkOptions] &= ~static_cast<uint32_t>(kDataLinkSwitchBits);
    }
}

// Every key's database link of the node, over all its transformations,
// switched off (the source and field stay).
void SwitchOffKeyDataLinks(CNode& node)
{
    for (QString name; node.GetNextTransformation(name);) {
        CTransformation* transformation = node.FindTransformation(name);
        if (!transformation)
            continue;
        for (int32_t attributeId : transformation->GetTrackIds()) {
            int32_t frame = transformation->GetFirstKeyFrame(attributeId);
            while (frame >= 0) {
                if (KeyDBLink* link = transformation->GetKeyDBLink(attributeId, frame, false))
                    link->number2 &= ~kDataLinkSwitchBits;
                int32_t next = transformation->GetNextKeyFrame(attributeId, frame);
                // Both fields' keys of one frame: the next key is a later frame's.
                if (next == frame)
                    next = transformation->GetNextKeyFrame(attributeId, frame + 1);
                if (next <= frame)
                    break;
                frame = next;
            }
        }
    }
}

// The kind of primitive decides where it keeps its link: images, movies,
// 3D templates and the rest keep their own record.
void SwitchOffNodeDataLinks(CPrimitive& primitive)
{
    if (auto* window = dynamic_cast<CWindow2D*>(&primitive))
        SwitchOffWindowRegionDataLinks(*window);
    else if (auto* character = dynamic_cast<CCharacterPrimitive*>(&primitive))
        SwitchOffCharacterLayerDataLinks(*character);
    else
        SwitchOffPrimitiveDataLink(primitive);
}

} // namespace

// Unless a macro runs it, the operator confirms first. Every node of the
// current scene loses its database links: a text window's regions from 1
// on, the primitive's own link (images, movies, 3D templates, any other),
// a character primitive's texture layers, and the links of the node's
// animated attributes. The template bar's data-link options for the next
// field go too. A macro being recorded gets the command.
void CMfcglViewCommands::OnDisableDBLinkFields(CMfcglView& view)
{
    if (!FieldSwitchConfirmed(QStringLiteral("Disable DBLink for this message?"), orvia::PromptIcon::Warning))
        return;
    CSceneGraph* scene = view.GetCurrentScene();
    if (!view.GetDocument() || !scene)
        return;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        if (CPrimitive* primitive = node->GetPrimitive())
            SwitchOffNodeDataLinks(*primitive);
        SwitchOffKeyDataLinks(*node);
    }
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>())
        bars->ClearTemplateBarLinks(view, false);
    view.RecordCommand(orvia::cmd::ID_DISABLE_DBLINK_FIELDS);
}
