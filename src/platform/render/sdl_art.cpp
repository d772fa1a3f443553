#include "render/sdl_art.h"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "core/log.h"
#include "files/asset_files.h"

namespace sw {

namespace {
constexpr double kStep = 1.125;
// A tiled picture as a whole is at most this large a side (its tiles are made as they show).
constexpr int kLargestTiled = 32768;
constexpr unsigned kBackgroundThreads = 2;  // more once a frame waits for their work
constexpr double kAdoptPixels = 0.5e6;
constexpr double kAdoptLaterPixels = 0.25e6;  // pictures no frame waits for yet
// A new scene's first frames take in only pictures they need; those made ahead for other scenes
// wait this many frames (a sixth of a second), while the change is what the player watches.
constexpr std::int64_t kSettlingFrames = 10;
// The folder of made pictures on disk; a scene's plan holds what its first frames drew.
constexpr std::uintmax_t kDiskBudgetBytes = std::uintmax_t{512} << 20;

constexpr int kRecordFrames = 30;
constexpr std::size_t kPlanPictures = 256;
// Made ahead for scenes not on the screen yet; the texture budget lets older art go for it.
constexpr double kPrefetchBytes = 16.0 * (1 << 20);

// Threads the pictures may be made on: the cores this process may run on (a process held to
// one core by its affinity makes its pictures as a one-core machine does); a page has only
// its main thread.
unsigned cores() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::thread::hardware_concurrency();
#endif
}

int stepFor(double scale) { return static_cast<int>(std::ceil(std::log(std::max(scale, 1e-4)) / std::log(kStep) - 1e-6)); }

SvgTiling tilingOf(Vec2 own, int stepX, int stepY) {
    SvgTiling t;
    t.width = std::max(1, static_cast<int>(std::lround(own.x * std::pow(kStep, stepX))));
    t.height = std::max(1, static_cast<int>(std::lround(own.y * std::pow(kStep, stepY))));
    t.tile = art::kTile;
    t.columns = (t.width + t.tile - 1) / t.tile;
    t.rows = (t.height + t.tile - 1) / t.tile;
    return t;
}
}  // namespace

SDL_Rect SvgTiling::rect(int index) const {
    if (!tiled()) return {0, 0, width, height};
    const int x = (index % columns) * tile, y = (index / columns) * tile;
    return {x, y, std::min(tile, width - x), std::min(tile, height - y)};
}

SvgTiling SvgTextures::Job::tiling() const { return tilingOf(own, size.x, size.y); }

double SvgTextures::Job::area() const {
    if (size.tile >= 0) {
        const SDL_Rect r = tiling().rect(size.tile);
        return static_cast<double>(r.w) * r.h;
    }
    return std::pow(kStep, 2.0 * size.x) * own.x * own.y;
}

void SvgTextures::Job::holdSurface(SDL_Surface* s) {
    freeSurface();
    if (!s) return;
    owner.reset(s, SDL_FreeSurface);
    surface = s;
    surfaceBytes = static_cast<std::size_t>(s->pitch) * s->h;
    made_ += surfaceBytes;
}

void SvgTextures::Job::freeSurface() {
    if (!surface) return;
    owner.reset();
    surface = nullptr;
    made_ -= surfaceBytes;
    surfaceBytes = 0;
}

SvgTextures::JobPtr SvgTextures::newJob(const std::string& file, Vec2 own, Size size, bool needed) {
    return std::make_shared<Job>(file, own, size, needed, made_);
}

SvgTextures::Memory SvgTextures::memory() const {
    std::size_t disk = 0;
    {
        std::lock_guard lock(const_cast<std::mutex&>(diskMutex_));
        disk = diskQueuedBytes_;
    }
    return {bytes_, made_.load(), disk, largestSide_};
}

SvgTextures::SvgTextures(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log)
    : renderer_(renderer), sizes_(std::move(artDir)), log_(log) {
#if defined(__GLIBC__)
    // Tiles' pixels are a mebibyte each, made on one thread and let go on another: glibc would
    // soon keep such blocks in its heaps (it raises its threshold for mapping them as they are
    // freed), and the process would hold on to memory the art has let go.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        maxTexture_ = std::min({info.max_texture_width, info.max_texture_height, art::kLargestTexture});
}

