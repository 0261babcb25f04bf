#include "platform/d3d8/D3DX.h"

namespace d3d8 {

int32_t PointsToPixels(float points) {
    return int32_t(points * 96.0f / 72.0f + 0.5f);
}

std::string MatchFontFile(const std::string&, bool, bool) {
    return {};
}

std::shared_ptr<Font> CreateFont(Device&, const FontDesc&) {
    throw Error(D3DERR_NOTAVAILABLE, "CreateFont: not available yet");
}

}  // namespace d3d8
