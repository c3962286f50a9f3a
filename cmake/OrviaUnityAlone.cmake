# Files that compile on their own in unity builds (paths from the source
# root): each defines a file-local name that another file of its target
# defines too, or needs a file of its own for another reason.
set(ORVIA_UNITY_ALONE
  src/core/timers/StdTimer.cpp
  src/gl/MultisampleFramebuffer.cpp
  src/gl/WinGLContext.cpp
  src/gl/math/FloatQuatFunctions.cpp
  src/models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.cpp
  src/platform/gl/EglDisplay.cpp
  src/platform/ipc/LocalSocket.cpp
  src/platform/ipc/RuntimeDir.cpp
  src/platform/registry/RegistryStore.cpp
  src/text/engine2d/editing/Pelmar2dCGDLObject.cpp
  src/text/engine2d/records/CompoundFile.cpp
  src/text/window/Window2DDrawRows.cpp
  src/text/window/Window2DNodeServices.cpp
  src/text/window/Window2DServices.cpp
  tests/gl/GLContextRegistryTest.cpp
  tests/gl/MathMatrix4fTest.cpp
  tests/models3d/cameras_lights/LightTest.cpp
  tests/output/MeasureAfterLoadTest.cpp
  tests/pel/xml/XmlReadTest.cpp
  tests/render/RenderTestSupport.cpp
  tests/scene/graph/SceneMediaSpacingTest.cpp
  tests/scene/primitive/PrimitiveEffectInsertTest.cpp
  tests/text/RichTextArchiveTest.cpp
  tests/text/engine2d/MapWordToObjTest.cpp
  tests/text/window/EditGeometryTest.cpp
  tests/text/window/ServicesTest.cpp
)