// The order matters: the workers are joined before the disk thread is stopped, because a worker
// ending its last load still uses disk_ and may call toDisk. The textures go first, in clear, so
// the renderer must still exist here.
SvgTextures::~SvgTextures() {
    clear();
    {
        // The flag is set under the mutex so that a worker between testing its condition and going
        // to sleep cannot miss the wake-up.
        std::lock_guard lock(backgroundMutex_);
        stopping_ = true;
    }
    backgroundWork_.notify_all();
    for (std::thread& t : backgroundThreads_) t.join();
    // Writes still waiting are dropped (the cache is only a cache); the one under way ends.
    {
        std::lock_guard lock(diskMutex_);
        diskStopping_ = true;
        // With the queue empty, diskWriter returns as soon as it wakes; it leaves its loop only on
        // an empty queue.
        diskQueue_.clear();
    }
    diskWork_.notify_all();
    if (diskThread_.joinable()) diskThread_.join();
}

void SvgTextures::useDiskCache(const std::filesystem::path& dir) {
#ifdef __EMSCRIPTEN__
    // A page's folder is stored in IndexedDB whole at every save: no room there for pixels.
    (void)dir;
    return;
#endif
    if (disk_) return;  // workers may be reading through the one there is
    disk_ = std::make_unique<ArtDiskCache>(dir, kDiskBudgetBytes);
    diskThread_ = std::thread([this] { diskWriter(); });
}

void SvgTextures::toDisk(std::function<void()> write, std::size_t bytes) {
    {
        std::lock_guard lock(diskMutex_);
        if (diskStopping_ || diskQueuedBytes_ + bytes > art::kDiskQueueBudget) return;
        diskQueuedBytes_ += bytes;
        diskQueue_.emplace_back(std::move(write), bytes);
    }
    diskWork_.notify_one();
}

void SvgTextures::diskWriter() {
    std::unique_lock lock(diskMutex_);
    for (;;) {
        diskWork_.wait(lock, [this] { return diskStopping_ || !diskQueue_.empty(); });
        if (diskQueue_.empty()) return;  // stopping
        auto [write, bytes] = std::move(diskQueue_.front());
        diskQueue_.pop_front();
        diskBusy_ = true;
        // The write runs unlocked: it takes diskMutex_ itself to report a problem, and toDisk must
        // not wait for the disk. diskBusy_ meanwhile tells waitForBackground that an empty queue
        // does not yet mean the work is done.
        lock.unlock();
        write();
        write = nullptr;  // the picture's copy goes before the next is taken
        lock.lock();
        diskBusy_ = false;
        diskQueuedBytes_ -= bytes;
        diskIdle_.notify_all();
    }
}

// For a 1920 by 1080 output at a texture scale of 1 this is "1920x1080 1.000000". Steps depend on
// both, so a plan is good only for the same string.
std::string SvgTextures::setting() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(quality_.textureScale);
}

void SvgTextures::sceneStarted(const std::string& name) {
    if (recordFrames_ > 0) savePlan();
    // The old scene's last frame is no longer one of the last two drawn: what only it drew may
    // make room for the new scene's pictures as they come in, rather than beside them.
    ++frame_;
    scene_ = name;
    recordFrames_ = kRecordFrames;
    if (settles_) settledAt_ = frame_ + kSettlingFrames;
    recorded_.clear();
    recordOrder_.clear();
    if (!disk_) return;
    // Plans are for one screen size and quality: another reads its own.
    if (const std::string now = setting(); now != plansSetting_) {
        std::string problem;
        plans_ = disk_->readPlans(now, problem);
        if (!problem.empty()) log_.warning(problem);
        plansSetting_ = now;
    }
    prefetch();
}

void SvgTextures::savePlan() {
    recordFrames_ = 0;
    if (!disk_ || scene_.empty() || plansSetting_ != setting()) return;
    const ArtDiskCache::Plan& plan = recordOrder_;
    if (plans_[scene_] == plan) return;
    plans_[scene_] = plan;
    ArtDiskCache* disk = disk_.get();
    toDisk(
        [this, disk, setting = plansSetting_, scene = scene_, plan] {
            std::string error;
            if (!disk->writePlan(setting, scene, plan, error)) {
                std::lock_guard lock(diskMutex_);
                if (!std::exchange(planProblemTold_, true))
                    diskProblems_.push_back("Cannot keep the art cache's list of scenes: " + error +
                                            " (further failures to keep it are not told)");
            }
        },
        0);
}

