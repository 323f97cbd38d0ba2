// Textures, and images cut into cells: one GL texture per decoded file, every sheet cell a
// sub-rectangle of it with what the drawing needs to know of its alpha.
#include <cstdio>

#include "platform/gl/gl_core.h"

namespace glcore {

// Turns decoded RGBA images into GL textures and fills the image slots that draw from them.
// FillImageSlots leads: it counts the slots that want the image, makes one texture with that many
// references, then gives each slot its texture coordinates, visible bounds and largest opaque
// block. FreeImage gives one reference back, and the texture goes with the last. Slots hold an
// index into this vector, so entries here are emptied and reused rather than erased.
std::vector<TextureRec> textures;

namespace {

constexpr int MIN_OPAQUE_BLOCK_AREA = 64 * 64;   // as small as a cover worth clipping against

// The pitch is in bytes and may exceed width * 4; widening it first keeps the product out of int
// range limits.
const uint8_t* Row(const RgbaImage& image, int y) { return image.pixels + static_cast<size_t>(y) * image.pitch; }

// Finds the part of a cell with any alpha at all, and whether it (and the whole cell) is opaque.
void MeasureAlpha(const RgbaImage& image, int x, int y, int w, int h, AssetSlot& slot) {
    // The bounds start inverted so the first visible texel sets all four; x1 and y1 are exclusive.
    // A cell whose only visible texel is (5, 3) ends with 5, 3, 6, 4.
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int j = 0; j < h; j++) {
        const uint8_t* row = Row(image, y + j) + x * 4;
        for (int i = 0; i < w; i++) {
            if (row[i * 4 + 3] == 0) continue;
            if (i < x0) x0 = i;
            if (i >= x1) x1 = i + 1;
            if (j < y0) y0 = j;
            y1 = j + 1;
        }
    }
    // A fully transparent cell never moved the bounds; it becomes an empty box, which the next
    // line counts as not opaque.
    if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
    int opaque = x1 > x0;
    // The box is known only after the first pass, hence a second one. The flag in the loop
    // condition ends the outer loop, as the break leaves only the inner.
    for (int j = y0; j < y1 && opaque; j++) {
        const uint8_t* row = Row(image, y + j) + x * 4;
        for (int i = x0; i < x1; i++)
            if (row[i * 4 + 3] != 255) {
                opaque = 0;
                break;
            }
    }
    slot.trimX0 = x0;
    slot.trimY0 = y0;
    slot.trimX1 = x1;
    slot.trimY1 = y1;
    slot.trimOpaque = opaque;
    slot.allOpaque = opaque && x0 == 0 && y0 == 0 && x1 == w && y1 == h;
}

// The largest rectangle of texels with alpha 255 (the classic histogram-and-stack search: for each
// row, the run of opaque texels above each column, and the widest rectangle under that skyline).
// Cells too small to hide much are not searched.
void FindOpaqueBlock(const RgbaImage& image, int x, int y, int w, int h, AssetSlot& slot) {
    slot.blockX0 = slot.blockY0 = slot.blockX1 = slot.blockY1 = 0;
    // A cell of 63x65 (4095 texels) is skipped; one of 64x64 is searched, but passes only if
    // wholly opaque.
    if (w * h < MIN_OPAQUE_BLOCK_AREA) return;
    std::vector<int> heights(w + 1, 0), stack;
    stack.reserve(w + 1);
    long best = 0;
    for (int j = 0; j < h; j++) {
        const uint8_t* row = Row(image, y + j) + x * 4;
        for (int i = 0; i < w; i++) heights[i] = row[i * 4 + 3] == 255 ? heights[i] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= w; i++) {   // heights[w] stays 0 and empties the stack
            // The stack holds columns of rising height. One is popped when a column no taller
            // arrives, since its rectangle cannot reach past i. With heights 2, 3, 1, column 2
            // pops the 3 (area 3 * 1), then the 2, which spans columns 0 and 1 (area 2 * 2 = 4).
            while (!stack.empty() && heights[stack.back()] >= heights[i]) {
                const int top = heights[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (i - left);
                if (area > best) {
                    best = area;
                    slot.blockX0 = left;
                    slot.blockX1 = i;
                    // Row j is the bottom of the rectangle, so its top lies top - 1 rows higher;
                    // the end row is exclusive.
                    slot.blockY0 = j + 1 - top;
                    slot.blockY1 = j + 1;
                }
            }
            stack.push_back(i);
        }
    }
    if (best < MIN_OPAQUE_BLOCK_AREA) slot.blockX0 = slot.blockY0 = slot.blockX1 = slot.blockY1 = 0;
}

}  // namespace

void UploadTexture(GLuint id, const RgbaImage& image) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts row length in texels, the pitch is in bytes: a pitch of 1040 gives 260, so padded
    // rows upload correctly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels);
    drawCounters.uploads++;
    // Unpack settings belong to the context, not the texture; left set, this one would skew later
    // uploads that expect tight rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Nearest sampling: pixel-exact sprites, and no bleeding between neighbouring sheet cells.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int CreateTexture(const RgbaImage& image, int refs) {
    int index = -1;
    // A zero id marks a free entry. Reusing it leaves the indices held by other slots unchanged.
    for (size_t i = 0; i < textures.size(); i++)
        if (textures[i].id == 0) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        textures.emplace_back();
        index = static_cast<int>(textures.size()) - 1;
    }
    // Taken only after emplace_back, which may move the vector's storage.
    TextureRec& t = textures[index];
    glGenTextures(1, &t.id);
    UploadTexture(t.id, image);
    t.width = image.width;
    t.height = image.height;
    t.refs = refs;
    return index;
}

