#include "text/engine2d/glyphs/GlyphTextureSource.h"

#include "platform/log/Logger.h"
#include "render/Dib.h"

#include <QString>

uint32_t CGlyphTextureSource::Picture::TexelAt(int32_t x, int32_t y) const
{
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return 0;
    const int32_t tx = ((x % width) + width) % width;
    const int32_t ty = ((y % height) + height) % height;
    return argb[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
}

std::unique_ptr<CGlyphTextureSource> CGlyphTextureSource::MakeProcessDefault()
{
    return std::unique_ptr<CGlyphTextureSource>(new CGlyphTextureSource());
}

std::shared_ptr<const CGlyphTextureSource::Picture> CGlyphTextureSource::Get(const std::string& name)
{
    if (name.empty())
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(m_csPictures);
        auto it = m_pictures.find(name);
        if (it != m_pictures.end())
            return it->second;
    }
    // Read outside the lock: another thread may read the same name meanwhile;
    // the later one replaces the earlier, both are the same picture.
    std::shared_ptr<const Picture> picture = Read(name);
    if (!picture)
        CLogger::Instance().Log(3, "Main", "Text texture %s not read: %s", name.c_str(),
                                CDib::M_sLastImageMagickErr().toUtf8().constData());
    Remember(name, picture);
    return picture;
}

void CGlyphTextureSource::Put(const std::string& name, std::shared_ptr<const Picture> picture)
{
    if (picture && (picture->width <= 0 || picture->height <= 0
                    || picture->argb.size() < static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height)))
        picture = nullptr;
    Remember(name, std::move(picture));
}

void CGlyphTextureSource::Clear()
{
    std::lock_guard<std::mutex> guard(m_csPictures);
    m_pictures.clear();
    m_order.clear();
}

size_t CGlyphTextureSource::Count() const
{
    std::lock_guard<std::mutex> guard(m_csPictures);
    return m_pictures.size();
}

std::shared_ptr<const CGlyphTextureSource::Picture> CGlyphTextureSource::Read(const std::string& name)
{
    CDib dib;
    if (!dib.Read(QString::fromStdString(name)) || dib.Width() <= 0 || dib.Height() <= 0)
        return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->width = dib.Width();
    picture->height = dib.Height();
    picture->argb.resize(static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height));
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x)
            picture->argb[static_cast<size_t>(y) * static_cast<size_t>(picture->width) + static_cast<size_t>(x)] =
                dib.PixelARGB(x, y);
    return picture;
}

void CGlyphTextureSource::Remember(const std::string& name, std::shared_ptr<const Picture> picture)
{
    std::lock_guard<std::mutex> guard(m_csPictures);
    auto it = m_pictures.find(name);
    if (it != m_pictures.end()) {
        it->second = std::move(picture);
        return;
    }
    while (m_pictures.size() >= kMaxPictures && !m_order.empty()) {
        m_pictures.erase(m_order.front());
        m_order.pop_front();
    }
    m_pictures.emplace(name, std::move(picture));
    m_order.push_back(name);
}
