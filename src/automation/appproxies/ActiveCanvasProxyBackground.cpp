// The active canvas proxy's members of the view's translation mode, its own
// background under the message and the canvas's mask layers.

#include "automation/appproxies/ActiveCanvasProxy.h"

#include "automation/AutomationMember.h"
#include "automation/ports/ActiveCanvasView.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

#include <vector>

namespace orvia::automation {

namespace {

// The eight mask layers: four channels (R, G, B, A) of each of two
// attachments of the mask target.
constexpr int32_t kFirstMaskLayer = 1;
constexpr int32_t kLastMaskLayer = 8;
constexpr int32_t kLayersPerAttachment = 4;
constexpr int32_t kMaskPixelBytes = 4;
constexpr int32_t kAlphaByte = 3;
constexpr uint8_t kWhite = 255;
// The largest side drawn for a mask read, as for a snapshot.
constexpr int32_t kMaxMaskSide = 16384;

bool IsColourKind(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_R4 || type == VT_R8;
}

bool IsOptionsKind(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_BOOL;
}

} // namespace

bool CActiveCanvasProxy::GetTranslationMode()
{
    return RunMember(this, "CActiveCanvasProxy::GetTranslationMode",
                     EntryLine("CActiveCanvasProxy::GetTranslationMode", this), [&] {
                         IActiveCanvasView* view = View();
                         return !view || view->IsTranslating();
                     });
}

void CActiveCanvasProxy::SetTranslationMode(bool on)
{
    RunMember(this, "CActiveCanvasProxy::SetTranslationMode",
              EntryLine("CActiveCanvasProxy::SetTranslationMode", this, QString::asprintf(",bMode=%d", on ? 1 : 0)),
              [&] {
                  if (IActiveCanvasView* view = View())
                      view->SetTranslating(on);
              });
}

bool CActiveCanvasProxy::GetShowBackground()
{
    return RunMember(this, "CActiveCanvasProxy::GetShowBackground",
                     EntryLine("CActiveCanvasProxy::GetShowBackground", this), [&] {
                         IActiveCanvasView* view = View();
                         return view && view->IsBackgroundShown();
                     });
}

void CActiveCanvasProxy::SetShowBackground(bool on)
{
    RunMember(this, "CActiveCanvasProxy::SetShowBackground",
              EntryLine("CActiveCanvasProxy::SetShowBackground", this, QString::asprintf(",bShow=%d", on ? 1 : 0)),
              [&] {
                  IActiveCanvasView* view = View();
                  if (!view)
                      return;
                  view->ShowBackground(on);
                  view->Invalidate();
              });
}

bool CActiveCanvasProxy::SetBackground(const Variant& colour, const Variant& options)
{
    return RunMember(this, "CActiveCanvasProxy::SetBackground",
                     EntryLine("CActiveCanvasProxy::SetBackground", this,
                               QStringLiteral(",varData=\"") + QString::fromStdString(VariantToLogString(colour))
                                   + QStringLiteral("\",varOptions=\"")
                                   + QString::fromStdString(VariantToLogString(options)) + QStringLiteral("\"")),
                     [&] {
                         IActiveCanvasView* view = View();
                         if (!view || !IsColourKind(colour.Type()))
                             return false;
                         bool taken = false;
                         int32_t value = 0;
                         if (Succeeded(colour.ChangeTypeToI4(&value))) {
                             view->SetBackgroundColour(static_cast<uint32_t>(value));
                             taken = true;
                         }
                         // Options of another kind: the colour stays taken, the call reports FALSE.
                         if (!IsOptionsKind(options.Type()))
                             return false;
                         VARIANT_BOOL checkerboard = VARIANT_FALSE;
                         if (Succeeded(options.ChangeTypeToBool(&checkerboard))) {
                             view->SetCheckerboard(checkerboard != VARIANT_FALSE);
                             taken = true;
                         }
                         view->Invalidate();
                         return taken;
                     });
}

void CActiveCanvasProxy::GetMaskLayerData(const Variant& pixels, int32_t layer, int32_t width, int32_t height)
{
    RunMember(this, "CActiveCanvasProxy::GetMaskLayerData",
              EntryLine("CActiveCanvasProxy::GetMaskLayerData", this,
                        QString::asprintf(",layer=%d,w=%d,h=%d", layer, width, height)),
              [&] {
                  IActiveCanvasView* view = View();
                  Variant* target = pixels.IsByRef() ? pixels.ByRef() : nullptr;
                  if (!view || !target || layer < kFirstMaskLayer || layer > kLastMaskLayer || width < 0
                      || height < 0 || width > kMaxMaskSide || height > kMaxMaskSide)
                      return;
                  const int32_t attachment = (layer - 1) / kLayersPerAttachment;
                  const int32_t channel = (layer - 1) % kLayersPerAttachment;
                  QByteArray rgba;
                  int32_t maskWidth = 0;
                  int32_t maskHeight = 0;
                  if (!view->ReadMaskLayers(width, height, attachment, &rgba, &maskWidth, &maskHeight)
                      || maskWidth <= 0 || maskHeight <= 0 || maskWidth > kMaxMaskSide || maskHeight > kMaxMaskSide)
                      return;
                  const size_t count = static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight);
                  if (static_cast<size_t>(rgba.size()) != count * kMaskPixelBytes)
                      return;
                  CSceneGraph* scene = view->CurrentScene();
                  const bool inverted = scene && scene->InvertMaskData(layer);
                  std::vector<Variant> elements;
                  elements.reserve(count * kMaskPixelBytes);
                  for (size_t pixel = 0; pixel < count; ++pixel) {
                      const auto value = static_cast<uint8_t>(rgba[static_cast<qsizetype>(pixel * kMaskPixelBytes + channel)]);
                      for (int32_t byte = 0; byte < kAlphaByte; ++byte)
                          elements.push_back(Variant::FromI1(static_cast<int8_t>(kWhite)));
                      elements.push_back(Variant::FromI1(static_cast<int8_t>(inverted ? kWhite - value : value)));
                  }
                  *target = Variant::FromTypedArray(VT_I1, std::move(elements));
              });
}

} // namespace orvia::automation
