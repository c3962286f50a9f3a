#include "document/message/ResolutionReconciler.h"

#include "gl/Rounding.h"

#include <cmath>

namespace orvia {

namespace {

// Aspects closer than the float epsilon count as equal.
bool Same(double a, double b)
{
    return std::fabs(a - b) < 1.1920928955078125e-7;
}

bool IsWideSd(double aspect)
{
    return Same(aspect, 1.4) || Same(aspect, 1.422);
}

struct Inputs
{
    int fw, fh, ow, oh;
    double fa, oa;
    float fr, orate;
};

// Same raster size: the 4:3 / 16:9 aspect pairs of SD and HD outputs.
double SameSizeAspect(const Inputs& in)
{
    if (Same(in.fa, in.oa) || (Same(in.fa, 1.4) && Same(in.oa, 1.422)))
        return in.fa;
    if (in.oh > 576) {
        if (Same(in.fa, 1.2))
            return 0.9;
        if (IsWideSd(in.fa))
            return 1.067;
        return 1.0;
    }
    if (Same(in.fa, 0.9))
        return 1.2;
    if (Same(in.fa, 1.067))
        return 1.422;
    if (IsWideSd(in.fa))
        return 1.067;
    return 0.9;
}

// Same width, another height.
double SameWidthAspect(const Inputs& in)
{
    if (Same(in.fa, in.oa))
        return in.fa;
    if (Same(in.fa, 1.2) || Same(in.fa, 0.9)) {
        if (Same(in.oa, 1.067))
            return 0.9;
        if (IsWideSd(in.oa))
            return 1.2;
        return in.fa;
    }
    if (IsWideSd(in.fa) || Same(in.fa, 1.067)) {
        if (Same(in.oa, 0.9))
            return 1.067;
        if (Same(in.oa, 1.2))
            return 1.422;
    }
    return in.fa;
}

} // namespace

ReconciledStandard ReconcileResolution(const CS& file, const CS& output, bool autoConversion)
{
    ReconciledStandard result;
    const double fileAspect = file.GetPixelAspect();
    if (!autoConversion) {
        result.standard = CS(file.width, file.height, fileAspect, file.frameRate);
        return result;
    }
    const Inputs in{file.width,
                    file.height,
                    static_cast<int>(std::ceil(static_cast<double>(output.width))),
                    static_cast<int>(std::ceil(static_cast<double>(output.height))),
                    fileAspect,
                    RoundToDecimals(output.GetPixelAspect(), 3),
                    file.frameRate,
                    output.frameRate};
    uint32_t word = 0x4;
    if (in.orate != in.fr) {
        word |= 0x1;
        result.rateRatio = static_cast<double>(in.orate) / static_cast<double>(in.fr);
    }
    double aspect = in.fa;
    float rate = in.orate;
    if (in.ow == in.fw && in.oh == in.fh) {
        word &= ~0x4u;
        aspect = SameSizeAspect(in);
    } else if ((in.oh == 720 && in.fh > 576) || (in.oh == 1080 && in.fh == 720)) {
        aspect = 1.0;
    } else if (in.oh < in.fh && in.fh > 576) {
        if (Same(in.oa, in.fa))
            aspect = output.GetDisplayAspect() / file.GetDisplayAspect();
        else
            aspect = (IsWideSd(in.oa) || Same(in.oa, 1.2)) ? 1.0 : 0.75;
    } else if (in.oh > in.fh && in.oh > 576 && in.fh <= 576) {
        aspect = in.fh == 576 ? 1.422 : 1.2;
    } else if (in.ow != in.fw) {
        aspect = output.GetDisplayAspect() / file.GetDisplayAspect();
        rate = in.fr;
    } else {
        aspect = SameWidthAspect(in);
    }
    if (!Same(RoundToDecimals(aspect, 3), in.fa))
        word |= 0x2;
    result.standard = CS(in.fw, in.fh, aspect, rate);
    result.changeWord = word;
    return result;
}

} // namespace orvia
