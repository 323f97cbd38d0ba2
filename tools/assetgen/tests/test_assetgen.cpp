// Checks the generated material set: every catalogued file with its format and geometry, the pictures'
// layout rules, seamless music loops, well-formed models, and byte-identical output across runs.
#include <cairo.h>
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assetgen.h"
#include "audio_files.h"

namespace {

// A file that cannot be opened reads as an empty string, just like an empty one. The tests lean on
// this: the stamp and texture checks fail on a missing file through its size, and the determinism
// test skips it.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// PNG stores its integers with the high byte first. Each char goes through unsigned char because
// plain char may be signed, and a byte of 0x80 or more would then spread ones over the higher
// bytes. The caller must make sure that o + 3 lies inside the string.
uint32_t Be32(const std::string& s, size_t o) {
    return ((uint32_t)(unsigned char)s[o] << 24) | ((uint32_t)(unsigned char)s[o + 1] << 16) |
           ((uint32_t)(unsigned char)s[o + 2] << 8) | (uint32_t)(unsigned char)s[o + 3];
}
// RIFF fields have the low byte first: the bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const std::string& s, size_t o) {
    return (uint32_t)(unsigned char)s[o] | ((uint32_t)(unsigned char)s[o + 1] << 8) |
           ((uint32_t)(unsigned char)s[o + 2] << 16) | ((uint32_t)(unsigned char)s[o + 3] << 24);
}
uint32_t Le16(const std::string& s, size_t o) { return (uint32_t)(unsigned char)s[o] | ((uint32_t)(unsigned char)s[o + 1] << 8); }

// The whole set, made at build time by the real executable (which writes the stamp last).
class Material : public ::testing::Test {
protected:
    static std::string Path(const std::string& name) { return std::string(ASSETGEN_TEST_SET) + "/" + name; }
};

TEST_F(Material, StampIsWritten) { EXPECT_FALSE(ReadAll(Path(".stamp")).empty()); }

