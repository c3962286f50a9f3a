#pragma once

// CGLCmd: one recorded immediate-mode drawing call, and its kinds.
//
// While the CommandList() of a CGL returns a list, the base implementation of
// each recordable call (Begin, End, the Vertex, Color, Normal and TexCoord
// calls, Materialf(v), CallList(s)) appends a command of the matching kind
// holding the call's arguments in the order of the call. Execute replays the
// call on a target through its virtual operation of the same name; a null
// target does nothing.
//
// A command owns nothing: the pointer kinds keep the caller's pointer, not the
// values, so the memory must still hold the values when the list is replayed
// (and replays whatever it holds then).

class CGL;

class CGLCmd
{
public:
    CGLCmd() = default;
    virtual ~CGLCmd() = default;
    CGLCmd(const CGLCmd&) = delete;
    CGLCmd& operator=(const CGLCmd&) = delete;

    virtual void Execute(CGL* target) = 0;
};

class CGLBeginCmd final : public CGLCmd
{
public:
    explicit CGLBeginCmd(unsigned int mode) : m_mode(mode) {}
    void Execute(CGL* target) override;

private:
    unsigned int m_mode;
};

class CGLVertex2iCmd final : public CGLCmd
{
public:
    CGLVertex2iCmd(int x, int y) : m_x(x), m_y(y) {}
    void Execute(CGL* target) override;

private:
    int m_x;
    int m_y;
};

class CGLVertex2fCmd final : public CGLCmd
{
public:
    CGLVertex2fCmd(float x, float y) : m_x(x), m_y(y) {}
    void Execute(CGL* target) override;

private:
    float m_x;
    float m_y;
};

class CGLVertex2fvCmd final : public CGLCmd
{
public:
    explicit CGLVertex2fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLVertex3fCmd final : public CGLCmd
{
public:
    CGLVertex3fCmd(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}
    void Execute(CGL* target) override;

private:
    float m_x;
    float m_y;
    float m_z;
};

class CGLVertex3fvCmd final : public CGLCmd
{
public:
    explicit CGLVertex3fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLVertex4fvCmd final : public CGLCmd
{
public:
    explicit CGLVertex4fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLColor3fCmd final : public CGLCmd
{
public:
    CGLColor3fCmd(float red, float green, float blue) : m_red(red), m_green(green), m_blue(blue) {}
    void Execute(CGL* target) override;

private:
    float m_red;
    float m_green;
    float m_blue;
};

class CGLColor3fvCmd final : public CGLCmd
{
public:
    explicit CGLColor3fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLColor4fCmd final : public CGLCmd
{
public:
    CGLColor4fCmd(float red, float green, float blue, float alpha) : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
    void Execute(CGL* target) override;

private:
    float m_red;
    float m_green;
    float m_blue;
    float m_alpha;
};

class CGLColor4fvCmd final : public CGLCmd
{
public:
    explicit CGLColor4fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLNormal3fvCmd final : public CGLCmd
{
public:
    explicit CGLNormal3fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLTexCoord2fCmd final : public CGLCmd
{
public:
    CGLTexCoord2fCmd(float s, float t) : m_s(s), m_t(t) {}
    void Execute(CGL* target) override;

private:
    float m_s;
    float m_t;
};

class CGLTexCoord2fvCmd final : public CGLCmd
{
public:
    explicit CGLTexCoord2fvCmd(const float* v) : m_v(v) {}
    void Execute(CGL* target) override;

private:
    const float* m_v;
};

class CGLTexCoord3fCmd final : public CGLCmd
{
public:
    CGLTexCoord3fCmd(float s, float t, float r) : m_s(s), m_t(t), m_r(r) {}
    void Execute(CGL* target) override;

private:
    float m_s;
    float m_t;
    float m_r;
};

class CGLVertexfCmd final : public CGLCmd
{
public:
    CGLVertexfCmd(float x, float y, float z, float w) : m_x(x), m_y(y), m_z(z), m_w(w) {}
    void Execute(CGL* target) override;

private:
    float m_x;
    float m_y;
    float m_z;
    float m_w;
};

class CGLTexCoordfCmd final : public CGLCmd
{
public:
    CGLTexCoordfCmd(float s, float t, float r, float q) : m_s(s), m_t(t), m_r(r), m_q(q) {}
    void Execute(CGL* target) override;

private:
    float m_s;
    float m_t;
    float m_r;
    float m_q;
};

class CGLMaterialfCmd final : public CGLCmd
{
public:
    CGLMaterialfCmd(unsigned int face, unsigned int pname, float param) : m_face(face), m_pname(pname), m_param(param) {}
    void Execute(CGL* target) override;

private:
    unsigned int m_face;
    unsigned int m_pname;
    float m_param;
};

class CGLMaterialfvCmd final : public CGLCmd
{
public:
    CGLMaterialfvCmd(unsigned int face, unsigned int pname, const float* params) : m_face(face), m_pname(pname), m_params(params) {}
    void Execute(CGL* target) override;

private:
    unsigned int m_face;
    unsigned int m_pname;
    const float* m_params;
};

class CGLCallListCmd final : public CGLCmd
{
public:
    explicit CGLCallListCmd(unsigned int list) : m_list(list) {}
    void Execute(CGL* target) override;

private:
    unsigned int m_list;
};

class CGLCallListsCmd final : public CGLCmd
{
public:
    CGLCallListsCmd(int n, unsigned int type, const void* lists) : m_n(n), m_type(type), m_lists(lists) {}
    void Execute(CGL* target) override;

private:
    int m_n;
    unsigned int m_type;
    const void* m_lists;
};

class CGLEndCmd final : public CGLCmd
{
public:
    void Execute(CGL* target) override;
};
