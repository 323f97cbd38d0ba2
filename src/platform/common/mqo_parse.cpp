// Metasequoia text format reader: header check, the Material chunk, and each Object's vertex and
// face chunks; triangles and quads become triangles, other chunks are skipped by their braces.
#include "platform/common/mqo_parse.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct Reader {
    const std::string& text;
    size_t pos = 0;
    int lineNumber = 0;
    std::string line;

    bool Next() {
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            line.assign(text, pos, end - pos);
            pos = end + 1;
            lineNumber++;
            size_t a = line.find_first_not_of(" \t\r");
            if (a == std::string::npos) continue;
            size_t b = line.find_last_not_of(" \t\r");
            line = line.substr(a, b - a + 1);
            return true;
        }
        return false;
    }
};

bool EndsWithBrace(const std::string& s) { return !s.empty() && s.back() == '{'; }

// Skips to the end of a chunk whose opening line has been read.
bool SkipChunk(Reader& r) {
    int depth = 1;
    while (depth > 0) {
        if (!r.Next()) return false;
        if (EndsWithBrace(r.line)) depth++;
        else if (r.line[0] == '}') depth--;
    }
    return true;
}

// The text between "key(" and its ")" in s, or false when the key is absent.
bool Field(const std::string& s, const char* key, std::string* out) {
    const size_t keyLen = std::strlen(key);
    size_t at = 0;
    while ((at = s.find(key, at)) != std::string::npos) {
        bool wordStart = at == 0 || s[at - 1] == ' ' || s[at - 1] == '\t' || s[at - 1] == ')' ||
                         s[at - 1] == '"';
        if (wordStart && at + keyLen < s.size() && s[at + keyLen] == '(') {
            size_t close = s.find(')', at + keyLen);
            if (close == std::string::npos) return false;
            *out = s.substr(at + keyLen + 1, close - at - keyLen - 1);
            return true;
        }
        at += keyLen;
    }
    return false;
}

// Reads up to max numbers separated by blanks; returns how many, or -1 when one of them is not a
// finite number (NaN, infinity, or too large for a float) or something else follows them.
int Floats(const std::string& s, float* out, int max) {
    const char* p = s.c_str();
    int n = 0;
    while (n < max) {
        char* end;
        float v = std::strtof(p, &end);
        if (end == p) break;
        if (!std::isfinite(v)) return -1;
        out[n++] = v;
        p = end;
    }
    while (*p == ' ' || *p == '\t') p++;
    return *p ? -1 : n;
}

// A whole decimal integer in [low, high] starting at p (leading blanks allowed), ending at a blank,
// ')' or the end of the text; *next is left after it.
bool Integer(const char* p, long low, long high, long* value, const char** next = nullptr) {
    char* end;
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || v < low || v > high) return false;
    if (*end && *end != ' ' && *end != '\t' && *end != ')' && *end != '{') return false;
    *value = v;
    if (next) *next = end;
    return true;
}

// "word N ..." at the start of line: true with N in *count. A count that is not a whole number in
// [0, INT_MAX] gives -1, so it matches nothing and fails every check against a real count.
bool Count(const std::string& line, const char* word, long* count) {
    const size_t len = std::strlen(word);
    if (line.compare(0, len, word) != 0 || line.size() <= len || (line[len] != ' ' && line[len] != '\t'))
        return false;
    if (!Integer(line.c_str() + len, 0, INT_MAX, count)) *count = -1;
    return true;
}

bool Fail(std::string* error, const Reader& r, const std::string& why) {
    if (error) *error = "line " + std::to_string(r.lineNumber) + ": " + why;
    return false;
}

bool ParseMaterials(Reader& r, long count, MqoModel* model, std::string* error) {
    for (;;) {
        if (!r.Next()) return Fail(error, r, "unterminated Material chunk");
        if (r.line[0] == '}') break;
        MqoMaterial m;
        if (r.line[0] == '"') {
            size_t close = r.line.find('"', 1);
            if (close != std::string::npos) m.name = r.line.substr(1, close - 1);
        }
        std::string f;
        if (Field(r.line, "col", &f) && Floats(f, m.color, 4) < 0) return Fail(error, r, "bad number in col()");
        if (Field(r.line, "dif", &f) && Floats(f, &m.diffuse, 1) < 0) return Fail(error, r, "bad number in dif()");
        if (Field(r.line, "amb", &f) && Floats(f, &m.ambient, 1) < 0) return Fail(error, r, "bad number in amb()");
        if (Field(r.line, "emi", &f) && Floats(f, &m.emissive, 1) < 0) return Fail(error, r, "bad number in emi()");
        if (Field(r.line, "tex", &f)) {
            size_t a = f.find('"'), b = f.rfind('"');
            if (a != std::string::npos && b > a) m.texture = f.substr(a + 1, b - a - 1);
        }
        model->materials.push_back(m);
    }
    (void)count;
    return true;
}

