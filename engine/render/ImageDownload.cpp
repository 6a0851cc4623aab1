/*
 * Runs each picture download on its own thread and brings the result back through ServiceQueue.
 * start() checks its arguments, then adds a Worker to a shared list; the thread fetches, decodes
 * and posts a closure that updates the texture and calls the callback. The list is guarded by its
 * mutex, and finished workers are removed when start() or running() is next called.
 */
#include "engine/render/ImageDownload.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace eng {
namespace {

struct Worker {
    // Shared with the thread's closure, which can therefore set it without referring to the list
    // entry.
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread;
};

// Workers are joined when the program ends; a stop request cuts their waits short.
struct Workers {
    std::mutex mutex;
    std::list<Worker> list;

    void reapFinished() {
        // Erasing an entry destroys its jthread, which joins. The flag is set as the thread's last
        // step, so that join is short. The caller must hold `mutex`.
        list.remove_if([](Worker& worker) { return worker.finished->load(); });
    }
};

Workers& workers() {
    static Workers all;
    return all;
}

void deliver(std::string url, std::shared_ptr<Texture> target, ImageDownload::Done done,
             std::optional<Image> image, std::string error) {
    ServiceQueue::post([url = std::move(url), target = std::move(target), done = std::move(done),
                        image = std::move(image), error = std::move(error)]() mutable {
        if (image) {
            target->setImage(std::move(*image));
        } else {
            Log::warning(cat("Picture download from ", url, " failed: ", error));
        }
        if (done) {
            // Moving the picture out leaves the optional engaged, so has_value() still tells
            // success from failure here.
            done(image.has_value(), image ? std::string() : error);
        }
    });
}

void download(const std::string& url, const std::shared_ptr<Texture>& target, const ImageDownload::Done& done,
              const HttpGet::Limits& limits, const std::stop_token& stop) {
    std::string error;
    auto response = HttpGet::fetch(url, limits, error, stop);
    std::optional<Image> image;
    if (response) {
        image = ImageCodec::decode(response->body, error);
        if (!image) {
            error = cat("not a picture (", error, ")");
        }
    }
    // After a stop request nothing is posted, so `done` does not run for that download.
    if (!stop.stop_requested()) {
        deliver(url, target, done, std::move(image), std::move(error));
    }
}

} // namespace

void ImageDownload::start(const std::string& url, std::shared_ptr<Texture> target, Done done,
                          HttpGet::Limits limits) {
    if (!target) {
        // The null target is harmless to deliver(), which touches the texture only when there is
        // an image.
        deliver(url, target, std::move(done), std::nullopt, "no texture to put the picture in");
        return;
    }
    std::string error;
    if (!HttpGet::parseUrl(url, error)) {
        deliver(url, target, std::move(done), std::nullopt, error);
        return;
    }
    auto& all = workers();
    std::lock_guard lock(all.mutex);
    all.reapFinished();
    // The thread gets its own copy of `finished`, and std::list keeps this entry in place while
    // others come and go.
    Worker& worker = all.list.emplace_back();
    worker.thread = std::jthread([url, target = std::move(target), done = std::move(done), limits,
                                  finished = worker.finished](std::stop_token stop) {
        download(url, target, done, limits, stop);
        finished->store(true);
    });
}

// The flag is set after the result is posted, so a download can still be counted for a moment when
// its result is already queued.
std::size_t ImageDownload::running() {
    auto& all = workers();
    std::lock_guard lock(all.mutex);
    all.reapFinished();
    return all.list.size();
}

} // namespace eng
