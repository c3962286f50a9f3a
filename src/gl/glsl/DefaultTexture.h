#pragma once

// CDefaultTexture: one OpenGL texture made from one of the program's images,
// shared by its users through a use count. The picture objects use the
// placeholder picture (kPlaceholderResourceId: 1472 x 828, light grey, with
// UNTEXTURED VIDEO OBJECT in dark grey) while they have no picture or video
// of their own: each acquires it when it is made and releases it when it goes.
//
// The image is decoded on the first Acquire and kept until the object is
// destroyed; the texture lives while the count is above 0 and is made again
// from the kept image on the next Acquire after the count has fallen to 0
// (so a texture whose contexts have all gone is remade in the next one).
// Acquire and Release run on one thread with an OpenGL context current; the
// texture then belongs to that context's share group. Drawing goes through
// GL(ContextTypeCurrent).

#include "gl/glsl/ImageResource.h"
#include "platform/egl/GLHeaders.h"

#include <cstdint>
#include <memory>

class CDefaultTexture
{
public:
    static constexpr uint32_t kPlaceholderResourceId = 10203;

    explicit CDefaultTexture(uint32_t resourceId) : m_resourceId(resourceId) {}
    // Frees the image; the texture is not touched (its context may be gone).
    virtual ~CDefaultTexture();
    CDefaultTexture(const CDefaultTexture&) = delete;
    CDefaultTexture& operator=(const CDefaultTexture&) = delete;

    // The first user makes the texture; every user counts.
    void Acquire();
    // The last user deletes the texture (deferred when no context of ours is
    // current on the thread). Nothing happens at a count of 0.
    void Release();
    // Loads the image when it is not yet loaded and makes the texture from
    // it: level 0 only, so the texture is complete with its single level
    // (base and maximum level 0), trilinear filtering, clamped edges. Without an
    // image no texture is made.
    void CreateTexture();

    // The texture name; 0 when there is none (users then draw with 0).
    GLuint GetTexture() const { return m_texture; }
    int GetUseCount() const { return m_useCount; }
    uint32_t GetResourceId() const { return m_resourceId; }
    const orvia::ImageRecord* GetImage() const { return m_image.get(); }

private:
    void DeleteTexture();

    const uint32_t m_resourceId;
    int m_useCount = 0;
    GLuint m_texture = 0;
    std::unique_ptr<orvia::ImageRecord> m_image;
};
