// Asynchronous loading: one worker thread decodes files (images, sounds, models) while the main
// thread keeps drawing; finished jobs are taken over on the main thread, where GL lives.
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
    // A program that ends without PlatformShutdown must not abort on a joinable thread.
    ~Loader() {
        if (worker.joinable()) worker.detach();
    }
} loader;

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

void WorkerLoop() {
    for (;;) {
        LoadJob* job;
        {
            std::unique_lock<std::mutex> lock(loader.mutex);
            loader.wake.wait(lock, [] { return loader.stopping || !loader.queue.empty(); });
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

int AsyncLoadingOn() { return loader.asyncOn; }

void SubmitJob(LoadJob* job) {
    job->generations.clear();
    for (int h : job->handles) job->generations.push_back(SlotGeneration(h));
    if (!loader.asyncOn) {
        Decode(*job);
        Finish(job);
        return;
    }
    if (!loader.worker.joinable()) {
        loader.stopping = false;
        loader.worker = std::thread(WorkerLoop);
    }
    loader.pending++;
    {
        std::lock_guard<std::mutex> lock(loader.mutex);
        loader.queue.push_back(job);
    }
    loader.wake.notify_one();
}

void PollLoads() {
    if (loader.pending == 0) return;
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

// Lets the worker finish the job in hand, joins it and settles every job left.
void StopLoader() {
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
    loader.asyncOn = 0;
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

void SetAsyncLoading(int on) { sdlbk::loader.asyncOn = on ? 1 : 0; }

int PendingLoadCount() {
    sdlbk::PollLoads();
    return sdlbk::loader.pending;
}
