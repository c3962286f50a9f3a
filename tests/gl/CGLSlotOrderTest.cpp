// The slot order of CGL, which plug-ins are built against: each operation
// must stay in its slot of the table of virtual functions.
//
// Three checks, each catching what the others cannot:
//   - the rows of gl/GLOperations.def against the pinned list below: two rows
//     that swap places (with or without their slot numbers) or a row added
//     before the last one;
//   - each row against the real table of virtual functions of CGL, whose
//     declarations are generated from the rows: a virtual function declared
//     in CGL.h before the generated ones, or anything else that moves them;
//   - the virtual functions declared after the rows (the two extension calls
//     and the ones CHostGL appends) against their places.
// gl/GLOperations.h also refuses to compile when the rows do not run 1, 2,
// 3, ... in order.

#include "gl/CGL.h"
#include "gl/GLOperations.h"
#include "gl/HostGL.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <string>

namespace {

// The place of a virtual function in its class's table of virtual functions,
// read from a pointer to it as the Itanium C++ ABI of GCC and Clang lays it
// out: two words, of which the first holds the entry's byte offset plus 1 on
// x86-64, and the offset itself on ARM, where the second word flags a
// virtual function. The table opens with the two entries of the destructor
// (slot 0), so slot s >= 1 is entry s + 1. -1 for a function that is not
// virtual.
template <typename Member>
int SlotOf(Member member)
{
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "an Itanium pointer to member function");
    const auto words = std::bit_cast<std::array<std::ptrdiff_t, 2>>(member);
    constexpr auto kEntry = static_cast<std::ptrdiff_t>(sizeof(void*));
#if defined(__arm__) || defined(__aarch64__)
    if ((words[1] & 1) == 0)
        return -1;
    const std::ptrdiff_t entry = words[0] / kEntry;
#else
    if ((words[0] & 1) == 0)
        return -1;
    const std::ptrdiff_t entry = (words[0] - 1) / kEntry;
#endif
    return static_cast<int>(entry) - 1;
}

struct PinnedSlot
{
    int slot;
    // The name, and for an overloaded name the parameter types as well.
    const char* operation;
};

