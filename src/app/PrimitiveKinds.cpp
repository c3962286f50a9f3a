#include "app/PrimitiveKinds.h"

#include "effects/paths/SplineWindow.h"
#include "events/EventPrimitive.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/2DCharPrimitive.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "plugins/objects3d/PluginObjectKinds.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/control/SDMixerPrimitive.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/Templates3dRegistration.h"
#include "text/window/Window2D.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/rules/TransitionRulesFactory.h"

namespace orvia {

void RegisterPrimitiveKinds()
{
    // Text windows (11), 2D images (4) and the animated elements of text
    // windows with advanced text effects (17).
    CWindow2D::RegisterKinds();
    RegisterImagePrimitive();
    C2DCharPrimitive::RegisterType();
    // Clocks and timers (16), flipbooks (19), auto-spacing groups (39) and
    // the solid and ramp backgrounds of text windows.
    RegisterClockFlipbookAndSpacingPrimitives();
    // The loops (12) and pauses (13) of a message's timeline.
    CLoopPrimitive::RegisterType();
    CPausePrimitive::RegisterType();
    // The events node (28): pauses, loops and chains of playback events.
    CEventPrimitive::RegisterType();
    // Data-driven objects (41): a scene bound to a data provider.
    DataObjectPrimitive::RegisterType();
    // The interactive-TV events (20) and the SD board's mixes (18).
    CITVEventPrimitive::RegisterType();
    CSDMixerPrimitive::RegisterType();
    // The clips of clip devices (14).
    CClipPrimitive::RegisterType();
    // The object kinds of plug-ins (26).
    CProxyBasedPrimitive::RegisterType();
    // Every message has a camera and lights.
    RegisterCameraAndLightPrimitives();
    // Meshes read from Wavefront (2) and 3D Studio (3) model files.
    RegisterMeshPrimitives();
    // Movies (27).
    CMoviePrimitive::RegisterType();
    // 3D characters (1) and 3D templates (24).
    RegisterTemplates3dPrimitives();
    // Text along a path (22).
    CSplineWindow::RegisterType();
    // The objects of object libraries (32, and 30 as stored by older programs).
    orvia::plugins::RegisterPluginObjectKinds();
    // The content condition (auto-hide) that primitive records may carry.
    CPrimitive::SetContentConditionMaker(&CTransitionConditionContent::MakeForPrimitive);
    // Every scene's conditional-transition rules.
    static CTransitionRulesFactory transitionRules;
    InstallService<ITransitionRulesFactory>(&transitionRules);
}

} // namespace orvia