// One face line "N V(i ...) M(m) UV(u v ...)": triangles and quads become triangles, points and
// lines are skipped. Vertex indices must be whole numbers naming a vertex of the object. Returns
// nullptr, or what is wrong with the line.
const char* ParseFace(const std::string& line, const std::vector<float>& vertices, MqoModel* model) {
    long n;
    if (!Integer(line.c_str(), 0, INT_MAX, &n)) return "bad face: no corner count";
    if (n < 3 || n > 4) return nullptr;   // points and lines have no area
    std::string f;
    if (!Field(line, "V", &f)) return "bad face: no V()";
    const long vertexCount = static_cast<long>(vertices.size() / 3);
    long index[4];
    const char* p = f.c_str();
    for (int i = 0; i < n; i++)
        if (vertexCount == 0 || !Integer(p, 0, vertexCount - 1, &index[i], &p))
            return "bad face: a vertex index that is not a vertex of the object";
    while (*p == ' ' || *p == '\t') p++;
    if (*p) return "bad face: more vertex indices than corners";
    int material = -1;
    long m;
    if (Field(line, "M", &f)) {
        if (!Integer(f.c_str(), LONG_MIN, LONG_MAX, &m)) return "bad face: M() is not a whole number";
        // A material number the Material chunk does not have means none.
        if (m >= 0 && m < static_cast<long>(model->materials.size())) material = static_cast<int>(m);
    }
    float uv[8] = {};
    if (Field(line, "UV", &f) && Floats(f, uv, 8) < 0) return "bad face: a UV() value is not a finite number";
    static const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < n - 2; t++) {
        MqoTriangle tri;
        tri.material = material;
        for (int k = 0; k < 3; k++) {
            int c = corners[t][k];
            const size_t v = static_cast<size_t>(index[c]);
            for (int a = 0; a < 3; a++) tri.position[k][a] = vertices[v * 3 + a];
            tri.uv[k][0] = uv[c * 2];
            tri.uv[k][1] = uv[c * 2 + 1];
        }
        model->triangles.push_back(tri);
    }
    return nullptr;
}

bool ParseObject(Reader& r, MqoModel* model, std::string* error) {
    std::vector<float> vertices;
    bool visible = true;
    for (;;) {
        if (!r.Next()) return Fail(error, r, "unterminated Object chunk");
        const std::string& line = r.line;
        if (line[0] == '}') return true;
        long count;
        const bool counted =
            Count(line, "visible", &count) || Count(line, "vertex", &count) || Count(line, "face", &count);
        if (counted && count < 0) return Fail(error, r, "a count that is not a whole number");
        if (Count(line, "visible", &count)) {
            visible = count != 0;
        } else if (Count(line, "vertex", &count) && EndsWithBrace(line)) {
            vertices.clear();
            for (;;) {
                if (!r.Next()) return Fail(error, r, "unterminated vertex chunk");
                if (r.line[0] == '}') break;
                float p[3];
                if (Floats(r.line, p, 3) != 3) return Fail(error, r, "bad vertex: expected three finite numbers");
                vertices.insert(vertices.end(), p, p + 3);
            }
            if (static_cast<long>(vertices.size() / 3) != count)
                return Fail(error, r, "vertex count does not match");
        } else if (Count(line, "face", &count) && EndsWithBrace(line)) {
            for (;;) {
                if (!r.Next()) return Fail(error, r, "unterminated face chunk");
                if (r.line[0] == '}') break;
                if (!visible) continue;
                if (const char* why = ParseFace(r.line, vertices, model)) return Fail(error, r, why);
            }
        } else if (line.compare(0, 7, "BVertex") == 0) {
            return Fail(error, r, "binary vertex chunks are not supported");
        } else if (EndsWithBrace(line)) {
            if (!SkipChunk(r)) return Fail(error, r, "unterminated chunk");
        }
    }
}

}  // namespace

bool ParseMqo(const std::string& text, MqoModel* model, std::string* error) {
    model->materials.clear();
    model->triangles.clear();
    Reader r{text, 0, 0, std::string()};
    if (!r.Next() || r.line != "Metasequoia Document")
        return Fail(error, r, "not a Metasequoia document");
    if (!r.Next() || r.line.compare(0, 16, "Format Text Ver ") != 0)
        return Fail(error, r, "not a Metasequoia text document");
    while (r.Next()) {
        const std::string& line = r.line;
        long count;
        if (line == "Eof") break;
        if (Count(line, "Material", &count) && EndsWithBrace(line)) {
            if (count < 0) return Fail(error, r, "a count that is not a whole number");
            if (!ParseMaterials(r, count, model, error)) return false;
        } else if (line.compare(0, 7, "Object ") == 0 && EndsWithBrace(line)) {
            if (!ParseObject(r, model, error)) return false;
        } else if (EndsWithBrace(line)) {
            if (!SkipChunk(r)) return Fail(error, r, "unterminated chunk");
        }
    }
    return true;
}
