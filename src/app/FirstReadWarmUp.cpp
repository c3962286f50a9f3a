#include "app/FirstReadWarmUp.h"

#include "effects/EffectProgramWarmUp.h"
#include "gl/PBufferContext.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/prompt/PromptCollector.h"
#include "render/ImageFileReader.h"
#include "text/engine2d/EngineTypes.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"

namespace orvia {

namespace {

// The weights a new text window's font comes in (normal and bold).
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;

// The effects' programs in the first output's drawing context (the outputs
// share their programs); false when no output has a context to make current.
bool BuildEffectPrograms(CFrameBufferMgr& outputs)
{
    for (int32_t number = 0; number < outputs.GetCount(); ++number) {
        CFrameBuffer* output = outputs.FindFrameBuffer(number);
        CPBufferContext* context = output ? output->GetRenderContext(false) : nullptr;
        if (!context || !context->LockContext())
            continue;
        const bool current = context->MakeCurrent(true);
        if (current) {
            // Built quietly: a program that fails here (a shader file
            // missing) is built again at its first use, which shows its
            // message then, as it would without this warm-up; start-up
            // never waits on a message box.
            orvia::PromptCollector quiet;
            orvia::effects::HoldEffectProgramsForProcess();
            context->MakeCurrent(false);
        }
        context->UnlockContext();
        if (current)
            return true;
    }
    return false;
}

} // namespace

void WarmUpFirstRead(CFrameBufferMgr* outputs)
{
    if (outputs)
        BuildEffectPrograms(*outputs);
    CGlyphFontCache& fonts = orvia::ServiceOrDefault<CGlyphFontCache>();
    const std::string family = engine2d::FaceNameOf(engine2d::DefaultLogFont()).toStdString();
    for (const int32_t weight : {kNormalWeight, kBoldWeight})
        fonts.GetFont(FontRequest{family, weight, false});
    ImageFileReader::Initialize();
}

} // namespace orvia