// Never change an entry: a plug-in built against it calls the operation in
// that slot. New operations get new slots after the last.
constexpr PinnedSlot kPinned[] = {
    {1, "Version"}, {2, "Build"}, {3, "Multipass"}, {4, "CommandList(CGLCmdList*)"},
    {5, "CommandList()"}, {6, "IsZarn"}, {7, "Time()"}, {8, "Time(bool)"}, {9, "SwapBuffers"},
    {10, "DrawBuffer"}, {11, "WaitForField"}, {12, "MixerControl"}, {13, "ChannelControl"},
    {14, "AlternateSource"}, {15, "EnableWipeBuffer"}, {16, "CreateContext"}, {17, "DeleteContext"},
    {18, "MakeCurrent"}, {19, "GetCurrentContext"}, {20, "GetCurrentDevice"}, {21, "ShareLists"},
    {22, "LockContext"}, {23, "UnlockContext"}, {24, "HasExtension"}, {25, "GetMultiVgeMode"},
    {26, "SetMultiVgeMode"}, {27, "GetKarvRegister"}, {28, "SetKarvRegister"},
    {29, "ScheduleKarvWrite"}, {30, "GetVGESlot"}, {31, "HasVideoInput"}, {32, "BitCount"},
    {33, "AlphaSupported"}, {34, "VideoIOCSR(uint32_t*)"}, {35, "VideoIOCSR(uint32_t, pelBitop)"},
    {36, "VideoIOHDelay(uint32_t*)"}, {37, "VideoIOHDelay(uint32_t, pelBitop)"},
    {38, "VideoIOVDelay(uint32_t*)"}, {39, "VideoIOVDelay(uint32_t, pelBitop)"},
    {40, "VideoIOKeyerEnable()"}, {41, "VideoIOKeyerEnable(int)"}, {42, "VideoIOShaperEnable()"},
    {43, "VideoIOShaperEnable(bool)"}, {44, "GetVideoType"}, {45, "GetFrameRate"},
    {46, "VideoStandard(int)"}, {47, "VideoStandard(int*)"}, {48, "ReferenceSelect(int)"},
    {49, "ReferenceSelect(int*)"}, {50, "AnalogOutput(int)"}, {51, "AnalogOutput(int*)"},
    {52, "AnalogSync(int)"}, {53, "AnalogSync(int*)"}, {54, "VideoOutput(int, int)"},
    {55, "VideoOutput(int, int*)"}, {56, "SlotDelay(uint32_t, uint32_t)"},
    {57, "SlotDelay(uint32_t, uint32_t*)"}, {58, "VideoIOTimecodeSync"}, {59, "VideoIOIsHD"},
    {60, "VideoIOReset"}, {61, "VideoIOSaveRegistry"}, {62, "VideoIOIsSDRevC"},
    {63, "VideoIOGetRegister"}, {64, "VideoIOSetRegister"},
    {65, "GetTimeCode(void*, unsigned char*, unsigned char*, unsigned char*, unsigned char*)"},
    {66, "GetTimeCode(void*, uint32_t*)"},
    {67, "SetTimeCode(void*, unsigned char, unsigned char, unsigned char, unsigned char)"},
    {68, "SetTimeCode(void*, uint32_t)"}, {69, "BiasTimeCode"}, {70, "FramesUntilTimeCode"},
    {71, "ConvertToTimeCode(uint32_t, float, uint32_t*)"},
    {72, "ConvertToTimeCode(unsigned char, unsigned char, unsigned char, unsigned char, uint32_t*)"},
    {73, "ConvertFromTimeCode(uint32_t, float, uint32_t*)"},
    {74, "ConvertFromTimeCode(uint32_t, unsigned char*, unsigned char*, unsigned char*, unsigned char*)"},
    {75, "CreateAnimation"}, {76, "DeleteAnimation"}, {77, "DeleteAllAnimations"},
    {78, "AnimAddField(void*, void*, unsigned int, void*)"},
    {79, "AnimAddField(void*, void*, unsigned int, unsigned int*, int)"}, {80, "AnimAddFields"},
    {81, "AnimPlay"}, {82, "AnimFieldIncrement"}, {83, "AnimAddEraseFrame"}, {84, "AnimDeleteFields"},
    {85, "TexFreeMem"}, {86, "DeferDeleteTextures"}, {87, "VidTexImage2DPEL"},
    {88, "AnimAddVideoFields"}, {89, "VidTexStopStreamingPEL"}, {90, "VidTexGetPixelsPEL"},
    {91, "FrameRateMult"}, {92, "TexMemAllocated"}, {93, "Interlaced"}, {94, "SegmentFrame"},
    {95, "LoadFunctionTable"}, {96, "UnloadFunctionTable"}, {97, "Enable"}, {98, "Disable"},
    {99, "PushAttrib"}, {100, "PopAttrib"}, {101, "GetIntegerv"}, {102, "GetBooleanv"},
    {103, "GetFloatv"}, {104, "GetDoublev"}, {105, "Hint"}, {106, "IsEnabled"}, {107, "LoadName"},
    {108, "GetError"}, {109, "ClearErrorStack"}, {110, "GetString"}, {111, "FeedbackBuffer"},
    {112, "RenderMode"}, {113, "InitNames"}, {114, "PushName"}, {115, "PopName"}, {116, "SelectBuffer"},
    {117, "Scalef"}, {118, "Translatef"}, {119, "Rotatef"}, {120, "XRotatef"}, {121, "YRotatef"},
    {122, "ZRotatef"}, {123, "XYZRotatef"}, {124, "Origin"}, {125, "Begin"}, {126, "End"},
    {127, "Flush"}, {128, "Finish"}, {129, "BlendFunc(unsigned int*, unsigned int*)"},
    {130, "BlendFunc(unsigned int, unsigned int)"}, {131, "BlendEquation"}, {132, "BlendFuncSeparate"},
    {133, "Clear"}, {134, "ClearColor"}, {135, "ClearDepth"}, {136, "Color4f"}, {137, "Color4fv"},
    {138, "Vertex2f"}, {139, "Vertex3f"}, {140, "Color3f"}, {141, "FrontFace"}, {142, "Color3fv"},
    {143, "Vertex3fv"}, {144, "Vertex4fv"}, {145, "Normal3fv"}, {146, "LineStipple"},
    {147, "Vertex2fv"}, {148, "PolygonMode"}, {149, "ShadeModel"}, {150, "LineWidth"},
    {151, "PointSize"}, {152, "Vertex2i"}, {153, "Recti"}, {154, "ClipPlane"}, {155, "GetClipPlane"},
    {156, "AlphaFunc"}, {157, "DepthFunc"}, {158, "CullFace"}, {159, "ColorMask"},
    {160, "PolygonStipple"}, {161, "Map2f"}, {162, "MapGrid2f"}, {163, "EvalMesh2"}, {164, "CallList"},
    {165, "IsList"}, {166, "GenLists"}, {167, "NewList"}, {168, "EndList"}, {169, "DeleteLists"},
    {170, "ListBase"}, {171, "CallLists"}, {172, "GetInList"}, {173, "ReadPixels"}, {174, "DrawPixels"},
    {175, "PixelZoom"}, {176, "RasterPos2f"}, {177, "LoadIdentity"}, {178, "MatrixMode"},
    {179, "PushMatrix"}, {180, "PopMatrix"}, {181, "LoadMatrixd"}, {182, "MultMatrixd"}, {183, "Ortho"},
    {184, "Frustum"}, {185, "Scissor"}, {186, "Viewport"}, {187, "DepthMask"}, {188, "PixelStorei"},
    {189, "TexCoord2f"}, {190, "TexCoord3f"}, {191, "TexEnvi"}, {192, "TexImage2D"},
    {193, "TexSubImage2D"}, {194, "TexParameteri"}, {195, "TexCoord2fv"}, {196, "TexGeni"},
    {197, "TexGenfv"}, {198, "GetTexParameteriv"}, {199, "GetTexParameterfv"},
    {200, "GetTexLevelParameterfv"}, {201, "GetTexLevelParameteriv"}, {202, "GetTextureError"},
    {203, "SetTextureError"}, {204, "GenTextures"}, {205, "IsTexture"}, {206, "BindTexture"},
    {207, "DeleteTextures"}, {208, "GetTexImage"}, {209, "Lightf"}, {210, "Lightfv"},
    {211, "LightModelfv"}, {212, "LightModeli"}, {213, "ColorMaterial"}, {214, "Materialfv"},
    {215, "GetMaterialfv"}, {216, "Materialf"}, {217, "StencilFunc"}, {218, "StencilOp"},
    {219, "StencilMask"}, {220, "ClearStencil"}, {221, "UseFontBitmaps"}, {222, "UseFontOutlines"},
    {223, "VertexPointer"}, {224, "NormalPointer"}, {225, "ColorPointer"},
    {226, "SecondaryColorPointer"}, {227, "FogCoordPointer"}, {228, "TexCoordPointer"},
    {229, "EdgeFlagPointer"}, {230, "EdgeFlag"}, {231, "TexCoordf"}, {232, "MultiTexCoordf"},
    {233, "Colorf"}, {234, "SecondaryColorf"}, {235, "Vertexf"}, {236, "Normalf"},
    {237, "EnableClientState"}, {238, "DisableClientState"}, {239, "ClientActiveTexture"},
    {240, "ArrayElement"}, {241, "DrawArrays"}, {242, "MultiDrawArrays"}, {243, "DrawElements"},
    {244, "MultiDrawElements"}, {245, "GenBuffers"}, {246, "DeleteBuffers"}, {247, "BindBuffer"},
    {248, "BufferData"}, {249, "MapBuffer"}, {250, "UnmapBuffer"}, {251, "Build2DMipmaps"},
    {252, "Perspective"}, {253, "LookAt"}, {254, "PickMatrix"}, {255, "Project"}, {256, "UnProject"},
    {257, "ScaleImage"},
};

