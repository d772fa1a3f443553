#include "services/desktop_ads.h"

namespace sw {

#ifdef __EMSCRIPTEN__
// A page has no thread to spare: the stand-in does what is asked at once, on the main thread,
// which is still outside the frame's own work, as a real network's answers would be.
DesktopAds::DesktopAds(Timing timing) : timing_(timing) {}
#else
DesktopAds::DesktopAds(Timing timing) : timing_(timing), thread_([this] { run(); }) {}
#endif

DesktopAds::~DesktopAds() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DesktopAds::setListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void DesktopAds::post(std::function<void()> task) {
#ifdef __EMSCRIPTEN__
    return task();
#endif
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void DesktopAds::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Stopping comes before queued tasks, which are dropped without running.
        if (stopping_) return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        // The listener is called from inside the task, so it must not call methods that take this
        // non-recursive mutex, such as load() or isReady().
        task();  // under the lock: the state and the listener are the thread's
        busy_ = false;
        if (tasks_.empty()) settled_.notify_all();
    }
}

// On the stand-in's thread, with the lock held.
void DesktopAds::report(const std::string& event, const std::string& message) {
    if (listener_) listener_(event, message);
}

void DesktopAds::initialize(const AdProperties&) {
    post([this] { initialized_ = true; });
}

bool DesktopAds::isReady() const {
    std::lock_guard lock(mutex_);
    return state_ == State::loaded;
}

void DesktopAds::load(const std::string& adUnit) {
    post([this, adUnit] {
        if (!initialized_) return report("failedToLoad", "the ads network is not initialised");
        if (adUnit.empty()) return report("failedToLoad", "no ad unit");
        if (state_ != State::idle) return;  // one video at a time
        adUnit_ = adUnit;
        state_ = State::loading;
        left_ = timing_.loadSeconds;
    });
}

void DesktopAds::show() {
    post([this] {
        if (state_ != State::loaded) return report("failedToShow", "no video is loaded");
        state_ = State::playing;
        left_ = timing_.videoSeconds;
        rewarded_ = false;
        report("opened", adUnit_);
    });
}

void DesktopAds::close() {
    post([this] {
        if (state_ != State::playing) return;
        state_ = State::idle;
        report("closed", rewarded_ ? "watched to the end" : "closed before the end");
    });
}

void DesktopAds::advance(double seconds) {
    if (state_ != State::loading && state_ != State::playing) return;
    left_ -= seconds;
    // With a 1 second load, pumps of 0.4 leave 0.6, then 0.2, and the third reports "loaded". The
    // excess is not carried over.
    if (left_ > 0) return;
    left_ = 0;
    if (state_ == State::loading) {
        state_ = State::loaded;
        report("loaded", adUnit_);
    } else if (!rewarded_) {
        // The state stays playing at 0 seconds left until close(); this flag limits the reward to
        // one per video.
        rewarded_ = true;
        report("rewarded", adUnit_);
    }
}

void DesktopAds::pump(double realSeconds) {
#ifdef __EMSCRIPTEN__
    return advance(realSeconds);
#endif
    {
        // Nothing asked and no clock running: the thread would do nothing, and a frame that
        // waited for it to say so could wait for the scheduler.
        std::lock_guard lock(mutex_);
        if (tasks_.empty() && !busy_ && state_ != State::loading && state_ != State::playing) return;
    }
    post([this, realSeconds] { advance(realSeconds); });
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

DesktopAds::View DesktopAds::view() const {
    std::lock_guard lock(mutex_);
    // While a video is loading, left_ counts down the load, so the remaining time describes the
    // video only when playing is true.
    return {state_ == State::playing, left_, timing_.videoSeconds, rewarded_};
}

}  // namespace sw
