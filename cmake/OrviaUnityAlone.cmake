# Files that compile on their own in unity builds (paths from the source
# root): each defines a file-local name that another file of its target
# defines too, or needs a file of its own for another reason: a file that a
# second target of the same folder compiles too (the scene managers' stress
# test) must stay a source of its own, since a unity batch marks its files as
# headers for the whole folder. When a ci build fails with a redefinition
# inside a unity batch, the file the compiler names goes on this list.
set(ORVIA_UNITY_ALONE
  src/ui/SplashDlg.cpp
  src/app/XRandRDisplayBackend.cpp
  src/gl/GLFunctionTable.cpp
  tests/automation/BrowserProxyTest.cpp
  tests/automation/ImageProxyTest.cpp
  tests/effects/softmask/SoftMaskRecordTest.cpp
  tests/output/compositor/YuvaTranscodeTest.cpp
  tests/output/scenes/RemovalRulesTest.cpp
  tests/text/window/RtfInputTest.cpp
  src/models3d/fbx/FbxAssimpReader.cpp
  src/models3d/fbx/FBXParserKeys.cpp
  src/models3d/fbx/FBXParserLegacy.cpp
  src/models3d/fbx/FBXParserMesh.cpp
  src/models3d/fbx/FBXParserStore.cpp
  src/models3d/fbx/FbxSceneRecord.cpp
  tests/platform/prompt/PromptServiceTest.cpp
  src/core/crash/PureCallHandler.cpp
  src/core/crash/Symbolizer.cpp
  src/core/timers/StdTimer.cpp
  src/gl/MultisampleFramebuffer.cpp
  src/gl/WinGLContext.cpp
  src/gl/math/FloatQuatFunctions.cpp
  src/gl/math/FloatVectorFunctions.cpp
  src/gl/math/Quaternion.cpp
  src/gl/math/QuaternionFunctions.cpp
  src/models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.cpp
  src/models3d/cameras_lights/ColladaSpotLightPrimitive.cpp
  src/objects2d/clocks/TimerValue.cpp
  src/platform/egl/EglDisplay.cpp
  src/platform/egl/GLDeletionQueue.cpp
  src/platform/ipc/LocalSocket.cpp
  src/platform/ipc/Process.cpp
  src/platform/ipc/RuntimeDir.cpp
  src/platform/ipc/SharedMemory.cpp
  src/platform/ipc/SharedSemaphore.cpp
  src/platform/registry/RegistryStore.cpp
  src/platform/threads/UiThread.cpp
  src/text/engine2d/editing/Pelmar2dCGDLObject.cpp
  src/text/engine2d/records/CompoundFile.cpp
  src/text/window/Window2DDrawRows.cpp
  src/text/window/Window2DEditGeometry.cpp
  src/text/window/Window2DNodeServices.cpp
  src/text/window/Window2DServices.cpp
  src/views/MfcglViewMove.cpp
  # Xlib's headers define macros (KeyPress, None, Status) that Qt's names share.
  src/ui/XKeyboardState.cpp
  # Clashes found when the libraries went to batches of 16 (the ci preset).
  src/automation/textproxies/TextProxy.cpp
  src/gl/PBufferContext.cpp
  src/models3d/cameras_lights/LightPrimitive.cpp
  src/text/window/Window2DLayout.cpp
  src/text/window/Window2DTiming.cpp
  src/views/MfcglViewRotate.cpp
  src/views/MfcglViewSelection.cpp
  # With every member of the XML element in one batch, clang finds a private
  # field that none of them uses (-Wunused-private-field).
  src/pel/xml/Element.cpp
  tests/objects2d/clocks/ClockRenderImageTest.cpp
  tests/objects2d/clocks/ClockTimerOldRecordTest.cpp
  tests/objects2d/LayeredPictureFile.cpp
  tests/objects2d/spacing/AutoSpacingSceneTest.cpp
  tests/objects2d/spacing/BulletPartsTest.cpp
  tests/output/audio/AlarmSoundPlayerTest.cpp
  tests/ui/AutoSpacingPropPageTest.cpp
  tests/document/MessageFileTest.cpp
  tests/automation/RootSettingsTest.cpp
  tests/gl/GLContextRegistryTest.cpp
  tests/gl/MathMatrix4fTest.cpp
  tests/gl/SimRendererSupport.cpp
  tests/models3d/cameras_lights/LightTest.cpp
  tests/objects2d/background/BackgroundRenderImageTest.cpp
  tests/output/MeasureAfterLoadTest.cpp
  tests/output/OutputTextWindowHostTest.cpp
  tests/output/ResetEffectsTest.cpp
  tests/output/scenes/SceneManagerStressTest.cpp
  tests/output/virtual/HeadlessRecordingTest.cpp
  tests/output/virtual/OutputKeyTest.cpp
  tests/pel/xml/XmlReadTest.cpp
  tests/render/RenderTestSupport.cpp
  tests/scene/draw/SceneRenderImageTest.cpp
  tests/scene/graph/SceneMediaSpacingTest.cpp
  tests/scene/primitive/PrimitiveEffectInsertTest.cpp
  tests/scene/primitive/PrimitiveEffectSlotsTest.cpp
  tests/scene/stream/SceneSettingsExchangeTest.cpp
  tests/text/RichTextArchiveTest.cpp
  tests/text/engine2d/MapWordToObjTest.cpp
  tests/text/engine2d/PoponFileTest.cpp
  tests/text/engine2d/RowRampTest.cpp
  tests/text/window/EditGeometryTest.cpp
  tests/text/window/ServicesTest.cpp
  tests/text/window/TextFXTest.cpp
  tests/ui/MainWindowUnderXvfbTest.cpp
  tests/core/timers/TimerTest.cpp
  tests/document/DocumentViewKindsTest.cpp
  tests/objects2d/ImageRecordTest.cpp
  tests/objects2d/ImageRenderImageTest.cpp
  tests/platform/prompt/PromptServiceTest.cpp
  tests/objects2d/TextWindowElementsImageTest.cpp
  tests/platform/threads/WorkerThreadTest.cpp
  tests/templates3d/textmgr/TextManagerTest.cpp
  src/app/ColladaCanvasHost.cpp
  # Magick++'s headers define pixel macros (SetPixelRGBA) that our image classes' members share.
  src/automation/sceneproxy/BackgroundPixels.cpp
  # Test helpers of the same names (Get, Bytes) as their batch neighbours'.
  tests/automation/CharacterDataTest.cpp
  tests/automation/NodePlacementTest.cpp
  tests/automation/SceneBackgroundPixelsTest.cpp
  tests/automation/KeyFramesProxyTest.cpp
  # Xlib's headers define macros (None, Status, Bool) that Qt and our names share.
  src/app/XRandrMonitorPower.cpp
  src/document/export/EscapeKey.cpp
)