// "(unsigned char* hours, uint32_t code)" -> "(unsigned char*, uint32_t)"
std::string ParameterTypes(const std::string& parameters)
{
    std::string types = "(";
    size_t start = 1;
    while (start < parameters.size() - 1) {
        size_t end = parameters.find(',', start);
        if (end == std::string::npos)
            end = parameters.size() - 1;
        std::string piece = parameters.substr(start, end - start);
        piece.erase(piece.find_last_not_of(" ") + 1);
        piece.erase(piece.find_last_of(" *") + 1);         // the parameter's name
        piece.erase(piece.find_last_not_of(" ") + 1);
        piece.erase(0, piece.find_first_not_of(" "));
        types += (types.size() > 1 ? ", " : "") + piece;
        start = end + 1;
    }
    return types + ")";
}

TEST(CGLSlotOrderTest, ParameterTypesDropTheNames)
{
    EXPECT_EQ(ParameterTypes("()"), "()");
    EXPECT_EQ(ParameterTypes("(uint32_t* value)"), "(uint32_t*)");
    EXPECT_EQ(ParameterTypes("(uint32_t value, pelBitop op)"), "(uint32_t, pelBitop)");
    EXPECT_EQ(ParameterTypes("(void* context, unsigned char* hours)"), "(void*, unsigned char*)");
}

