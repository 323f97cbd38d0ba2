// The application icon for desktop menus, drawn at each hicolor theme size.
#pragma once

#include <string>

namespace assetgen {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Writes <dir>/<size>x<size>/apps/<name>.png (the hicolor theme layout) for every size in
// kIconSizes; false with err set on failure.
bool GenIcons(const std::string& dir, const std::string& name, std::string& err);

}  // namespace assetgen