void SvgTextures::prefetch() {
    // Every other scene's first pictures, the first drawn of each scene before the later
    // ones: the player may go to any of them next, and art several scenes share is made once.
    std::vector<const ArtDiskCache::Plan*> others;
    std::size_t longest = 0;
    for (const auto& [scene, plan] : plans_)
        if (scene != scene_) {
            others.push_back(&plan);
            longest = std::max(longest, plan.size());
        }
    std::vector<JobPtr> jobs;
    std::set<std::pair<std::string, Size>> queued;
    double bytes = 0;
    for (std::size_t i = 0; i < longest; ++i)
        for (const ArtDiskCache::Plan* plan : others) {
            if (i >= plan->size()) continue;
            const ArtDiskCache::Planned& planned = (*plan)[i];
            Picture& p = picture(planned.file);
            if (p.own.x <= 0 || p.own.y <= 0) continue;
            Size size{std::min(planned.stepX, p.maxStep), std::min(planned.stepX, p.maxStep), -1};
            if (planned.tile >= 0) {
                size = {std::min(planned.stepX, p.maxStepX), std::min(planned.stepY, p.maxStepY), planned.tile};
                if (size.tile >= tilingOf(p.own, size.x, size.y).count()) continue;
            }
            const std::string& file = planned.file;
            const auto same = [&](const JobPtr& j) { return j->size == size && j->file == file; };
            if (!queued.insert({file, size}).second ||
                std::any_of(p.entries.begin(), p.entries.end(), [&](const Entry& e) { return e.size == size; }) ||
                std::any_of(noted_.begin(), noted_.end(), same) || std::any_of(inFlight_.begin(), inFlight_.end(), same))
                continue;
            auto job = newJob(file, p.own, size, false);
            if (bytes + job->area() * 4 > kPrefetchBytes) continue;
            bytes += job->area() * 4;
            jobs.push_back(std::move(job));
        }
    if (!jobs.empty()) startBackground(std::move(jobs), false);
}

void SvgTextures::waitForBackground() {
    for (;;) {
        {
            std::unique_lock lock(backgroundMutex_);
            if (backgroundDone_.wait_for(lock, std::chrono::milliseconds(10),
                                         [&] { return backgroundQueue_.empty() && busyWorkers_ == 0; }))
                break;
        }
        takeIn();  // the workers wait while what they made holds its share of memory
    }
    std::unique_lock lock(diskMutex_);
    diskIdle_.wait(lock, [&] { return diskQueue_.empty() && !diskBusy_; });
}

// Drops the textures, the failed entries (so those files are tried again) and all jobs, but keeps
// the Picture objects, since numbered_ points at them. A width and height of -1 match no drawn
// size, which makes find work out the step again under the new quality.
void SvgTextures::clear() {
    for (auto& [file, p] : pictures_) {
        for (Entry& e : p.entries)
            if (e.texture) SDL_DestroyTexture(e.texture);
        p.entries.clear();
        p.lastWidth = p.lastHeight = -1;
    }
    bytes_ = 0;
    noted_.clear();
    // A job a worker holds is dropped when the worker lets go of it.
    std::lock_guard lock(backgroundMutex_);
    backgroundQueue_.clear();
    inFlight_.clear();
}

void SvgTextures::setQuality(const QualityLevel& level) {
    // The texture scale changes the steps and anti-aliasing is fixed when a texture is made, so a
    // change in either makes every texture stale. Other fields of the level do not matter here.
    if (level.textureScale == quality_.textureScale && level.antiAliasing == quality_.antiAliasing) return;
    quality_ = level;
    clear();
}

