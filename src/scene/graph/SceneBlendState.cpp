#include "scene/graph/SceneBlendState.h"

#include "gl/CGL.h"
#include "gl/DrawingStateCache.h"
#include "gl/GLContext.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"

#include <atomic>

namespace orvia {

namespace {

// The mode last applied in the process (-1: none yet).
std::atomic<int32_t> g_lastSceneBlendMode{-1};

bool RecordIsUnknown(const DrawingStateCache& record)
{
    int32_t words[DrawingStateCache::kBlendStateWords] = {};
    record.GetBlendState(words);
    for (size_t i = 1; i < DrawingStateCache::kBlendStateWords; ++i) {
        if (words[i] == DrawingStateCache::kUnknownBlendFactor) {
            return true;
        }
    }
    return false;
}

} // namespace

SceneBlendFactors GetSceneBlendFactors(int32_t mode, int32_t twoPassBlendMode, bool separateAlpha)
{
    if (mode == 0 && separateAlpha) {
        mode = 3;
    }
    if (!separateAlpha) {
        mode = mode == 3 ? 0 : mode == 4 ? 1 : mode;
    }
    switch (mode) {
    case 0:
        return {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    case 1:
        return {1, GL_SRC_ALPHA_SATURATE, GL_ONE, GL_SRC_ALPHA_SATURATE, GL_ONE};
    case 2:
        return {2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, twoPassBlendMode == 1 ? uint32_t{GL_SRC_ALPHA} : uint32_t{GL_ONE},
                GL_ONE_MINUS_SRC_ALPHA};
    case 3:
        return {3, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    case 4:
        return {4, GL_SRC_ALPHA_SATURATE, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE};
    default:
        return {};
    }
}

SceneBlendFactors ApplySceneBlendState(CGL& gl, int32_t mode, int32_t twoPassBlendMode, bool separateAlpha,
                                       DrawingStateCache* record)
{
    const SceneBlendFactors factors = GetSceneBlendFactors(mode, twoPassBlendMode, separateAlpha);
    if (factors.mode < 0) {
        return factors;
    }
    if (factors.mode <= 1) {
        gl.BlendFunc(factors.sourceColor, factors.destinationColor);
    } else {
        gl.BlendFuncSeparate(factors.sourceColor, factors.destinationColor, factors.sourceAlpha,
                             factors.destinationAlpha);
    }
    const int32_t last = g_lastSceneBlendMode.exchange(factors.mode);
    if (record && (last != factors.mode || RecordIsUnknown(*record))) {
        int32_t words[DrawingStateCache::kBlendStateWords] = {};
        record->GetBlendState(words);
        words[1] = static_cast<int32_t>(factors.sourceColor);
        words[2] = static_cast<int32_t>(factors.destinationColor);
        words[3] = static_cast<int32_t>(factors.sourceAlpha);
        words[4] = static_cast<int32_t>(factors.destinationAlpha);
        record->SetBlendState(words);
    }
    return factors;
}

SceneBlendFactors ApplySceneBlendState(int32_t mode, int32_t twoPassBlendMode)
{
    const bool separateAlpha = ProcessGL().BlendFuncSeparate != nullptr;
    CGLContext* context = CGLContext::Current();
    return ApplySceneBlendState(*GL(ContextTypeCurrent), mode, twoPassBlendMode, separateAlpha,
                                context ? &context->DrawingState() : nullptr);
}

void ResetLastSceneBlendMode()
{
    g_lastSceneBlendMode.store(-1);
}

} // namespace orvia
