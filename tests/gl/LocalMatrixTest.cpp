#include "gl/LocalMatrix.h"

#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void ExpectTopMatrix(const CLocalMatrix& local, unsigned int name, const double (&expected)[16])
{
    double actual[16] = {};
    ASSERT_TRUE(local.GetDoublev(name, actual));
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << "element " << k;
}

TEST(GLMatrixStackTest, PushCopiesPopDestroysTopOfEmptyIsNull)
{
    GLMatrixStack stack;
    ASSERT_EQ(stack.Depth(), 1u);
    stack.Top()->Translate(1, 2, 3);
    stack.Push();
    EXPECT_EQ(stack.Depth(), 2u);
    EXPECT_EQ((*stack.Top())(0, 3), 1.0); // a copy of the top
    stack.Top()->LoadIdentity();
    stack.Pop();
    EXPECT_EQ((*stack.Top())(0, 3), 1.0);

    stack.Push(new GLMatrix); // takes ownership
    stack.Push(nullptr);      // ignored
    EXPECT_EQ(stack.Depth(), 2u);

    stack.Pop();
    stack.Pop(); // the last matrix: the stack is empty now
    EXPECT_EQ(stack.Depth(), 0u);
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(stack.TopMatrix(), nullptr);
    stack.Pop(); // nothing to pop
    stack.Push(); // an empty stack gets an identity matrix
    ASSERT_EQ(stack.Depth(), 1u);
    EXPECT_TRUE(stack.Top()->IsUnit());
}

TEST(LocalMatrixTest, ModesSelectStacksAndQueriesReadByName)
{
    CLocalMatrix local;
    EXPECT_EQ(local.GetMatrixMode(), static_cast<unsigned>(GL_MODELVIEW));
    local.Translatef(1, 2, 3);

    local.MatrixMode(GL_PROJECTION);
    local.Ortho(0, 2, 0, 2, -1, 1);
    local.MatrixMode(GL_TEXTURE);
    local.Scalef(2, 2, 1);

    // An unknown mode is stored but keeps the texture stack current.
    local.MatrixMode(GL_COLOR);
    EXPECT_EQ(local.GetMatrixMode(), static_cast<unsigned>(GL_COLOR));
    local.Scalef(0.5f, 1, 1);

    ExpectTopMatrix(local, GL_MODELVIEW_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    ExpectTopMatrix(local, GL_PROJECTION_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1});
    ExpectTopMatrix(local, GL_TEXTURE_MATRIX, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    float asFloats[16];
    std::fill(asFloats, asFloats + 16, -7.0f);
    EXPECT_TRUE(local.GetFloatv(GL_MODELVIEW_MATRIX, asFloats));
    EXPECT_EQ(asFloats[13], 2.0f);
    std::fill(asFloats, asFloats + 16, -7.0f);
    EXPECT_FALSE(local.GetFloatv(GL_VIEWPORT, asFloats)); // not a matrix: nothing written
    EXPECT_EQ(asFloats[0], -7.0f);
}

TEST(LocalMatrixTest, MirroredScaleFollowsTheDriver)
{
    // What Mesa's glGetDoublev answers after glTranslatef(1, 2, 3) and
    // glScalef(-1, 0, 2): the zero factor empties column 1, the mirror turns
    // column 0 round.
    CLocalMatrix local;
    local.Translatef(1, 2, 3);
    local.Scalef(-1, 0, 2);
    ExpectTopMatrix(local, GL_MODELVIEW_MATRIX, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
}

TEST(LocalMatrixTest, LoadMultiplyRotateAndProject)
{
    CLocalMatrix local;
    const double m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    local.LoadMatrixd(m);
    local.MultMatrixd(m);
    ExpectTopMatrix(local, GL_MODELVIEW_MATRIX, {4, 0, 0, 0, 0, 9, 0, 0, 0, 0, 16, 0, 15, 24, 35, 1});
    local.LoadIdentity();
    local.Rotatef(90, 0, 0, 1);
    ExpectTopMatrix(local, GL_MODELVIEW_MATRIX, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    local.MatrixMode(GL_PROJECTION);
    local.Frustum(-1, 1, -1, 1, 1, 3);
    ExpectTopMatrix(local, GL_PROJECTION_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0});
    local.LoadIdentity();
    local.Perspective(90, 1, 1, 3);
    ExpectTopMatrix(local, GL_PROJECTION_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0});
    local.LoadIdentity();
    local.LookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    ExpectTopMatrix(local, GL_PROJECTION_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1});
}