SvgTextures::Picture& SvgTextures::picture(const std::string& file) {
    auto found = pictures_.find(file);
    if (found == pictures_.end()) {
        Picture p;
        p.own = sizes_.pixelSize(file);
        if (p.own.x > 0 && p.own.y > 0) {
            p.maxStep = stepFor(maxTexture_ / std::max(p.own.x, p.own.y));
            p.maxStepX = stepFor(kLargestTiled / p.own.x);
            p.maxStepY = stepFor(kLargestTiled / p.own.y);
        }
        found = pictures_.emplace(file, std::move(p)).first;
        found->second.file = &found->first;
    }
    return found->second;
}

SvgTextures::Picture& SvgTextures::picture(const std::string& file, int number) {
    if (number < 0) return picture(file);
    const auto at = static_cast<std::size_t>(number);
    // A number may come to stand for another file, so the name is compared before the shortcut is
    // trusted; on a mismatch the slot is pointed at the right picture.
    if (at < numbered_.size() && numbered_[at] && *numbered_[at]->file == file) return *numbered_[at];
    if (at >= numbered_.size()) numbered_.resize(at + 1, nullptr);
    Picture& p = picture(file);
    numbered_[at] = &p;
    return p;
}

SvgTextures::Size SvgTextures::sizeFor(Picture& p, float drawnWidth, float drawnHeight) {
    if (drawnWidth == p.lastWidth && drawnHeight == p.lastHeight) return p.last;
    p.lastWidth = drawnWidth;
    p.lastHeight = drawnHeight;
    const Vec2 own = p.own;
    const double quality = std::max(0.05f, quality_.textureScale);
    // The larger of the two stretches, so a picture stretched one way stays sharp both ways.
    const int step = stepFor(std::max(drawnWidth / own.x, drawnHeight / own.y) * quality);
    if (std::max(own.x, own.y) * std::pow(kStep, step) <= art::kLargestWhole) {
        p.last = {std::min(step, p.maxStep), std::min(step, p.maxStep), -1};
        p.lastTiling = {};
        return p.last;
    }
    // Too large for one texture: made at the size it is drawn, each way, in tiles.
    p.last = {std::min(stepFor(drawnWidth / own.x * quality), p.maxStepX),
              std::min(stepFor(drawnHeight / own.y * quality), p.maxStepY), -1};
    p.lastTiling = tilingOf(own, p.last.x, p.last.y);
    return p.last;
}

const SvgTiling& SvgTextures::tiling(const std::string& file, float drawnWidth, float drawnHeight, int number) {
    static const SvgTiling kWhole;
    Picture& p = picture(file, number);
    if (p.own.x <= 0 || p.own.y <= 0 || drawnWidth <= 0 || drawnHeight <= 0) return kWhole;
    sizeFor(p, drawnWidth, drawnHeight);
    return p.lastTiling;
}

std::optional<SvgPicture> SvgTextures::find(const std::string& file, float drawnWidth, float drawnHeight,
                                            bool needed, int number, int tile) {
    Picture& p = picture(file, number);
    const Vec2 own = p.own;
    if (own.x <= 0 || own.y <= 0 || drawnWidth <= 0 || drawnHeight <= 0) return SvgPicture{};
    Size size = sizeFor(p, drawnWidth, drawnHeight);
    if (p.lastTiling.tiled()) {
        if (tile < 0 || tile >= p.lastTiling.count()) return SvgPicture{};
        size.tile = tile;
    }
    if (recordFrames_ > 0 && recorded_.size() < kPlanPictures && recorded_.emplace(file, size).second)
        recordOrder_.push_back({file, size.x, size.y, size.tile});
    // Most frames draw a picture at the size of the frame before: that texture is kept at hand.
    if (size.tile < 0 && p.lastEntry < p.entries.size() && p.entries[p.lastEntry].size == size) {
        Entry& e = p.entries[p.lastEntry];
        e.lastUsed = frame_;
        return SvgPicture{e.texture, e.opaque};
    }
    auto it = std::find_if(p.entries.begin(), p.entries.end(), [&](const Entry& e) { return e.size == size; });
    if (it == p.entries.end()) {
        auto same = [&](const JobPtr& j) { return j->size == size && j->file == file; };
        JobPtr job;
        if (auto n = std::find_if(noted_.begin(), noted_.end(), same); n != noted_.end()) job = *n;
        else if (auto f = std::find_if(inFlight_.begin(), inFlight_.end(), same); f != inFlight_.end()) job = *f;
        if (job) job->needed = job->needed || needed;
        else noted_.push_back(newJob(file, own, size, needed));
        return std::nullopt;
    }
    it->lastUsed = frame_;
    if (size.tile < 0) p.lastEntry = static_cast<std::size_t>(it - p.entries.begin());
    return SvgPicture{it->texture, it->opaque};
}

