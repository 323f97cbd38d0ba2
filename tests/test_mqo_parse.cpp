// The Metasequoia text reader: materials, quads split into two triangles, invisible objects and
// skipped chunks, and clear failures for broken files.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/mqo_parse.h"

namespace {

// The line ends are CRLF and the scene chunk has nested braces, so skipping it must match braces
// rather than stop at the first closing one. The hidden object has a valid face and material, so
// only "visible 0" can keep its triangle out of the result.
const char* const kModel =
    "Metasequoia Document\r\n"
    "Format Text Ver 1.0\r\n"
    "\r\n"
    "Scene {\r\n"
    "\tpos 0.0000 0.0000 1500.0000\r\n"
    "\tdirlights 1 {\r\n"
    "\t\tlight {\r\n"
    "\t\t\tdir 0.408 0.408 0.816\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "}\r\n"
    "Material 2 {\r\n"
    "\t\"wall\" shader(3) col(0.500 0.250 1.000 0.750) dif(0.700) amb(0.400) emi(0.100) spc(0.000) "
    "power(5.00) tex(\"wall tex.png\")\r\n"
    "\t\"plain\" col(1.000 1.000 1.000 1.000) dif(0.800)\r\n"
    "}\r\n"
    "Object \"quad\" {\r\n"
    "\tdepth 0\r\n"
    "\tvisible 15\r\n"
    "\tvertex 4 {\r\n"
    "\t\t0.0 0.0 0.0\r\n"
    "\t\t10.0 0.0 0.0\r\n"
    "\t\t10.0 10.0 0.0\r\n"
    "\t\t0.0 10.0 5.0\r\n"
    "\t}\r\n"
    "\tface 3 {\r\n"
    "\t\t4 V(0 1 2 3) M(0) UV(0.0 0.0 1.0 0.0 1.0 1.0 0.0 1.0)\r\n"
    "\t\t3 V(0 1 2) M(1)\r\n"
    "\t\t2 V(0 1)\r\n"
    "\t}\r\n"
    "}\r\n"
    "Object \"hidden\" {\r\n"
    "\tvisible 0\r\n"
    "\tvertex 3 {\r\n"
    "\t\t0 0 0\r\n"
    "\t\t1 0 0\r\n"
    "\t\t0 1 0\r\n"
    "\t}\r\n"
    "\tface 1 {\r\n"
    "\t\t3 V(0 1 2) M(0)\r\n"
    "\t}\r\n"
    "}\r\n"
    "Eof\r\n";

TEST(MqoParse, ReadsMaterialsAndSplitsQuads) {
    MqoModel model;
    std::string error;
    // A failed parse stops the test here, since the checks below index into the materials and
    // triangles.
    ASSERT_TRUE(ParseMqo(kModel, &model, &error)) << error;
    ASSERT_EQ(model.materials.size(), 2u);
    const MqoMaterial& wall = model.materials[0];
    EXPECT_EQ(wall.name, "wall");
    EXPECT_FLOAT_EQ(wall.color[0], 0.5f);
    EXPECT_FLOAT_EQ(wall.color[1], 0.25f);
    EXPECT_FLOAT_EQ(wall.color[3], 0.75f);
    EXPECT_FLOAT_EQ(wall.diffuse, 0.7f);
    EXPECT_FLOAT_EQ(wall.ambient, 0.4f);
    EXPECT_FLOAT_EQ(wall.emissive, 0.1f);
    // The name contains a space, so the attribute has to be read up to its closing quote and not
    // split at blanks.
    EXPECT_EQ(wall.texture, "wall tex.png");
    EXPECT_TRUE(model.materials[1].texture.empty());

    // The quad gives two triangles (0 1 2) and (0 2 3), the triangle one, the line none; the
    // invisible object nothing.
    ASSERT_EQ(model.triangles.size(), 3u);
    // Built from corners 0, 2 and 3. Position 1 is therefore vertex 2 at (10, 10, 0) and position
    // 2 is vertex 3 with z = 5. The texture coordinates follow the same corners: uv 1 is the third
    // pair (1, 1) and uv 2 is the fourth (0, 1).
    const MqoTriangle& second = model.triangles[1];
    EXPECT_EQ(second.material, 0);
    EXPECT_FLOAT_EQ(second.position[1][0], 10.0f);
    EXPECT_FLOAT_EQ(second.position[1][1], 10.0f);
    EXPECT_FLOAT_EQ(second.position[2][2], 5.0f);
    EXPECT_FLOAT_EQ(second.uv[2][0], 0.0f);
    EXPECT_FLOAT_EQ(second.uv[2][1], 1.0f);
    EXPECT_FLOAT_EQ(second.uv[1][0], 1.0f);
    // Triangles keep the order of the faces: the quad fills entries 0 and 1, the triangle face
    // entry 2.
    EXPECT_EQ(model.triangles[2].material, 1);
}