TEST(CGLSlotOrderTest, TheTableListsEachOperationInItsPinnedSlot)
{
    ASSERT_EQ(std::size(orvia::kGLOperations), std::size(kPinned));
    for (size_t row = 0; row < std::size(kPinned); ++row) {
        const orvia::GLOperationSlot& operation = orvia::kGLOperations[row];
        const std::string pinned = kPinned[row].operation;
        std::string listed = operation.name;
        if (pinned.find('(') != std::string::npos)
            listed += ParameterTypes(operation.parameters);
        EXPECT_EQ(operation.slot, kPinned[row].slot) << "row " << row << ": " << listed;
        EXPECT_EQ(listed, pinned) << "slot " << kPinned[row].slot;
    }
}

TEST(CGLSlotOrderTest, EachOperationOfTheTableSitsInItsSlotOfCGL)
{
    struct Placed
    {
        int slot;
        const char* name;
        int actual;
    };
    const Placed placed[] = {
#define ORVIA_GL_OP(slot, result, name, parameters, ...)                                                 \
    {slot, #name, SlotOf(static_cast<result(CGL::*) parameters>(&CGL::name))},
#include "gl/GLOperations.def"
    };
    for (const Placed& operation : placed)
        EXPECT_EQ(operation.actual, operation.slot) << operation.name;
}

// Exposes the protected virtual functions that CHostGL appends.
class HostGLFunctionsAfterTheSlots : public CHostGL
{
public:
    using CHostGL::ContextData;
    using CHostGL::InBegin;
};

TEST(CGLSlotOrderTest, TheFunctionsAfterTheLastSlotFollowIt)
{
    using Host = HostGLFunctionsAfterTheSlots;
    EXPECT_EQ(SlotOf(&CGL::ActiveTexture), orvia::kLastGLOperationSlot + 1);
    EXPECT_EQ(SlotOf(&CGL::PolygonOffset), orvia::kLastGLOperationSlot + 2);
    EXPECT_EQ(SlotOf(&CHostGL::GetFunction), 260);
    EXPECT_EQ(SlotOf(&CHostGL::CurrentContext), 261);
    EXPECT_EQ(SlotOf(static_cast<CContextData* (Host::*)(void*)>(&Host::ContextData)), 262);
    EXPECT_EQ(SlotOf(static_cast<CContextData* (Host::*)()>(&Host::ContextData)), 263);
    EXPECT_EQ(SlotOf(static_cast<void (Host::*)(bool)>(&Host::InBegin)), 264);
    EXPECT_EQ(SlotOf(static_cast<bool (Host::*)()>(&Host::InBegin)), 265);
}

TEST(CGLSlotOrderTest, AFunctionThatIsNotVirtualHasNoSlot)
{
    EXPECT_EQ(SlotOf(&CGL::Tracing), -1);
}

} // namespace