void SvgTextures::rasteriseNoted() {
    if (noted_.empty() && std::none_of(inFlight_.begin(), inFlight_.end(), [](const JobPtr& j) { return j->needed; }))
        return;
    std::vector<JobPtr> now, later, waiting;
    for (JobPtr& j : noted_) (j->needed ? now : later).push_back(std::move(j));
    noted_.clear();
    // Background jobs needed now: the main thread takes back those not started yet.
    {
        std::lock_guard lock(backgroundMutex_);
        // Jobs leave inFlight_ here because this function adopts them itself; left in, takeIn
        // would adopt them a second time. Taking a queued job out of backgroundQueue_ under the
        // same lock makes sure no worker starts it too.
        std::erase_if(inFlight_, [&](const JobPtr& j) {
            if (!j->needed) return false;
            if (j->state == Job::State::queued) {
                std::erase(backgroundQueue_, j);
                j->state = Job::State::taken;
                now.push_back(j);
            } else {
                waiting.push_back(j);
            }
            return true;
        });
    }
    waitedFor_ += static_cast<int>(now.size() + waiting.size());
    // The jobs taken back are made before waiting on the others, so the workers finish theirs in
    // the meantime.
    loadAll(now);
    for (JobPtr& j : waiting) {
        std::unique_lock lock(backgroundMutex_);
        backgroundDone_.wait(lock, [&] { return j->state == Job::State::done; });
        lock.unlock();
        // Adopted without the lock, so that the workers can go on. A job already half filled by
        // takeIn also comes this way, and gets its remaining rows.
        adopt(*j);
    }
    if (!later.empty()) startBackground(std::move(later), true);
}

bool SvgTextures::startNoted() {
    // Without a thread to spare the frame makes its pictures itself.
    if (cores() <= 1) {
        rasteriseNoted();
        return false;
    }
    std::vector<JobPtr> now, later;
    for (JobPtr& j : noted_) (j->needed ? now : later).push_back(std::move(j));
    noted_.clear();
    if (!now.empty() || neededPending()) {
        std::unique_lock lock(backgroundMutex_);
        // Needed now, with those already waiting in the queue: ahead of the rest, largest first.
        std::vector<JobPtr> ahead = now;
        std::erase_if(backgroundQueue_, [&](const JobPtr& j) {
            if (j->needed) ahead.push_back(j);
            return j->needed;
        });
        std::stable_sort(ahead.begin(), ahead.end(), [](const JobPtr& a, const JobPtr& b) { return a->area() > b->area(); });
        backgroundQueue_.insert(backgroundQueue_.begin(), ahead.begin(), ahead.end());
        for (JobPtr& j : now) inFlight_.push_back(std::move(j));
        lock.unlock();
        startWorkersNow();
    }
    if (!later.empty()) startBackground(std::move(later), true);
    return neededPending();
}

void SvgTextures::startWorkersNow() { startWorkers(std::clamp(cores(), 1u, 4u)); }

bool SvgTextures::neededPending() const {
    return std::any_of(inFlight_.begin(), inFlight_.end(), [](const JobPtr& j) { return j->needed; });
}

// Returns at once if nothing needed is pending or a needed picture is already done. The caller has
// to take that picture in before calling again, or the next call does not wait either. The lock is
// held for the test because the workers write the state.
void SvgTextures::awaitNeeded(std::chrono::milliseconds most) {
    std::unique_lock lock(backgroundMutex_);
    // One made is enough: it can be taken in while the others are made.
    backgroundDone_.wait_for(lock, most, [&] {
        return std::none_of(inFlight_.begin(), inFlight_.end(), [](const JobPtr& j) { return j->needed; }) ||
               std::any_of(inFlight_.begin(), inFlight_.end(),
                           [](const JobPtr& j) { return j->needed && j->state == Job::State::done; });
    });
}