TEST_F(Material, EveryCataloguedFileHasItsFormatAndGeometry) {
    for (const assetgen::CatalogueEntry& e : assetgen::Catalogue()) {
        SCOPED_TRACE(e.name);
        std::string b = ReadAll(Path(e.name));
        // A missing file reads as empty and stops here, before the PNG checks index as far as byte
        // 25. A failed ASSERT leaves the whole test, so the entries after it are not looked at.
        ASSERT_GT(b.size(), 32u);
        switch (e.kind) {
        case 'i':
            ASSERT_EQ(b.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            // The signature takes 8 bytes and the chunk length 4, so the first chunk's type is at
            // 12, followed by the width at 16, the height at 20, the bit depth at 24 and the
            // colour type at 25.
            ASSERT_EQ(b.substr(12, 4), "IHDR");
            EXPECT_EQ(Be32(b, 16), (uint32_t)e.width);
            EXPECT_EQ(Be32(b, 20), (uint32_t)e.height);
            EXPECT_EQ((int)b[25], 6) << "RGBA colour type";
            break;
        case 'w': {
            ASSERT_EQ(b.substr(0, 4), "RIFF");
            ASSERT_EQ(b.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(Le16(b, 20), 1u) << "PCM";
            EXPECT_EQ(Le16(b, 22), 2u);
            EXPECT_EQ(Le32(b, 24), 44100u);
            EXPECT_EQ(Le16(b, 34), 16u);
            // With the data tag at 36 the samples begin at byte 44 with no extra chunk between,
            // which is the fixed layout ReadWav16Stereo depends on.
            ASSERT_EQ(b.substr(36, 4), "data");
            uint32_t bytes = Le32(b, 40);
            EXPECT_EQ(bytes + 44, b.size());
            // A stereo frame of 16-bit samples takes 4 bytes, so 88200 bytes are 22050 frames, or
            // half a second.
            double secs = bytes / 4.0 / 44100.0;
            EXPECT_GT(secs, 0.05);
            EXPECT_LT(secs, 3.0);
            break;
        }
        case 'm':
            // The file must begin with an MPEG frame and not with an ID3 tag. The frame sync is
            // eleven set bits: this whole byte and the top three bits of the next.
            ASSERT_EQ((unsigned char)b[0], 0xFF);
            EXPECT_EQ((unsigned char)b[1] & 0xE0, 0xE0) << "frame sync";
            // The tag holds the encoder delay and padding. Without a delay DecodeMp3Stereo returns
            // no samples, and the loop seam could not be measured.
            EXPECT_NE(b.find("Info"), std::string::npos) << "gapless info tag";
            break;
        default:
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(b.rfind("Metasequoia Document\nFormat Text Ver 1.0\n", 0), 0u);
            break;
        }
    }
}

// Owns its cairo surface until destruction. The helpers below take it by const reference, because
// a copy would destroy the same surface a second time.
struct Image {
    cairo_surface_t* s;
    // On failure cairo returns a surface in an error state, not null, so the destructor can run
    // either way; Ok() must be checked before any pixel is read.
    explicit Image(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Image() { cairo_surface_destroy(s); }
    bool Ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    // Returns the pixel as cairo keeps it for an image with alpha: alpha in the top byte, then
    // red, green and blue already multiplied by alpha. Rows are a stride apart, which may exceed
    // width * 4. The coordinates must lie inside the image.
    uint32_t At(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(s);
        return *(const uint32_t*)(d + y * cairo_image_surface_get_stride(s) + x * 4);
    }
    int Alpha(int x, int y) const { return At(x, y) >> 24; }
};

TEST_F(Material, FrameIsClearOverThePlayFieldAndSolidOverThePanel) {
    Image f(Path("frame.png"));
    ASSERT_TRUE(f.Ok());
    // The field ends at x = 469 and the panel starts at 470. Both are sampled on a coarse grid,
    // and ASSERT stops at the first bad pixel instead of reporting thousands.
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 470; x += 3) ASSERT_EQ(f.Alpha(x, y), 0) << x << "," << y;
    for (int y = 0; y < 600; y += 7)
        for (int x = 470; x < 800; x += 7) ASSERT_EQ(f.Alpha(x, y), 255) << x << "," << y;
}

// Beams are stretched along the image's vertical axis and the slice rows must join: every row is the same.
TEST_F(Material, BeamImagesAreUniformAlongTheBeam) {
    for (const char* name : {"laser.PNG", "subshot_laser.png"}) {
        SCOPED_TRACE(name);
        Image im(Path(name));
        ASSERT_TRUE(im.Ok());
        int w = cairo_image_surface_get_width(im.s), h = cairo_image_surface_get_height(im.s);
        // Comparing each row with row 0 is enough to prove them all equal.
        for (int y = 1; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(im.At(x, y), im.At(x, 0)) << x << "," << y;
    }
}

// Headings rotate sprites from +x: along the middle rows, blades, knives, arrow bullets and the crescent
// reach further to the right of their centre than to the left; the crescent's middle leads its tips.
TEST_F(Material, HeadedSpritesPointAlongPlusX) {
    // Measures how much further the sprite extends right of the cell's centre column than left,
    // over five middle rows. With the centre at 32, pixels from 10 to 60 give 28 - 22 = 6. A fully
    // filled 64-pixel cell gives 31 - 32 = -1 and an empty one 0, so both fail the checks for more
    // than 0. The alpha limit leaves soft edges out.
    auto reach = [](const Image& im, int x0, int y0, int w, int h) {
        int cx = x0 + w / 2, right = 0, left = 0;
        for (int y = y0 + h / 2 - 2; y <= y0 + h / 2 + 2; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (im.Alpha(x, y) > 128) {
                    right = std::max(right, x - cx);
                    left = std::max(left, cx - x);
                }
        return right - left;
    };
    Image shot(Path("player_shot.png")), bullets(Path("shot.png")), crescent(Path("bomb1.png"));
    ASSERT_TRUE(shot.Ok() && bullets.Ok() && crescent.Ok());
    EXPECT_GT(reach(shot, 0, 0, 64, 64), 0) << "blade";
    EXPECT_GT(reach(shot, 64, 0, 64, 64), 0) << "knife";
    for (int c = 0; c < 8; ++c) EXPECT_GT(reach(bullets, c * 64, 3 * 64, 64, 64), 0) << "arrow bullet " << c;
    // Mean x of the mostly opaque pixels in rows y0 to y1 - 1. An empty middle band gives 0 and so
    // fails the comparison with 64.
    auto centroidX = [](const Image& im, int y0, int y1) {
        double sx = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < cairo_image_surface_get_width(im.s); ++x)
                if (im.Alpha(x, y) > 128) { sx += x; n += 1; }
        return n > 0 ? sx / n : 0.0;
    };
    EXPECT_GT(centroidX(crescent, 250, 262), 64.0) << "the crescent's middle is ahead of its centre";
    EXPECT_GT(centroidX(crescent, 250, 262), centroidX(crescent, 20, 60) + 20) << "and its tips trail behind";
}

// The game draws the hit circle as a white dot of radius 4 at the centre of the ship; every ship cell
// sets it in a dark, opaque ring so that it shows over white shots and bright scenery.
TEST_F(Material, ShipCellsRingTheHitCircleInDark) {
    Image ship(Path("player.png"));
    ASSERT_TRUE(ship.Ok());
    for (int cell = 0; cell < 12; ++cell) {
        // Cells are 64 pixels square, three to a row: cell 7 is column 1, row 2, with its centre
        // at (96, 160).
        const int cx = (cell % 3) * 64 + 32, cy = (cell / 3) * 64 + 32;
        for (int k = 0; k < 16; ++k) {
            const double a = k * 2 * 3.14159265 / 16;
            // Sixteen points, 22.5 degrees apart, just outside the dot. Rounding matters: at 45
            // degrees the offset 3.8 becomes 4, a distance of about 5.7, while truncating to 3
            // would land at about 4.2, almost on the dot.
            const int x = cx + (int)std::lround(5.4 * std::cos(a)), y = cy + (int)std::lround(5.4 * std::sin(a));
            const uint32_t p = ship.At(x, y);
            // These channels are multiplied by alpha, but with alpha at 230 or more the difference
            // is small: a stored 60 stands for at most about 66.
            const int brightest = std::max({(p >> 16) & 255, (p >> 8) & 255, p & 255});
            EXPECT_GE(ship.Alpha(x, y), 230) << "cell " << cell << " at " << x << "," << y;
            EXPECT_LE(brightest, 60) << "cell " << cell << " at " << x << "," << y;
        }
    }
}

// Column c of the bullet sheet and spark sheet c + 1 share a colour (cancelled bullets flash in their colour).
TEST_F(Material, BulletColumnsMatchTheirSparkSheets) {
    Image bullets(Path("shot.png"));
    ASSERT_TRUE(bullets.Ok());
    // Averages the colour of a rectangle as red, green and blue from 0 to 1. Each counted pixel
    // has the same weight whatever its alpha; a rectangle without any gives black.
    auto meanColour = [](const Image& im, int x0, int y0, int w, int h, double out[3]) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                uint32_t p = im.At(x, y);
                double a = p >> 24;
                // Dividing by alpha needs a nonzero value, and at low alpha few colour levels
                // survive: at alpha 10 one stored step is already a tenth of the range.
                if (a < 40) continue;
                for (int k = 0; k < 3; ++k) sum[k] += ((p >> (16 - 8 * k)) & 255) / a;  // un-premultiply
                n += 1;
            }
        for (int k = 0; k < 3; ++k) out[k] = n > 0 ? sum[k] / n : 0;
    };
    for (int c = 0; c < 7; ++c) {
        Image spark(Path("shotdeleteeffect" + std::to_string(c + 1) + ".png"));
        ASSERT_TRUE(spark.Ok());
        double a[3], b[3];
        meanColour(bullets, c * 64, 64, 64, 64, a);  // the large orb row shows the colour best
        meanColour(spark, 0, 0, 192, 64, b);
        // The index of the strongest channel, 0 for red to 2 for blue; on a tie max_element picks
        // the first.
        int ia = (int)(std::max_element(a, a + 3) - a), ib = (int)(std::max_element(b, b + 3) - b);
        EXPECT_EQ(ia, ib) << "dominant channel of column " << c;
        double dist = 0;
        for (int k = 0; k < 3; ++k) dist += (a[k] - b[k]) * (a[k] - b[k]);
        // The distance is taken in the unit colour cube, so a difference of 0.25 in all three
        // channels, about 0.43, still passes.
        EXPECT_LT(std::sqrt(dist), 0.45) << "column " << c;
    }
}

// Decodes a track into mono samples.
std::vector<double> DecodeMp3(const std::string& path, int& rate) {
    // The samples arrive trimmed of encoder delay and padding, so the first and last are the two
    // that meet when the track loops. If the trimming fails the result is empty, which the
    // caller's length check catches.
    StereoSamples s = DecodeMp3Stereo(path);
    rate = s.rate;
    std::vector<double> x;
    for (size_t i = 0; i < s.l.size(); ++i) x.push_back((s.l[i] + s.r[i]) / 2.0);
    return x;
}

TEST_F(Material, MusicIsLongStereoAndLoopsWithoutAClick) {
    for (const char* name : {"bgmop.mp3", "bgm1.mp3", "bgm2.mp3", "bgm3.mp3", "STGBGMstage1boss.mp3",
                             "STGBGMstage3boss.mp3", "STGEnding.mp3"}) {
        SCOPED_TRACE(name);
        int rate = 0;
        std::vector<double> x = DecodeMp3(Path(name), rate);
        EXPECT_EQ(rate, 44100);
        // Besides the minute of length, this guarantees that front(), back() and the percentile
        // index below exist.
        ASSERT_GE(x.size(), 60u * 44100u);
        std::vector<double> steps;
        double energy = 0;
        for (size_t i = 1; i < x.size(); ++i) {
            steps.push_back(std::fabs(x[i] - x[i - 1]));
            energy += x[i] * x[i];
        }
        std::sort(steps.begin(), steps.end());
        // Of 1000 sorted steps this takes index 990. The limit for the seam thus follows the
        // track's own character: a bright, busy track may jump further than a soft one.
        double p99 = steps[steps.size() * 99 / 100];
        EXPECT_LT(std::fabs(x.front() - x.back()), p99) << "the seam jumps more than 99% of the track's own steps";
        // The factor is 10 because the mean of squares is a power: an RMS of 0.1 gives 0.01, or
        // -20 dB. A silent track gives minus infinity and fails the lower bound.
        double rmsDb = 10 * std::log10(energy / x.size());
        EXPECT_GT(rmsDb, -24.0);
        EXPECT_LT(rmsDb, -6.0);
    }
}

// Parses a model the way a loader would: counts, index ranges, material indices and referenced textures.
TEST_F(Material, ModelsAreWellFormed) {
    for (const char* name : {"back_city.mqo", "back_sea.mqo", "back_basecorridor.mqo", "back_base.mqo"}) {
        SCOPED_TRACE(name);
        std::istringstream in(ReadAll(Path(name)));
        std::string line;
        // The -1 marks a section not yet met, so a model without a vertex or face block fails the
        // count comparisons at the end.
        int materials = -1, vertices = -1, faces = 0, listedFaces = -1, vertsRead = 0;
        bool eof = false;
        while (std::getline(in, line)) {
            // A sscanf that does not match leaves its variable alone, so each count survives the
            // lines that follow. The order of sections matters: face indices are checked against
            // the material and vertex counts, which must have been read by then.
            if (std::sscanf(line.c_str(), "Material %d {", &materials) == 1) {
                for (int i = 0; i < materials; ++i) {
                    ASSERT_TRUE(std::getline(in, line));
                    size_t t = line.find("tex(\"");
                    if (t != std::string::npos) {
                        // The offset 5 is the length of the opening tex(" and the name runs up to
                        // the next quote.
                        std::string tex = line.substr(t + 5, line.find('"', t + 5) - t - 5);
                        EXPECT_GT(ReadAll(Path(tex)).size(), 8u) << tex;
                    }
                }
            } else if (std::sscanf(line.c_str(), " vertex %d {", &vertices) == 1) {
                for (int i = 0; i < vertices; ++i) {
                    ASSERT_TRUE(std::getline(in, line));
                    double a, b, c;
                    ASSERT_EQ(std::sscanf(line.c_str(), " %lf %lf %lf", &a, &b, &c), 3) << line;
                    // The outdoor stages' sky walls stand out near the camera's far clipping distance (20000).
                    ASSERT_LT(std::max({std::fabs(a), std::fabs(b), std::fabs(c)}), 24000.0);
                    ++vertsRead;
                }
            } else if (std::sscanf(line.c_str(), " face %d {", &listedFaces) == 1) {
                for (int i = 0; i < listedFaces; ++i) {
                    ASSERT_TRUE(std::getline(in, line));
                    int n, v[4] = {0, 0, 0, 0}, m = -1;
                    ASSERT_EQ(std::sscanf(line.c_str(), " %d", &n), 1);
                    ASSERT_TRUE(n == 3 || n == 4) << line;
                    // The corner count is skipped with %*d and not counted as a conversion, so a
                    // full match yields n corners plus the material: 4 for a triangle, 5 for a
                    // quad.
                    const char* fmt = n == 3 ? " %*d V(%d %d %d) M(%d)" : " %*d V(%d %d %d %d) M(%d)";
                    int got = n == 3 ? std::sscanf(line.c_str(), fmt, &v[0], &v[1], &v[2], &m)
                                     : std::sscanf(line.c_str(), fmt, &v[0], &v[1], &v[2], &v[3], &m);
                    ASSERT_EQ(got, n + 1) << line;
                    // Indices start at 0, so the vertex count itself is already out of range.
                    for (int k = 0; k < n; ++k) ASSERT_TRUE(v[k] >= 0 && v[k] < vertices) << line;
                    ASSERT_TRUE(m >= 0 && m < materials) << line;
                    ASSERT_NE(line.find("UV("), std::string::npos);
                    ++faces;
                }
            } else if (line == "Eof") {
                eof = true;
            }
        }
        EXPECT_GT(materials, 0);
        // The running totals add up over the file while the listed counts keep the last block's
        // value, so this comparison and the one for faces expect one block of each kind.
        EXPECT_EQ(vertsRead, vertices);
        EXPECT_GT(faces, 50);
        EXPECT_EQ(faces, listedFaces);
        EXPECT_TRUE(eof);
    }
}

TEST(AssetgenDeterminism, TwoRunsWriteTheSameBytes) {
    const unsigned groups = assetgen::G_BULLETS | assetgen::G_UI | assetgen::G_SOUNDS | assetgen::G_MODELS |
                            assetgen::G_MUSIC;
    const std::vector<std::string> track = {"bgm2.mp3"};
    // Per-process directories, so concurrent test runs never share them.
    std::string base = ::testing::TempDir() + "wandfire_assetgen_det_" + std::to_string(getpid());
    std::string a = base + "_a", b = base + "_b";
    std::string err;
    ASSERT_TRUE(assetgen::Generate(a, groups, err, track)) << err;
    ASSERT_TRUE(assetgen::Generate(b, groups, err, track)) << err;
    // Files absent from the first run are skipped, so two empty outputs would agree trivially; the
    // count checked after the loop rules that out. A file present only in the first run fails the
    // comparison with an empty string.
    int compared = 0;
    for (const assetgen::CatalogueEntry& e : assetgen::Catalogue()) {
        std::string x = ReadAll(a + "/" + e.name);
        if (x.empty()) continue;  // not in the subset
        EXPECT_EQ(x, ReadAll(b + "/" + e.name)) << e.name;
        ++compared;
    }
    EXPECT_GT(compared, 30);
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(AssetgenErrors, UnwritableDirectoryIsReported) {
    std::string err;
    // On Linux /proc is a virtual file system where no directory can be created, not even by root,
    // so the failure does not depend on who runs the test.
    EXPECT_FALSE(assetgen::Generate("/proc/wandfire_no_such_dir/x", assetgen::G_SOUNDS, err));
    EXPECT_FALSE(err.empty());
}

}  // namespace

// The see-through cloud layers are cut into tiles and keep only those where the texture shows
// something: every texel the renderer would draw (alpha above 1) must still lie under a cloud face.
TEST_F(Material, CloudLayersKeepEveryVisibleTexel) {
    cairo_surface_t* clouds = cairo_image_surface_create_from_png(Path("sky_clouds.png").c_str());
    ASSERT_EQ(cairo_surface_status(clouds), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(clouds), h = cairo_image_surface_get_height(clouds);
    const int stride = cairo_image_surface_get_stride(clouds);
    const unsigned char* data = cairo_image_surface_get_data(clouds);
    for (const char* name : {"back_city.mqo", "back_sea.mqo"}) {
        SCOPED_TRACE(name);
        std::istringstream in(ReadAll(Path(name)));
        std::string line;
        int material = -1, index = -1, faces = 0;
        // One flag per texel of the cloud texture, in rows of w without padding, unlike the
        // surface's own rows, which are a stride apart.
        std::vector<char> covered(static_cast<size_t>(w) * h, 0);
        while (std::getline(in, line)) {
            // The increment must come before the name test so that every material line is counted:
            // if the clouds are on the third such line, material becomes 2, the number the faces
            // use in M(). The materials must precede the faces.
            if (line.find(" shader(") != std::string::npos && ++index >= 0 &&
                line.find("\"sky_clouds\"") != std::string::npos)
                material = index;
            int m = -1;
            double uv[8];
            const char* at = std::strstr(line.c_str(), "M(");
            // Nine conversions are the material and four UV pairs, so triangles and faces of other
            // materials add no cover.
            if (!at || std::sscanf(at, "M(%d) UV(%lf %lf %lf %lf %lf %lf %lf %lf)", &m, &uv[0], &uv[1], &uv[2],
                                   &uv[3], &uv[4], &uv[5], &uv[6], &uv[7]) != 9 || m != material)
                continue;
            ++faces;
            // The smallest and largest UVs turn the face into an upright rectangle in the texture,
            // whatever corner it starts from.
            const double u0 = std::min({uv[0], uv[2], uv[4], uv[6]}), u1 = std::max({uv[0], uv[2], uv[4], uv[6]});
            const double v0 = std::min({uv[1], uv[3], uv[5], uv[7]}), v1 = std::max({uv[1], uv[3], uv[5], uv[7]});
            // The upper bound is left out so that neighbouring tiles meet without overlap: v from
            // 0.25 to 0.5 in a texture 256 high marks rows 64 to 127. Parts beyond the right or
            // bottom edge are cut off.
            for (int y = static_cast<int>(v0 * h); y < static_cast<int>(v1 * h) && y < h; ++y)
                for (int x = static_cast<int>(u0 * w); x < static_cast<int>(u1 * w) && x < w; ++x) covered[y * w + x] = 1;
        }
        ASSERT_GE(material, 0) << "no sky_clouds material";
        EXPECT_GT(faces, 0);
        int lost = 0, visible = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t pixel;
                // Copying the bytes reads the pixel without assuming anything about the alignment
                // or type of the buffer.
                std::memcpy(&pixel, data + y * stride + x * 4, 4);
                if ((pixel >> 24) <= 1) continue;
                ++visible;
                lost += !covered[y * w + x];
            }
        // A fully transparent texture would lose nothing and pass the next check without proving
        // anything.
        EXPECT_GT(visible, 0);
        EXPECT_EQ(lost, 0) << "visible cloud texels without a face";
    }
    cairo_surface_destroy(clouds);
}
