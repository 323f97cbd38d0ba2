// The detail level a config asks for, decided against the renderer the driver names.
#include <gtest/gtest.h>

#include "platform/gl/gl_core.h"

// Runs a table of requests and renderer names through ResolveDetail. With DETAIL_AUTO the name
// decides, and an empty or null name gives high; an explicit request wins over the name both ways,
// so high holds even on llvmpipe.
TEST(DetailLevel, AutoIsLowOnSoftwareRasterisersAndHighOnGraphicsCards) {
    const struct {
        int requested;
        const char* renderer;
        int detail;
    } cases[] = {
        {DETAIL_AUTO, "llvmpipe (LLVM 15.0.6, 256 bits)", DETAIL_LOW},
        {DETAIL_AUTO, "softpipe", DETAIL_LOW},
        {DETAIL_AUTO, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         DETAIL_LOW},
        {DETAIL_AUTO, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", DETAIL_HIGH},
        {DETAIL_AUTO, "", DETAIL_HIGH},
        {DETAIL_AUTO, nullptr, DETAIL_HIGH},
        {DETAIL_HIGH, "llvmpipe (LLVM 15.0.6, 256 bits)", DETAIL_HIGH},
        {DETAIL_LOW, "AMD Radeon RX 6600 (radeonsi, navi23)", DETAIL_LOW},
    };
    // The name tells which row failed; the null row prints as "(none)".
    for (const auto& c : cases)
        EXPECT_EQ(glcore::ResolveDetail(c.requested, c.renderer), c.detail) << (c.renderer ? c.renderer : "(none)");
}