void SvgTextures::pauseBackground(bool paused) {
    {
        std::lock_guard lock(backgroundMutex_);
        paused_ = paused;
    }
    backgroundWork_.notify_all();
}

void SvgTextures::loadAll(std::vector<JobPtr>& jobs) {
    if (jobs.empty()) return;
    // Largest first, so the longest picture does not start last and keep the rest waiting.
    std::stable_sort(jobs.begin(), jobs.end(), [](const JobPtr& a, const JobPtr& b) { return a->area() > b->area(); });
    const unsigned threads = std::min<unsigned>(static_cast<unsigned>(jobs.size()),
                                                std::clamp(cores(), 1u, 4u));
    if (threads <= 1) {
        for (JobPtr& j : jobs) {
            load(*j);
            adopt(*j);
        }
        return;
    }
    // The main thread makes each texture as soon as its surface is ready, while the workers
    // go on with the rest.
    std::vector<std::atomic<bool>> ready(jobs.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < jobs.size();) {
                load(*jobs[i]);
                ready[i].store(true, std::memory_order_release);
                ready[i].notify_one();
            }
        });
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        ready[i].wait(false, std::memory_order_acquire);
        adopt(*jobs[i]);
    }
    for (std::thread& w : workers) w.join();
}

void SvgTextures::startBackground(std::vector<JobPtr> jobs, bool smallestFirst) {
    // No worker would ever take them (nor would a wait for the background end): each is made
    // when a frame first shows it.
    if (cores() <= 1) return;
    if (smallestFirst)
        std::stable_sort(jobs.begin(), jobs.end(), [](const JobPtr& a, const JobPtr& b) { return a->area() < b->area(); });
    {
        std::lock_guard lock(backgroundMutex_);
        for (JobPtr& j : jobs) {
            backgroundQueue_.push_back(j);
            inFlight_.push_back(std::move(j));
        }
    }
    startWorkers(kBackgroundThreads);
}

void SvgTextures::startWorkers(unsigned count) {
    while (backgroundThreads_.size() < count && cores() > 1)
        backgroundThreads_.emplace_back([this] { backgroundWorker(); });
    backgroundWork_.notify_all();
}

void SvgTextures::backgroundWorker() {
    std::unique_lock lock(backgroundMutex_);
    // A picture is taken only while it fits in the made pixels' share beside those made and
    // those being made (needed ones too: the main thread takes in only so many a frame, and
    // more would only wait in memory); one at a time always goes.
    const auto fits = [this] {
        const std::size_t bytes = static_cast<std::size_t>(backgroundQueue_.front()->area() * 4);
        const std::size_t held = made_ + making_;
        return held == 0 || held + bytes <= art::kMadeBudget;
    };
    for (;;) {
        backgroundWork_.wait_for(lock, std::chrono::milliseconds(50), [&] {
            return stopping_ || (!paused_ && !backgroundQueue_.empty() && fits());
        });
        if (stopping_) return;
        if (paused_ || backgroundQueue_.empty() || !fits()) continue;
        JobPtr job = std::move(backgroundQueue_.front());
        backgroundQueue_.pop_front();
        job->state = Job::State::taken;
        const std::size_t bytes = static_cast<std::size_t>(job->area() * 4);
        making_ += bytes;
        ++busyWorkers_;
        lock.unlock();
        load(*job);
        lock.lock();
        making_ -= bytes;
        --busyWorkers_;
        job->state = Job::State::done;
        backgroundDone_.notify_all();
        backgroundWork_.notify_all();
    }
}

// Needs a job no worker is using any more. The entry is added even when its texture is null, which
// is how find learns of a failure.
void SvgTextures::adopt(Job& job) {
    Entry e = finish(job);
    bytes_ += e.bytes;
    picture(job.file).entries.push_back(e);
}

namespace {
// Whether every pixel of a 32-bit surface with alpha is fully opaque.
bool allOpaque(SDL_Surface* s) {
    // A surface without alpha, or one that cannot be locked, counts as not opaque. With a mask of
    // 0xFF000000, a pixel 0xFE102030 leaves 0xFE000000 and ends the search.
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const Uint32 mask = s->format->Amask;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}
}  // namespace

