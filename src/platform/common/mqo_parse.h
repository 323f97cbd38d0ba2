// Parser for Metasequoia text models (.mqo): materials and the faces of every visible object,
// as a flat list of triangles. Pure text processing, so it runs on the loader thread and in tests.
#pragma once

#include <string>
#include <vector>

struct MqoMaterial {
    std::string name;
    float color[4] = {1, 1, 1, 1};   // col(r g b a)
    float diffuse = 0.8f;             // dif()
    float ambient = 0.6f;             // amb()
    float emissive = 0.0f;            // emi()
    std::string texture;              // tex("file"), relative to the model's directory; may be empty
};

struct MqoTriangle {
    int material = -1;                // index into materials, or -1 for none
    float position[3][3] = {};
    float uv[3][2] = {};
};

struct MqoModel {
    std::vector<MqoMaterial> materials;
    std::vector<MqoTriangle> triangles;
};

// Parses a whole document. Returns true, or false with a one-line reason in *error.
bool ParseMqo(const std::string& text, MqoModel* model, std::string* error);
