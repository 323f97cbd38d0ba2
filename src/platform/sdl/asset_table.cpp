// The one handle table shared by images, fonts, sounds and models: a handle is an index into it.
// Freed slots are reused; a generation number keeps a late asynchronous result off a reused slot.
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {
std::vector<AssetSlot> slots;
std::vector<int> freeSlots;
}  // namespace

int NewSlot(AssetKind kind) {
    // Handle 0 is never given out: the game uses 0 to mean "no picture" (empty portrait slots).
    if (slots.empty()) slots.emplace_back();
    int handle;
    if (!freeSlots.empty()) {
        handle = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slots.emplace_back();
        handle = static_cast<int>(slots.size()) - 1;
    }
    uint32_t generation = slots[handle].generation;
    slots[handle] = AssetSlot();
    slots[handle].generation = generation;
    slots[handle].kind = kind;
    slots[handle].state = ASSET_LOADING;
    return handle;
}

AssetSlot* FindSlot(int handle, AssetKind kind) {
    if (handle < 0 || handle >= static_cast<int>(slots.size())) return nullptr;
    AssetSlot* slot = &slots[handle];
    if (slot->kind == KIND_NONE || (kind != KIND_NONE && slot->kind != kind)) return nullptr;
    return slot;
}

void ReleaseSlot(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_NONE);
    if (!slot) return;
    uint32_t generation = slot->generation + 1;
    *slot = AssetSlot();
    slot->generation = generation;
    freeSlots.push_back(handle);
}

uint32_t SlotGeneration(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_NONE);
    return slot ? slot->generation : 0;
}

void ForEachSlot(void (*fn)(int handle, AssetSlot& slot)) {
    for (size_t i = 0; i < slots.size(); i++)
        if (slots[i].kind != KIND_NONE) fn(static_cast<int>(i), slots[i]);
}

bool JobOwnsHandle(const LoadJob& job, size_t i) {
    AssetSlot* slot = FindSlot(job.handles[i], KIND_NONE);
    return slot && slot->generation == job.generations[i] && slot->state == ASSET_LOADING;
}

}  // namespace sdlbk

int AssetState(int handle) {
    sdlbk::PollLoads();
    sdlbk::AssetSlot* slot = sdlbk::FindSlot(handle, sdlbk::KIND_NONE);
    return slot ? slot->state : ASSET_FAILED;
}

namespace sdlbk {

namespace {
std::map<std::string, std::string> loadErrors;
}

// The game names a failing file once, with this reason; it retries failed loads without limit.
void ReportLoadError(const std::string& path, const std::string& error) { loadErrors[path] = error; }

}  // namespace sdlbk

const char* AssetLoadError(const char* path) {
    if (!path) return "";
    auto found = sdlbk::loadErrors.find(sdlbk::FullPath(path));
    return found == sdlbk::loadErrors.end() ? "" : found->second.c_str();
}