void ReleaseTexture(int index) {
    if (index < 0 || index >= static_cast<int>(textures.size())) return;
    TextureRec& t = textures[index];
    // Other cells of the same sheet still hold the texture.
    if (--t.refs > 0) return;
    FlushBatch();   // quads drawn this frame may still use it
    if (t.id) glDeleteTextures(1, &t.id);
    // Clearing the id makes the entry free for CreateTexture.
    t = TextureRec();
}

bool ImageOpaque(const RgbaImage& image) {
    for (int y = 0; y < image.height; y++) {
        const uint8_t* row = Row(image, y);
        for (int x = 0; x < image.width; x++)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

std::string TextureSizeError(int width, int height) {
    static GLint limit = 0;
    // Needs a current GL context. The limit is asked for once; if the query gives nothing, no
    // error is reported and the next call asks again.
    if (limit == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit <= 0 || (width <= limit && height <= limit)) return "";
    return "image is " + std::to_string(width) + "x" + std::to_string(height) +
           ", larger than the graphics driver's texture limit of " + std::to_string(limit) + " pixels";
}

bool SheetGeometryOk(const char* path, int count, int across, int down, int cellWidth, int cellHeight) {
    // The count may be below across * down, so a sheet's last row can be part empty.
    if (path && across > 0 && down > 0 && cellWidth > 0 && cellHeight > 0 && count <= across * down) return true;
    std::fprintf(stderr, "wandfire: bad sheet geometry for %s\n", path ? path : "(null)");
    return false;
}

std::string SheetSizeError(int width, int height, int across, int down, int cellWidth, int cellHeight) {
    // A cell width of 0 means the whole image, as in FillImageSlots, so there is nothing to fit.
    if (cellWidth <= 0 || (across * cellWidth <= width && down * cellHeight <= height)) return "";
    return "image is " + std::to_string(width) + "x" + std::to_string(height) + ", smaller than its " +
           std::to_string(across) + "x" + std::to_string(down) + " cells of " + std::to_string(cellWidth) +
           "x" + std::to_string(cellHeight);
}

void FillImageSlots(const RgbaImage& image, const int* handles, int count, int across, int cellWidth,
                    int cellHeight) {
    int owned = 0;
    // Counted before the texture exists, so it starts with one reference per slot that will
    // release it. With no taker no texture is made, as nobody would free it.
    for (int i = 0; i < count; i++) owned += handles[i] >= 0 && FindSlot(handles[i], KIND_IMAGE) ? 1 : 0;
    if (owned == 0) return;
    const int texture = CreateTexture(image, owned);
    const float tw = static_cast<float>(image.width), th = static_cast<float>(image.height);
    for (int i = 0; i < count; i++) {
        AssetSlot* slot = handles[i] >= 0 ? FindSlot(handles[i], KIND_IMAGE) : nullptr;
        if (!slot) continue;
        int x = 0, y = 0, w = image.width, h = image.height;
        if (cellWidth > 0) {
            // Cells run left to right, then down: cell 5 of a sheet 4 across with 64x48 cells
            // starts at (64, 48).
            x = i % across * cellWidth;
            y = i / across * cellHeight;
            w = cellWidth;
            h = cellHeight;
        }
        slot->texture = texture;
        slot->u0 = x / tw;
        slot->v0 = y / th;
        slot->u1 = (x + w) / tw;
        slot->v1 = (y + h) / th;
        slot->width = w;
        slot->height = h;
        slot->cellX = x;
        slot->cellY = y;
        MeasureAlpha(image, x, y, w, h, *slot);
        FindOpaqueBlock(image, x, y, w, h, *slot);
        slot->state = ASSET_READY;
        // Smoothing asked for before the load is applied here. The filter belongs to the texture,
        // so one smooth cell smooths its whole sheet.
        if (slot->smooth) SetMagnification(texture, 1);
    }
}

void SetMagnification(int texture, int smooth) {
    if (texture < 0 || texture >= static_cast<int>(textures.size()) || !textures[texture].id) return;
    glBindTexture(GL_TEXTURE_2D, textures[texture].id);
    // Only enlargement changes; shrunken images stay on nearest sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace glcore

using namespace glcore;

void SetImageSmoothing(int handle, int smooth) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot) return;
    slot->smooth = smooth ? 1 : 0;
    if (slot->state != ASSET_READY) return;   // applied when its file is ready
    FlushBatch();   // quads already queued keep the sampling they were drawn with
    SetMagnification(slot->texture, slot->smooth);
}

void FreeImage(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot) return;
    // The index is negative while the slot has no texture. It is read before the slot is given up.
    if (slot->texture >= 0) ReleaseTexture(slot->texture);
    ReleaseSlot(handle);
}

int GetImageSize(int handle, int* width, int* height) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    // On failure the outputs are left untouched; for a sheet cell the size is the cell's, not the
    // file's.
    if (!slot || slot->state != ASSET_READY) return -1;
    if (width) *width = slot->width;
    if (height) *height = slot->height;
    return 0;
}
