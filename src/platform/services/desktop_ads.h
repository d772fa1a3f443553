#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "services/rewarded_video.h"

namespace sw {

// The ads network on a desktop: a local stand-in that acts like a real SDK. Loading takes a
// moment; a shown video covers the screen for a while with a countdown and a close button;
// closing before the end gives no reward. Everything it reports comes from its own thread.
class DesktopAds : public RewardedVideoProvider {
public:
    struct Timing {
        double loadSeconds = 1.0;
        double videoSeconds = 5.0;
    };
    // What the video panel shows; read on the main thread.
    struct View {
        bool playing = false;
        double remaining = 0;  // seconds of video left
        double length = 0;
        bool rewarded = false;  // watched to the end
    };

    explicit DesktopAds(Timing timing);
    DesktopAds() : DesktopAds(Timing{}) {}
    ~DesktopAds() override;

    void setListener(Listener listener) override;
    void initialize(const AdProperties& properties) override;
    bool isReady() const override;
    void show() override;
    void load(const std::string& adUnit) override;
    // Moves the stand-in's clock and waits until its thread has done everything asked of it,
    // so a run stays the same from one time to the next.
    void pump(double realSeconds) override;

    View view() const;
    // The panel's close button.
    void close();

private:
    enum class State { idle, loading, loaded, playing };
    void post(std::function<void()> task);
    void run();
    void report(const std::string& event, const std::string& message);
    void advance(double seconds);

    const Timing timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    Listener listener_;
    // The network's own state, changed on its thread only.
    State state_ = State::idle;
    bool initialized_ = false;
    std::string adUnit_;
    double left_ = 0;
    bool rewarded_ = false;
    std::thread thread_;
};

}  // namespace sw
