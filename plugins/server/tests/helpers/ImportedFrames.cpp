/*
 * Drives an import reader through a whole animation and collects its parameters, frame delays and
 * pixels. The first failing GetImageInfo or ReadPixels ends the loop and becomes the result, while
 * failures of the parameter, document kind and delay calls don't stop the import. Close is reached
 * whenever Open succeeded.
 */
#include "ImportedFrames.h"

#include "plugins/server/tests/helpers/ProgressSinks.h"

HRESULT ImportAllFrames(IImportReader* reader, const std::string& path, ImportedFrames& out) {
  const std::u16string wide = WidePath(path);
  HRESULT hr = reader->Open(wide.c_str());
  if (FAILED(hr)) return hr;
  ParamValue* values = nullptr;
  int32_t count = 0;
  if (SUCCEEDED(reader->GetParams(&values, &count)) && values != nullptr) {
    for (int32_t n = 0; n < count; ++n) out.intParams.push_back(values[n].type == kParamInt ? values[n].i.value : 0);
  }
  reader->GetDocKind(&out.docKind);
  hr = reader->GetImageInfo(&out.info);
  ProgressSinkAnswering sink(S_OK);
  for (uint32_t frame = 0; SUCCEEDED(hr) && frame < out.info.frameCount; ++frame) {
    FrameInfo frameInfo{};
    reader->GetFrameInfo(frame, &frameInfo);
    out.delaysNs.push_back(frameInfo.delayNs);
    ImportedImage image;
    image.info = out.info;
    // The non-zero fill makes bytes the reader never wrote stand out from black or transparent
    // pixels.
    image.pixels.assign(size_t{out.info.stride} * out.info.height, 0xCD);
    image.palette.assign(out.info.pixelFormat == 2 ? 256u : 0u, 0u);
    hr = reader->ReadPixels(&sink, frame, 0, image.pixels.data(), static_cast<uint32_t>(image.pixels.size()),
                            image.palette.empty() ? nullptr : image.palette.data());
    // A frame is kept even when its read failed, so after an error the last entry may be
    // incomplete.
    out.frames.push_back(std::move(image));
  }
  reader->Close();
  return hr;
}

std::vector<uint8_t> ClearTransparent(std::vector<uint8_t> rgba) {
  for (size_t n = 0; n + 3 < rgba.size(); n += 4) {
    if (rgba[n + 3] == 0) rgba[n] = rgba[n + 1] = rgba[n + 2] = 0;
  }
  return rgba;
}