void SvgTextures::load(Job& job) {
    std::string bytes;
    if (!AssetFiles(sizes_.dir()).read(job.file, bytes, job.error)) return;
    int width = 0, height = 0;  // asked of the rasteriser; one side 0 keeps the picture's shape
    if (job.size.tile >= 0) {
        // A tile is its own SVG: the picture's, its viewBox cut down to the tile.
        const SvgTiling t = job.tiling();
        const SDL_Rect r = t.rect(job.size.tile);
        bytes = ArtSizes::svgRegion(bytes, t.width, t.height, r.x, r.y, r.w, r.h);
        if (bytes.empty()) {
            job.error = "its <svg> tag has no size";
            return;
        }
        width = r.w;
        height = r.h;
    } else {
        const double scale = std::pow(kStep, job.size.x);
        // One side only: SDL_image keeps the proportions and fits the smaller stretch otherwise.
        const bool wide = job.own.x >= job.own.y;
        const int side = std::clamp(static_cast<int>(std::lround((wide ? job.own.x : job.own.y) * scale)), 1, maxTexture_);
        (wide ? width : height) = side;
    }
    const ArtDiskCache::Key key{ArtDiskCache::hashOf(bytes.data(), bytes.size()), width, height};
    if (disk_) {
        const bool read = disk_->read(
            key,
            [&](int w, int h, std::uint32_t format) -> unsigned char* {
                if (w > maxTexture_ || h > maxTexture_) return nullptr;
                job.holdSurface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
                // The rows must follow one another, as the file holds them.
                if (job.surface && job.surface->pitch != w * 4) job.freeSurface();
                return job.surface ? static_cast<unsigned char*>(job.surface->pixels) : nullptr;
            },
            job.cacheProblem);
        if (!read) job.freeSurface();
    }
    if (!job.surface) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        job.holdSurface(rw ? IMG_LoadSizedSVG_RW(rw, key.width, key.height) : nullptr);
        if (rw) SDL_RWclose(rw);
        ++rasterised_;
        if (job.surface && disk_) {
            // The writer shares the picture's pixels rather than copying them: only the main
            // thread's texture and the writer read them, and they go once both are done.
            std::shared_ptr<SDL_Surface> copy = job.owner;
            ArtDiskCache* disk = disk_.get();
            if (copy->format->BytesPerPixel == 4)
                toDisk(
                    [this, disk, key, copy] {
                        std::string error;
                        const SDL_Surface* s = copy.get();
                        if (disk->write(key, static_cast<const unsigned char*>(s->pixels), s->w, s->h, s->pitch,
                                        s->format->format, error))
                            return;
                        std::lock_guard lock(diskMutex_);
                        if (!std::exchange(pictureProblemTold_, true))
                            diskProblems_.push_back("Cannot keep a made picture in the art cache: " + error +
                                                    " (further pictures that cannot be kept are not told)");
                    },
                    static_cast<std::size_t>(copy->pitch) * copy->h);
        }
    }
    if (!job.surface) {
        job.error = SDL_GetError();
        return;
    }
    job.opaque = allOpaque(job.surface);
    // Turned into the texture's format here, so the main thread only copies it.
    if (readable_ && job.surface->format->format != readable_) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(job.surface, readable_, 0);
        job.holdSurface(converted);
        if (!converted) job.error = SDL_GetError();
    }
}

