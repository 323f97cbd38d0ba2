// wandfire-icongen OUTDIR NAME: draws the application icon into OUTDIR/<size>x<size>/apps/NAME.png,
// laid out like the hicolor icon theme's "apps" folders so the build can install it as it is.
#include <cstdio>
#include <string>

#include "icons.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME\n", argv[0]);
        return 2;
    }
    std::string err;
    if (!assetgen::GenIcons(argv[1], argv[2], err)) {
        std::fprintf(stderr, "wandfire-icongen: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
