#pragma once

// C2DObjElementProxy: the element proxy of a 2D image object. Scripts read
// and replace its file (a relative name is looked up in the images folder;
// a file that cannot be found changes nothing and shows no message), choose
// how a replaced image is sized (ReplaceMode: 0 keeps the object's template
// size, anything else takes the new image's size), and read its pixel,
// template and texture sizes.
//
// Members after the element's, in map order: PixelAspect, VLUpdateEnable,
// ExternalUpdateEnable, FileName, ReplaceMode, EmbedImageData,
// CompressImageData, DBLink, Verticies, RefreshTexture, ImageSize,
// TemplateSize, TextureSize, SetSizeAndPositionNDC.

#include "automation/elements/EmbeddableImageElementProxy.h"

class C2DObjectPrimitive;

namespace orvia::automation {

class C2DObjElementProxy : public CEmbeddableImageElementProxy
{
public:
    C2DObjElementProxy(CPrimitive* primitive, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "C2DObjElementProxy"; }

    double PixelAspect();
    Variant GetFileName();
    void SetFileName(const Variant& file);
    int32_t GetReplaceMode();
    void SetReplaceMode(int32_t mode);
    bool GetEmbedImageData();
    void SetEmbedImageData(bool embed);
    bool GetCompressImageData();
    void SetCompressImageData(bool compress);
    CDispatchObject* DBLink();
    void RefreshTexture();
    CDispatchObject* ImageSize();
    // A live reader of the image quad's size; null without image.
    CDispatchObject* Verticies();
    // The level-0 size of the image's texture; null while it has none.
    CDispatchObject* TextureSize();
    CDispatchObject* GetTemplateSize();
    void SetTemplateSize(CDispatchObject* size);
    void SetSizeAndPositionNDC(double x, double y, double width, double height);
    // Image: an image object on this element while the image has its own
    // node and the canvas's scene is not in full-screen 2D text mode, else
    // one over the image itself. Without a canvas view showing a scene it
    // is the element's.
    CDispatchObject* GetImage() override;
    // RGBAImage: with a canvas view showing a scene an image object over
    // the image itself; without one the element's.
    CDispatchObject* GetImageData() override;

    // Loads the file into the image as a replacement (no message for a
    // missing file) and redraws the canvas.
    void ReplaceImageFile(const QString& path);
    // A text only: a file path is loaded as FileName loads it (TRUE, however
    // the load went); an asset link ("GUID://...") loads the file the asset
    // browser's database names for it (FALSE when it does not resolve).
    bool LoadFromURL(const Variant& url) override;

protected:
    ~C2DObjElementProxy() override = default;

private:
    template <class Result, class Body>
    Result WithImage(Result empty, Body&& body);
    // The image object of GetImage (`ofElement`: on this element when it may
    // be) or of GetImageData.
    CDispatchObject* NewImageObject(bool ofElement);

    int32_t m_replaceMode = 0;
};

} // namespace orvia::automation
