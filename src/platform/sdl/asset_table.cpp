// Load states of the handles the loader fills: a handle's state once the worker's finished jobs
// are taken over, and whether a job still owns a handle (it was not freed and reused meanwhile).
#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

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