TEST(LocalMatrixTest, OriginAndTransformUseTheModelViewWhateverTheMode)
{
    CLocalMatrix local;
    local.Translatef(1, 2, 3);
    local.MatrixMode(GL_PROJECTION);
    local.Translatef(100, 100, 100);

    float x = 0, y = 0, z = 0;
    local.Origin(&x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    x = 1, y = 0, z = 0;
    local.Transform(&x, &y, &z);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
}

TEST(LocalMatrixTest, ViewportIsReportedOnlyOnceItHasASize)
{
    CLocalMatrix local;
    int viewport[4] = {-1, -1, -1, -1};
    local.GetViewport(viewport);
    EXPECT_EQ(viewport[0], -1); // untouched before any Viewport call

    local.Viewport(10, 20, 0, 5); // the height alone is enough
    local.GetViewport(viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[3], 5);

    local.Viewport(0, 0, 1920, 1080);
    local.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 1920);
    EXPECT_EQ(viewport[3], 1080);
}

TEST(LocalMatrixTest, PushAndPopKeepTheDriversLimits)
{
    struct Case
    {
        unsigned int mode;
        unsigned int query;
        size_t depth;
    };
    const Case cases[] = {
        {GL_MODELVIEW, GL_MODELVIEW_MATRIX, CLocalMatrix::kModelViewDepth},
        {GL_PROJECTION, GL_PROJECTION_MATRIX, CLocalMatrix::kProjectionDepth},
        {GL_TEXTURE, GL_TEXTURE_MATRIX, CLocalMatrix::kTextureDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CLocalMatrix local;
        local.MatrixMode(c.mode);
        EXPECT_FALSE(local.PopMatrix()); // stack underflow: the last matrix stays
        ASSERT_EQ(local.CurrentStack().Depth(), 1u);

        local.Translatef(1, 0, 0);
        for (size_t depth = 1; depth < c.depth; ++depth)
            ASSERT_TRUE(local.PushMatrix());
        EXPECT_FALSE(local.PushMatrix()); // stack overflow: nothing pushed
        EXPECT_EQ(local.CurrentStack().Depth(), c.depth);

        local.LoadIdentity();
        ExpectTopMatrix(local, c.query, kIdentityMatrix);
        while (local.PopMatrix()) {
        }
        EXPECT_EQ(local.CurrentStack().Depth(), 1u);
        ExpectTopMatrix(local, c.query, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
    }

    CLocalMatrix limited;
    limited.SetDepthLimits(2, 0, 1); // 0 counts as 1
    EXPECT_TRUE(limited.PushMatrix());
    EXPECT_FALSE(limited.PushMatrix());
    limited.MatrixMode(GL_PROJECTION);
    EXPECT_FALSE(limited.PushMatrix());
}

TEST(LocalMatrixTest, AnEmptiedStackDoesNothing)
{
    CLocalMatrix local;
    local.MatrixMode(GL_PROJECTION);
    local.ProjectionStack().Pop(); // emptied from outside the mirror
    local.Translatef(1, 2, 3);
    local.LoadIdentity();
    local.Ortho(0, 1, 0, 1, -1, 1);
    EXPECT_FALSE(local.PopMatrix());

    double out[16];
    std::fill(out, out + 16, 9.0);
    EXPECT_FALSE(local.GetDoublev(GL_PROJECTION_MATRIX, out));
    EXPECT_EQ(out[0], 9.0);

    // The model-view stack is untouched, and a push refills the empty one.
    ExpectTopMatrix(local, GL_MODELVIEW_MATRIX, kIdentityMatrix);
    EXPECT_TRUE(local.PushMatrix());
    ExpectTopMatrix(local, GL_PROJECTION_MATRIX, kIdentityMatrix);
}

} // namespace
