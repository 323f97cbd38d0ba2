// Asynchronous loading: one worker thread decodes files (images, sounds, models) while the main
// thread keeps drawing; finished jobs are taken over on the main thread, where GL lives. The loader
// lives from the first load to PlatformShutdown, which joins its worker; it is not a static object,
// so an exit() without shutdown (Xlib's, when the display is lost) never waits on the worker.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

struct Loader {
    int asyncOn = 0;
    int pending = 0;   // jobs submitted and not yet finished on the main thread
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<LoadJob*> queue;
    std::deque<LoadJob*> done;
    bool stopping = false;
};

Loader* current = nullptr;   // made on first use, deleted by StopLoader

Loader& TheLoader() {
    if (!current) current = new Loader;
    return *current;
}

void Decode(LoadJob& job) {
    switch (job.kind) {
    case JOB_IMAGE: DecodeImageJob(job); break;
    case JOB_SOUND: DecodeSoundJob(job); break;
    case JOB_MODEL: DecodeModelJob(job); break;
    }
}

void Finish(LoadJob* job) {
    switch (job->kind) {
    case JOB_IMAGE: FinishImageJob(*job); break;
    case JOB_SOUND: FinishSoundJob(*job); break;
    case JOB_MODEL: FinishModelJob(*job); break;
    }
    delete job;
}

void WorkerLoop(Loader* owner) {
    Loader& loader = *owner;
    for (;;) {
        LoadJob* job;
        {
            std::unique_lock<std::mutex> lock(loader.mutex);
            loader.wake.wait(lock, [&loader] { return loader.stopping || !loader.queue.empty(); });
            if (loader.stopping || loader.queue.empty()) return;
            job = loader.queue.front();
            loader.queue.pop_front();
        }
        Decode(*job);
        std::lock_guard<std::mutex> lock(loader.mutex);
        loader.done.push_back(job);
    }
}

}  // namespace

int AsyncLoadingOn() { return current && current->asyncOn; }

void SubmitJob(LoadJob* job) {
    Loader& loader = TheLoader();
    job->generations.clear();
    for (int h : job->handles) job->generations.push_back(glcore::SlotGeneration(h));
    if (!loader.asyncOn) {
        Decode(*job);
        Finish(job);
        return;
    }
    if (!loader.worker.joinable()) {
        loader.stopping = false;
        loader.worker = std::thread(WorkerLoop, &loader);
    }
    loader.pending++;
    {
        std::lock_guard<std::mutex> lock(loader.mutex);
        loader.queue.push_back(job);
    }
    loader.wake.notify_one();
}

void PollLoads() {
    if (!current || current->pending == 0) return;
    Loader& loader = *current;
    for (;;) {
        LoadJob* job = nullptr;
        {
            std::lock_guard<std::mutex> lock(loader.mutex);
            if (loader.done.empty()) return;
            job = loader.done.front();
            loader.done.pop_front();
        }
        loader.pending--;
        Finish(job);
    }
}

// Lets the worker finish the job in hand, joins it, settles every job left and deletes the loader.
void StopLoader() {
    if (!current) return;
    Loader& loader = *current;
    if (loader.worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(loader.mutex);
            loader.stopping = true;
        }
        loader.wake.notify_all();
        loader.worker.join();
    }
    // Jobs never started are finished as failures, which releases their handles' data.
    while (!loader.queue.empty()) {
        LoadJob* job = loader.queue.front();
        loader.queue.pop_front();
        job->ok = 0;
        job->error = "shut down before it was loaded";
        loader.done.push_back(job);
    }
    PollLoads();
    delete current;
    current = nullptr;
}

int LoadOneFile(AssetKind kind, JobKind jobKind, const char* path) {
    if (!path || !screen.window) return -1;
    int handle = NewSlot(kind);
    LoadJob* job = new LoadJob;
    job->kind = jobKind;
    job->path = FullPath(path);
    job->handles.push_back(handle);
    SubmitJob(job);
    if (FindSlot(handle, kind)->state == ASSET_FAILED) {   // only a synchronous load fails here
        ReleaseSlot(handle);
        return -1;
    }
    return handle;
}

}  // namespace sdlbk

void SetAsyncLoading(int on) { sdlbk::TheLoader().asyncOn = on ? 1 : 0; }

int PendingLoadCount() {
    sdlbk::PollLoads();
    return sdlbk::current ? sdlbk::current->pending : 0;
}