// Copies the next rows, going on from uploadedRows. True also means that the texture could not be
// made or filled; the job then holds none, and takeIn passes it on rather than keeping it for
// another band. Needs a surface already in the readable_ format.
bool SvgTextures::upload(Job& job, int rows) {
    SDL_Surface* s = job.surface;
    if (!job.texture) {
        // SDL reads this hint when a texture is created, so it has to be set before that call.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_.antiAliasing ? "linear" : "nearest");
        // What SDL_CreateTextureFromSurface makes, but streaming, and filled a band at a time.
        job.texture = SDL_CreateTexture(renderer_, readable_, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        if (!job.texture) return true;
    }
    const int band = std::min(rows, s->h - job.uploadedRows);
    const SDL_Rect rect{0, job.uploadedRows, s->w, band};
    if (SDL_UpdateTexture(job.texture, &rect, static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(job.uploadedRows) * s->pitch,
                          s->pitch) != 0) {
        SDL_DestroyTexture(job.texture);
        job.texture = nullptr;
        return true;
    }
    job.uploadedRows += band;
    return job.uploadedRows >= s->h;
}

SvgTextures::Entry SvgTextures::finish(Job& job) {
    if (!job.cacheProblem.empty()) log_.warning(job.cacheProblem);
    if (!job.surface) {
        log_.error("Cannot draw the picture '" + job.file + "': " + job.error);
        return {job.size, nullptr, false, frame_, 0};
    }
    SDL_Texture* texture = nullptr;
    if (readable_) {
        upload(job, job.surface->h);
        texture = job.texture;
        job.texture = nullptr;
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_.antiAliasing ? "linear" : "nearest");
        texture = SDL_CreateTextureFromSurface(renderer_, job.surface);
    }
    const std::size_t bytes = texture ? static_cast<std::size_t>(job.surface->w) * job.surface->h * 4 : 0;
    if (texture) largestSide_ = std::max({largestSide_, job.surface->w, job.surface->h});
    job.freeSurface();
    if (!texture) log_.error("Cannot make a texture of '" + job.file + "': " + SDL_GetError());
    else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {job.size, texture, job.opaque, frame_, bytes};
}

void SvgTextures::endFrame() {
    ++frame_;
    if (recordFrames_ > 0 && --recordFrames_ == 0) savePlan();
    if (disk_) {
        std::vector<std::string> problems;
        {
            std::lock_guard lock(diskMutex_);
            problems.swap(diskProblems_);
        }
        for (const std::string& p : problems) log_.warning(p);
    }
    takeIn();
    if (bytes_ > textureBudget_) evict();
}

void SvgTextures::takeIn() {
    // Pictures the background has made, about a million pixels a frame (those a frame needs
    // first), a large one in bands over several frames, so that no frame copies much.
    std::vector<JobPtr> made;
    {
        std::lock_guard lock(backgroundMutex_);
        for (const JobPtr& j : inFlight_)
            if (j->state == Job::State::done) made.push_back(j);
    }
    std::stable_partition(made.begin(), made.end(), [](const JobPtr& j) { return j->needed; });
    double pixels = kAdoptPixels;
    std::vector<JobPtr> whole;
    for (JobPtr& j : made) {
        // Those no frame waits for come in more slowly, so that no frame spends long on them,
        // and not while a new scene settles.
        if (!j->needed) {
            if (frame_ < settledAt_) break;
            pixels = std::min(pixels, kAdoptLaterPixels);
        }
        if (pixels <= 0) break;
        if (readable_ && j->surface) {
            const int rows = std::max(1, static_cast<int>(pixels / j->surface->w));
            pixels -= static_cast<double>(rows) * j->surface->w;
            if (!upload(*j, rows)) continue;
        } else {
            pixels -= j->area();
        }
        adopt(*j);
        whole.push_back(j);
    }
    if (!whole.empty()) {
        {
            std::lock_guard lock(backgroundMutex_);
            std::erase_if(inFlight_, [&](const JobPtr& j) { return std::find(whole.begin(), whole.end(), j) != whole.end(); });
        }
        backgroundWork_.notify_all();  // their pixels are let go: the workers may go on
        // Also while a frame is held for its pictures, which can be many at a scene change.
        if (bytes_ > textureBudget_) evict();
    }
}

void SvgTextures::evict() {
    // Over the budget: the least recently drawn go first, never one this frame or the last drew.
    struct Old {
        std::int64_t lastUsed;
        Picture* picture;
        Size size;
    };
    std::vector<Old> old;
    for (auto& [file, p] : pictures_)
        for (const Entry& e : p.entries)
            if (e.texture && e.lastUsed < frame_ - 1) old.push_back({e.lastUsed, &p, e.size});
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.lastUsed < b.lastUsed; });
    for (const Old& o : old) {
        if (bytes_ <= textureBudget_) break;
        auto& entries = o.picture->entries;
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.size == o.size; });
        SDL_DestroyTexture(it->texture);
        bytes_ -= it->bytes;
        entries.erase(it);
    }
}

}  // namespace sw