// Each text is meant to break one rule, named in its label. Some numbers pass a first conversion
// and fail only a range check: 1e39 is a finite double but beyond the largest float, about 3.4e38,
// and 99999999999999999999 does not fit even a 64-bit integer.
TEST(MqoParse, RejectsBrokenFiles) {
    const std::string header = "Metasequoia Document\nFormat Text Ver 1.0\n";
    // The object's brace is left open so that each case can add its own face chunk and close it,
    // or leave it unclosed. Its three vertices make 0 to 2 the valid indices, so V(0 1 7) must
    // fail.
    const std::string object = "Object \"o\" {\n vertex 3 {\n 0 0 0\n 1 0 0\n 0 1 0\n }\n";
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"PNG\nFormat Text Ver 1.0\n", "not a model"},
        {"Metasequoia Document\nFormat Binary Ver 1.0\n", "binary format"},
        {header + "Material 1 {\n \"m\" col(1 1 1 1)\n", "unterminated material chunk"},
        {header + object + " face 1 {\n 3 V(0 1 7)\n }\n}\nEof\n", "vertex index out of range"},
        {header + object + " face 1 {\n 3 V(0 1)\n }\n}\nEof\n", "too few indices"},
        {header + "Object \"o\" {\n vertex 2 {\n 0 0 0\n }\n}\n", "vertex count mismatch"},
        {header + object + " face 1 {\n 3 V(0 1 2)\n", "unterminated face chunk"},
        // Every number is checked: NaN and infinity, fractions and out-of-range values where a whole
        // number is due. The first was a crash: V(nan ...) passed the bounds check and read far away.
        {header + object + " face 1 {\n 3 V(nan 1 2)\n }\n}\nEof\n", "NaN vertex index"},
        {header + object + " face 1 {\n 3 V(0 -1 2)\n }\n}\nEof\n", "negative vertex index"},
        {header + object + " face 1 {\n 3 V(0 1.5 2)\n }\n}\nEof\n", "fractional vertex index"},
        {header + object + " face 1 {\n 3 V(0 1 99999999999999999999)\n }\n}\nEof\n", "huge vertex index"},
        {header + object + " face 1 {\n 3 V(0 1 2 0)\n }\n}\nEof\n", "more indices than corners"},
        {header + object + " face 1 {\n 3 V(0 1 2) M(nan)\n }\n}\nEof\n", "NaN material"},
        {header + object + " face 1 {\n 3 V(0 1 2) UV(0 0 inf 0 0 1)\n }\n}\nEof\n", "infinite UV"},
        {header + object + " face 1 {\n nan V(0 1 2)\n }\n}\nEof\n", "NaN corner count"},
        {header + "Object \"o\" {\n vertex 3 {\n 0 0 0\n 1 nan 0\n 0 1 0\n }\n}\nEof\n", "NaN coordinate"},
        {header + "Object \"o\" {\n vertex 3 {\n 0 0 0\n 1 1e39 0\n 0 1 0\n }\n}\nEof\n", "float overflow"},
        {header + "Object \"o\" {\n vertex nan {\n 0 0 0\n }\n}\nEof\n", "NaN vertex count"},
        {header + "Object \"o\" {\n vertex -1 {\n }\n}\nEof\n", "negative vertex count"},
        {header + "Material 1 {\n \"m\" col(1 nan 1 1)\n}\nEof\n", "NaN colour"},
        {header + "Material 1 {\n \"m\" dif(inf)\n}\nEof\n", "infinite diffuse"},
        {header + "Material 1e9 {\n}\nEof\n", "fractional material count"},
    };
    for (const auto& c : cases) {
        // A new model and error for each case, so nothing left by an earlier failure can satisfy
        // the checks.
        MqoModel model;
        std::string error;
        EXPECT_FALSE(ParseMqo(c.text, &model, &error)) << c.why;
        // Every failure has to begin with a line number, even for the empty text. Comparing from
        // position 0 also works on a message shorter than five characters: it just compares
        // unequal.
        EXPECT_EQ(error.compare(0, 5, "line "), 0) << c.why << ": " << error;
    }
}

TEST(MqoParse, FaceWithoutMaterialOrUvHasDefaults) {
    // The text has no material chunk and the object has no "visible" line, yet its face must be
    // kept. Version 1.1 is accepted like 1.0, and so are bare LF line ends.
    const std::string text =
        "Metasequoia Document\nFormat Text Ver 1.1\nObject \"o\" {\n vertex 3 {\n 0 0 0\n 1 0 0\n"
        " 0 1 0\n }\n face 1 {\n 3 V(2 1 0) M(5)\n }\n}\nEof\n";
    MqoModel model;
    std::string error;
    ASSERT_TRUE(ParseMqo(text, &model, &error)) << error;
    ASSERT_EQ(model.triangles.size(), 1u);
    // A whole number that matches no material is tolerated and becomes -1, whereas M(nan) above
    // makes the entire file fail.
    EXPECT_EQ(model.triangles[0].material, -1);   // M(5) names no material
    // V(2 1 0) lists the vertices backwards, so the first corner is vertex 2 at (0, 1, 0). Reading
    // them in file order would give y = 0.
    EXPECT_FLOAT_EQ(model.triangles[0].position[0][1], 1.0f);
    // Without a UV attribute the coordinates must still be set, to zero.
    EXPECT_FLOAT_EQ(model.triangles[0].uv[0][0], 0.0f);
}

}  // namespace
