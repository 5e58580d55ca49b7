/*
 * Gathers the colour filters into one constant table that ties each class to its identifier and a
 * descriptive text. ColorFilterClasses is the only way to it from outside and hands out a
 * read-only view. The includes above the table bring in the filter classes its rows name, together
 * with the identifiers, so adding a filter touches both the includes and the table.
 */
#include "plugins/colorfilters/ColorFilterClasses.h"

#include <array>

#include "plugins/colorfilters/BrightnessContrast.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/CenterScaleDistortions.h"
#include "plugins/colorfilters/Colorize.h"
#include "plugins/colorfilters/Cylinder.h"
#include "plugins/colorfilters/DropShadow.h"
#include "plugins/colorfilters/Emboss.h"
#include "plugins/colorfilters/Fade.h"
#include "plugins/colorfilters/FlipMirror.h"
#include "plugins/colorfilters/GaussianBlur.h"
#include "plugins/colorfilters/GeometricFilters.h"
#include "plugins/colorfilters/Gradients.h"
#include "plugins/colorfilters/GammaCorrection.h"
#include "plugins/colorfilters/Grayscale.h"
#include "plugins/colorfilters/Invert.h"
#include "plugins/colorfilters/Morphology.h"
#include "plugins/colorfilters/RandomNoise.h"
#include "plugins/colorfilters/Sharpen.h"
#include "plugins/colorfilters/SolidColor.h"
#include "plugins/colorfilters/WaveDistortions.h"

namespace {

const std::array<PluginClassEntry, 29> kRows = {{
    CORV_PLUGIN_CLASS(BMPDrawCF, CLSID_BMPDrawCF, "Solid color filter"),
    CORV_PLUGIN_CLASS(BMPSharpenCF, CLSID_BMPSharpenCF, "Bitmap sharpen color filter"),
    CORV_PLUGIN_CLASS(BMPSmudgeCF, CLSID_BMPSmudgeCF, "Bitmap smudge color filter"),
    CORV_PLUGIN_CLASS(BMPGaussianBlurCF, CLSID_BMPGaussianBlurCF, "Bitmap gaussian blur color filter"),
    CORV_PLUGIN_CLASS(BMPEmbossCF, CLSID_BMPEmbossCF, "Bitmap emboss color filter"),
    CORV_PLUGIN_CLASS(BMPColorizeCF, CLSID_BMPColorizeCF, "Bitmap colorize color filter"),
    CORV_PLUGIN_CLASS(BMPBrConCF, CLSID_BMPBrConCF, "Bitmap brightness/contrast color filter"),
    CORV_PLUGIN_CLASS(BMPGrayScaleCF, CLSID_BMPGrayScaleCF, "Bitmap grayscale color filter"),
    CORV_PLUGIN_CLASS(BMPGammaCF, CLSID_BMPGammaCF, "Bitmap gamma correction color filter"),
    CORV_PLUGIN_CLASS(BMPDilateCF, CLSID_BMPDilateCF, "Bitmap dilate color filter"),
    CORV_PLUGIN_CLASS(BMPErodeCF, CLSID_BMPErodeCF, "Bitmap erode color filter"),
    CORV_PLUGIN_CLASS(BMPFadeCF, CLSID_BMPFadeCF, "Bitmap fade color filter"),
    CORV_PLUGIN_CLASS(BMPInvertCF, CLSID_BMPInvertCF, "Bitmap invert color filter"),
    CORV_PLUGIN_CLASS(BMPFlipCF, CLSID_BMPFlipCF, "Bitmap flip color filter"),
    CORV_PLUGIN_CLASS(BMPMirrorCF, CLSID_BMPMirrorCF, "Bitmap mirror color filter"),
    CORV_PLUGIN_CLASS(BMPShadowCF, CLSID_BMPShadowCF, "Bitmap drop shadow filter"),
    CORV_PLUGIN_CLASS(BMPMoveCF, CLSID_BMPMoveCF, "Bitmap move color filter"),
    CORV_PLUGIN_CLASS(BMPSizeCF, CLSID_BMPSizeCF, "Bitmap size color filter"),
    CORV_PLUGIN_CLASS(BMPRotateCF, CLSID_BMPRotateCF, "Bitmap rotate color filter"),
    CORV_PLUGIN_CLASS(BMPRippleCF, CLSID_BMPRippleCF, "Bitmap ripple filter"),
    CORV_PLUGIN_CLASS(BMPGlassBlockCF, CLSID_BMPGlassBlockCF, "Bitmap glass block filter"),
    CORV_PLUGIN_CLASS(BMPPinchCF, CLSID_BMPPinchCF, "Bitmap pinch filter"),
    CORV_PLUGIN_CLASS(BMPCylinderCF, CLSID_BMPCylinderCF, "Bitmap cylinder filter"),
    CORV_PLUGIN_CLASS(BMPSpherizeCF, CLSID_BMPSpherizeCF, "Bitmap spherize filter"),
    CORV_PLUGIN_CLASS(BMPCircularWavesCF, CLSID_BMPCircularWavesCF, "Bitmap circular waves filter"),
    CORV_PLUGIN_CLASS(BMPSwirlCF, CLSID_BMPSwirlCF, "Bitmap swirl filter"),
    CORV_PLUGIN_CLASS(BMPNoiseCF, CLSID_BMPNoiseCF, "Bitmap random noise color filter"),
    CORV_PLUGIN_CLASS(BMPLinearGradCF, CLSID_BMPLinearGradCF, "Linear Gradient color filter"),
    CORV_PLUGIN_CLASS(BMPEllipticalGradCF, CLSID_BMPEllipticalGradCF, "Elliptical Gradient color filter"),
}};

}  // namespace

// The span points into static storage, so a caller may keep it for the life of the program and has
// nothing to free.
std::span<const PluginClassEntry> ColorFilterClasses() { return kRows; }
