// libFuzzer target for the Metasequoia model reader: any input gives either a model whose every
// coordinate is finite and whose material numbers are valid, or an error naming the line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/common/mqo_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MqoModel model;
    std::string error;
    if (!ParseMqo(text, &model, &error)) {
        if (error.compare(0, 5, "line ") != 0) std::abort();
        return 0;
    }
    const int materials = static_cast<int>(model.materials.size());
    for (const MqoMaterial& m : model.materials) {
        for (float c : m.color)
            if (!std::isfinite(c)) std::abort();
        if (!std::isfinite(m.diffuse) || !std::isfinite(m.ambient) || !std::isfinite(m.emissive)) std::abort();
    }
    for (const MqoTriangle& t : model.triangles) {
        if (t.material < -1 || t.material >= materials) std::abort();
        for (int k = 0; k < 3; k++) {
            for (float p : t.position[k])
                if (!std::isfinite(p)) std::abort();
            for (float uv : t.uv[k])
                if (!std::isfinite(uv)) std::abort();
        }
    }
    return 0;
}
