/*
 * Shows an animated GIF in a control. Bytes from a file, an array, a remote read or stored
 * properties go into s_.GifBytes. LoadGifBytes parses them, checks the size caps, and BuildFrames
 * decodes each frame's indices into pixels_, either all at once or with frames 2 onward on a 20 ms
 * timer. The bytes are then dropped. A single runtime timer drives both the deferred build and
 * playback, with route_ deciding what each tick does. paint composes the current frame (through
 * canvas_ or alone), and present scales it by DrawScaleX/Y to the control's size. Handlers run
 * through raise(); the shared alive_ flag and the loads_ counter let code notice when a handler
 * destroyed or reloaded the control.
 */
#include "media/gif_control.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "media/gif_decoder.h"
#include "media/gif_encoder.h"
#include "platform/files.h"

namespace media {

namespace {

// Whole pixels of a size, rounded half to even as the host draws them.
int wholePixels(double v) {
    // Non-finite sizes give 0, and the result is kept within 0..1e6. In the default rounding mode
    // 10.5 gives 10 and 11.5 gives 12.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), 0.0, 1.0e6));
}

// Calls a handler on a copy (it may replace itself); false when the control is gone after.
template <class F, class... A>
bool raise(const std::shared_ptr<bool>& alive, const F& handler, A&&... args) {
    if (!handler)
        return true;
    // Holds its own reference to the flag, so it can still be read after the control is destroyed
    // inside the handler. The handler is copied so that replacing it during the call does not
    // destroy the running callable.
    std::shared_ptr<bool> keep = alive;
    F h = handler;
    h(std::forward<A>(args)...);
    return *keep;
}

}  // namespace

const GifStoredValue* GifStoredProperties::find(std::string_view key) const {
    // Linear search that returns the first entry with the key.
    for (const auto& [k, v] : entries)
        if (k == key)
            return &v;
    return nullptr;
}

void GifStoredProperties::write(std::string key, GifStoredValue value) {
    // Overwrites an existing key or appends a new one, so each key appears at most once.
    for (auto& [k, v] : entries) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::move(key), std::move(value));
}

// ---- life ----------------------------------------------------------------------------------

ucAniGIF::ucAniGIF(std::string name) : ui::UserControl(std::move(name)) {}

ucAniGIF::ucAniGIF(platform::Runtime& runtime, std::string name)
    : ui::UserControl(std::move(name)), runtime_(&runtime) {}

ucAniGIF::ucAniGIF(const ucAniGIF& o)
    : ui::UserControl(o), mouseIcon_(o.mouseIcon_), runtime_(o.runtime_), http_(o.http_) {
    // Only these four settings are taken over. The copy has no loaded frames, no armed timer and
    // no pending read.
    s_.MinFrameDelay = o.s_.MinFrameDelay;
    s_.Stretch = o.s_.Stretch;
    s_.Mirrored = o.s_.Mirrored;
    s_.DelayAnimation = o.s_.DelayAnimation;
}

ucAniGIF::~ucAniGIF() {
    *alive_ = false;
    cancelRemote();
    killTimer();
    if (timerMade_ && runtime_)
        runtime_->destroyTimer(timer_);
}

void ucAniGIF::attach(platform::Runtime* runtime, platform::HttpClient* http) {
    // A timer belongs to its runtime, so a new runtime drops it. timerMade_ false makes arm create
    // a fresh one, and playback counts as stopped since nothing is armed.
    if (runtime != runtime_) {
        killTimer();
        if (timerMade_ && runtime_)
            runtime_->destroyTimer(timer_);
        timerMade_ = false;
        runtime_ = runtime;
        if (s_.PlayState == 1)
            s_.PlayState = 0;
    }
    // A read pending on the old client is cancelled before the client is replaced.
    if (http != http_)
        cancelRemote();
    http_ = http;
}

void ucAniGIF::propertyChanged(const void* which) {
    ui::UserControl::propertyChanged(which);
    if (which == &Visible) {
        // Showing resumes play, and hiding pauses it (action 2). Resize writes Width and Height
        // back; resizing_ keeps that from looping.
        if (Visible) {
            StartTimer(1);
        } else {
            setAction(2);
        }
    } else if (which == &Width || which == &Height) {
        Resize();
    } else if (which == &Enabled) {
        notify("Enabled");
    }
}

void ucAniGIF::notify(const char* name) {
    raise(alive_, PropertyChanged, std::string(name));
}

// ---- properties -----------------------------------------------------------------------------

ui::Picture ucAniGIF::AnimatedGIF() const {
    // CurrentFrame 0 means nothing is loaded or play was stopped, so there is no picture.
    if (s_.CurrentFrame == 0)
        return {};
    const GifFrame& f = s_.Frames[static_cast<std::size_t>(s_.CurrentFrame - 1)];
    const auto& px = pixels_[static_cast<std::size_t>(s_.CurrentFrame - 1)];
    if (px.empty())
        return {};
    const GifPalette& pal = s_.Palettes[static_cast<std::size_t>(f.palette)];
    // Only the palette's first `count` colours are passed on.
    std::vector<GifColor> colors(pal.colors.begin(), pal.colors.begin() + pal.count);
    GifIndexedImage image{f.width, f.height, px};
    std::optional<std::uint8_t> transparent;
    if (f.transparent)
        transparent = f.transparentIndex;
    // The current frame alone, at its own size, with its transparent index; this is not the
    // composed canvas.
    return ui::pictureFromBytes(encodeGifImage(image, colors, transparent));
}

void ucAniGIF::setAnimatedGIF(const ui::Picture& aGif) {
    // A null picture clears the bytes, so the load below leaves the control empty.
    if (aGif.isNull() || !aGif.bytes) {
        s_.GifBytes = {};
    } else {
        s_.GifBytes = *aGif.bytes;
    }
    std::shared_ptr<bool> alive = alive_;
    LoadGifBytes();
    // The load's paint may run reportOver. There is no notification if that handler destroyed the
    // control or this paint's handler did.
    if (!*alive || !paint())
        return;
    notify("AnimatedGIF");
}

int ucAniGIF::FrameCount() const {
    return s_.CurrentFrame != 0 ? static_cast<int>(s_.Frames.size()) : 0;
}

void ucAniGIF::setStretch(int newScale) {
    if (newScale < 0 || newScale > 4 || newScale == s_.Stretch)
        return;
    // Taken before the pause, so play resumes after the resize only if it was running or was about
    // to start.
    const bool playing = willPlay();
    s_.Stretch = newScale;
    setAction(2);
    Resize();
    if (playing) {
        setAction(1);
    } else if (!paint()) {
        return;
    }
    notify("Stretch");
}

void ucAniGIF::setMinFrameDelay(int Delay) {
    // For example, 5 becomes 10 and 40000 becomes 32700.
    const int v = std::clamp(Delay, 10, 32700);
    if (v == s_.MinFrameDelay)
        return;
    s_.MinFrameDelay = v;
    notify("Delay");
}

void ucAniGIF::setLoops(int Count) {
    if (Count == s_.loops)
        return;
    // INT_MIN has no positive int, so it becomes INT_MAX. Any other negative count counts as its
    // size, and 0 never ends. The equality test above uses the raw value, so -3 with loops at 3
    // still notifies.
    s_.loops = Count == INT_MIN ? INT_MAX : std::abs(Count);
    notify("Loops");
}

int ucAniGIF::LoopsRemaining() const {
    if (s_.CurrentFrame == 0)
        return -1;
    // 0 loops means unlimited, reported as 0. Example: loops 3 with 1 played leaves 2.
    if (s_.loops == 0)
        return 0;
    // Passes already played beyond a lowered count leave none.
    return std::max(0, s_.loops - s_.LoopsPlayed);
}

void ucAniGIF::setMirrored(int MirrorStyle) {
    if (MirrorStyle < 0 || MirrorStyle > 3 || MirrorStyle == s_.Mirrored)
        return;
    if (s_.CurrentFrame == 0) {
        // With no frames loaded, completeBuild's FlipFrames(0, Mirrored) applies the style at the
        // next build.
        s_.Mirrored = MirrorStyle;  // for the next build
        notify("Mirrored");
        return;
    }
    const bool playing = willPlay();
    setAction(2);
    const int from = s_.Mirrored;
    // The change is the XOR of the styles (bit 0 horizontal, bit 1 vertical); going from 1 to 2
    // flips both axes. The canvas flips as well, so later frames compose over a matching image.
    FlipFrames(from, MirrorStyle, false, true);
    s_.Mirrored = MirrorStyle;
    // The image on show turns with the frames at once.
    if (!composed_.isNull()) {
        // Flipped on a copy, since present may have put composed_ itself on the surface.
        auto px = std::make_shared<std::vector<std::uint8_t>>(*composed_.bytes);
        flipPixels(px->data(), composed_.width, composed_.height, 4, from ^ MirrorStyle);
        composed_ = ui::bitmapPicture(composed_.width, composed_.height, std::move(px));
        present();
    }
    if (playing) {
        setAction(1);
    } else if (!paint()) {
        return;
    }
    notify("Mirrored");
}

void ucAniGIF::setAction(int Act) {
    // Actions: 0 stop and blank, 1 play, 2 pause, 3 step, 4 restart. All are ignored while nothing
    // is loaded.
    if (s_.CurrentFrame == 0 || Act < 0 || Act > 4)
        return;
    const int n = static_cast<int>(s_.Frames.size());
    switch (Act) {
        case 0:
            StartTimer(0);
            s_.LoopsPlayed = 0;
            // With frame 0, DrawCurrentFrame leaves composed_ null and present clears the surface.
            // Stopping during a deferred build finishes the build first.
            s_.CurrentFrame = 0;
            paint();
            break;
        case 1:
            StartTimer(1);
            break;
        case 2:
            if (s_.PlayState != 0) {
                StartTimer(0);
                s_.PlayState = 2;
            }
            break;
        case 3:
            StartTimer(0);
            // Steps forward and wraps from the last frame to 1, leaving play paused.
            s_.CurrentFrame = s_.CurrentFrame >= n ? 1 : s_.CurrentFrame + 1;
            s_.PlayState = 2;
            paint();
            break;
        case 4:
            StartTimer(0);
            s_.LoopsPlayed = 0;
            s_.CurrentFrame = 1;
            // Play restarts only if the paint's handler left the control alive.
            if (paint())
                StartTimer(1);
            break;
    }
}

void ucAniGIF::setDelayAnimation(int Mode) {
    if (Mode < 0 || Mode > 3 || Mode == s_.DelayAnimation)
        return;
    s_.DelayAnimation = Mode;
    notify("DelayAnimation");
}

void ucAniGIF::setMouseIcon(const ui::Picture& MousePic) {
    mouseIcon_ = MousePic;
    if (MousePic.isNull())
        MousePointer = 0;
    notify("MouseIcon");
}

// ---- methods --------------------------------------------------------------------------------

bool ucAniGIF::afterLoad(int frames) {
    if (frames <= 0)
        return false;
    // These modes size the control to the image. Modes 0 and 2 keep the control's own size.
    if (s_.Stretch == 1 || s_.Stretch == 3 || s_.Stretch == 4)
        Resize();
    return true;
}

bool ucAniGIF::LoadAnimatedGIF_File(const std::string& FileName) {
    // Opened without blocking, only a regular file, up to the cap; a file that cannot be read
    // leaves the bytes as they were. The file is one given to show, read as data (through
    // links).
    if (auto bytes =
            platform::readFile(FileName, platform::FileOrigin::Installed, kMaxGifFileBytes))
        s_.GifBytes = std::move(*bytes);
    std::shared_ptr<bool> alive = alive_;
    const int n = LoadGifBytes();
    // Alive is checked because the paint inside LoadGifBytes may run handlers.
    return *alive && afterLoad(n);
}

bool ucAniGIF::LoadAnimatedGIF_Array(std::span<const std::uint8_t> Bytes) {
    // An array without elements leaves the bytes as they were.
    if (!Bytes.empty())
        s_.GifBytes.assign(Bytes.begin(), Bytes.end());
    std::shared_ptr<bool> alive = alive_;
    const int n = LoadGifBytes();
    return *alive && afterLoad(n);
}

void ucAniGIF::LoadAnimatedGIF_Remote(const std::string& RemotePath) {
    if (RemotePath.empty())
        return;
    // Only the latest read counts.
    cancelRemote();
    std::shared_ptr<bool> alive = alive_;
    if (http_) {
        // The callback holds the flag, so a reply arriving after the control is destroyed is
        // dropped. remote_ is the request's number, and 0 means none is pending.
        remote_ = http_->get(RemotePath, {kMaxGifFileBytes, kGifRemoteTimeoutMs},
                             [this, alive](const platform::HttpResult& r) {
                                 if (*alive)
                                     onRemote(r);
                             });
    }
    // With no client, or no request started, failure is reported at once.
    if (remote_ == 0)
        raise(alive_, RemoteLoadFailure);
}

void ucAniGIF::cancelRemote() {
    if (remote_ != 0 && http_)
        http_->cancel(remote_);
    remote_ = 0;
}

void ucAniGIF::onRemote(const platform::HttpResult& r) {
    remote_ = 0;
    std::shared_ptr<bool> alive = alive_;
    // A failed read or a body shorter than 15 bytes is a failure, and the bytes are left as they
    // were.
    if (!r.ok || r.body.size() < 15) {
        raise(alive, RemoteLoadFailure);
        return;
    }
    // The first six bytes are compared without regard to case.
    std::string header(r.body.begin(), r.body.begin() + 6);
    for (char& ch : header) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (header != "gif89a" && header != "gif87a") {
        s_.GifBytes = {};
        raise(alive, RemoteLoadFailure);
        return;
    }
    // Bytes 6-7 and 8-9 are little-endian sizes; for example 0x40 then 0x01 gives 320.
    const float w = static_cast<float>(r.body[6] | (r.body[7] << 8));
    const float h = static_cast<float>(r.body[8] | (r.body[9] << 8));
    bool Cancel = false;
    // The handler may set Cancel; nothing more happens if it destroyed the control.
    if (!raise(alive, RemoteLoadComplete, w, h, Cancel))
        return;
    if (Cancel) {
        // Only the bytes are cleared. The animation already loaded stays on show.
        s_.GifBytes = {};
        return;
    }
    s_.GifBytes = r.body;
    const int n = LoadGifBytes();
    if (*alive)
        afterLoad(n);
}

void ucAniGIF::Refresh() {
    paint();
}

// ---- stored properties ----------------------------------------------------------------------

void ucAniGIF::ReadProperties(const GifStoredProperties& bag) {
    // Falls back when the key is missing or holds another type.
    auto number = [&](std::string_view key, std::int32_t fallback) {
        const GifStoredValue* v = bag.find(key);
        return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v)
                                                             : fallback;
    };
    if (const GifStoredValue* v = bag.find("GIF");
        v && std::holds_alternative<std::vector<std::uint8_t>>(*v))
        s_.GifBytes = std::get<std::vector<std::uint8_t>>(*v);
    // A missing Delay keeps the current value; stored values are clamped to 10..32700.
    s_.MinFrameDelay = std::clamp(number("Delay", s_.MinFrameDelay), 10, 32700);
    const int stretch = number("Stretch", 1);
    s_.Stretch = stretch >= 0 && stretch <= 4 ? stretch : 1;
    int delayLoad = number("DelayLoad", 1);
    // -1 is read as 1, the default.
    if (delayLoad == -1)
        delayLoad = 1;
    s_.DelayAnimation = delayLoad >= 0 && delayLoad <= 3 ? delayLoad : 1;
    const int mirror = number("Mirror", 0);
    s_.Mirrored = mirror >= 0 && mirror <= 3 ? mirror : 0;
    const GifStoredValue* enabled = bag.find("Enabled");
    Enabled = enabled && std::holds_alternative<bool>(*enabled) ? std::get<bool>(*enabled) : true;
    const GifStoredValue* icon = bag.find("MouseIcon");
    mouseIcon_ = icon && std::holds_alternative<ui::Picture>(*icon) ? std::get<ui::Picture>(*icon)
                                                                    : ui::Picture{};
    MousePointer = number("MousePointer", 0);
    std::shared_ptr<bool> alive = alive_;
    const int n = LoadGifBytes();
    // Loading resets loops to the GIF's own count, which is also the fallback. A stored count
    // overrides it only after a successful load, with the same INT_MIN and sign rule as setLoops.
    if (*alive && n > 0) {
        const std::int32_t stored = number("Loops", s_.loops);
        s_.loops = stored == INT_MIN ? INT_MAX : std::abs(stored);
    }
}

void ucAniGIF::WriteProperties(GifStoredProperties& bag) const {
    bag.write("GIF", s_.GifBytes);
    // Values at their defaults (Delay 50, Stretch 1, Loops 0, DelayLoad 1, Mirror 0, pointer 0,
    // Enabled true) are not written.
    if (s_.MinFrameDelay != 50)
        bag.write("Delay", s_.MinFrameDelay);
    if (s_.Stretch != 1)
        bag.write("Stretch", s_.Stretch);
    if (s_.loops != 0)
        bag.write("Loops", s_.loops);
    if (s_.DelayAnimation != 1)
        bag.write("DelayLoad", s_.DelayAnimation);
    if (s_.Mirrored != 0)
        bag.write("Mirror", s_.Mirrored);
    if (!mouseIcon_.isNull())
        bag.write("MouseIcon", mouseIcon_);
    if (MousePointer != 0)
        bag.write("MousePointer", static_cast<std::int32_t>(MousePointer));
    if (!Enabled)
        bag.write("Enabled", false);
}

// ---- loading --------------------------------------------------------------------------------

bool ucAniGIF::withinCaps() const {
    // First each side is checked, then the pixels of all frames together. The sum is 64-bit so it
    // cannot overflow, and it stops as soon as the cap is passed.
    if (s_.ImageWidth > kMaxGifSide || s_.ImageHeight > kMaxGifSide)
        return false;
    std::int64_t pixels = 0;
    for (const GifFrame& f : s_.Frames) {
        pixels += static_cast<std::int64_t>(f.width) * f.height;
        if (pixels > kMaxGifPixels)
            return false;
    }
    return true;
}

int ucAniGIF::LoadGifBytes() {
    // Order: clear, parse into s_, check the caps, build. Any failure resets everything, drops the
    // bytes and returns 0.
    ClearAnimation();
    s_.ImageWidth = s_.ImageHeight = 0;
    s_.loops = 0;
    s_.DrawScaleX = s_.DrawScaleY = 0;
    int result = 0;
    if (!s_.GifBytes.empty()) {
        ParsedGif parsed;
        int n = ParseGif(s_.GifBytes, parsed, kMaxGifFrames);
        s_.Frames = std::move(parsed.Frames);
        s_.FrameSpans = std::move(parsed.FrameSpans);
        s_.Palettes = std::move(parsed.Palettes);
        s_.loops = parsed.loops;
        s_.ImageWidth = parsed.ImageWidth;
        s_.ImageHeight = parsed.ImageHeight;
        // Too many frames or too many pixels reject the whole image, and ParsedFrameCount records
        // 0.
        if (parsed.tooManyFrames || !withinCaps())
            n = 0;
        s_.ParsedFrameCount = n;
        if (n > 0 && BuildFrames(true))
            result = n;
    }
    if (result <= 0) {
        s_.GifBytes = {};
        ClearAnimation();
        s_.ImageWidth = s_.ImageHeight = 0;
        s_.loops = 0;
        return 0;
    }
    // The first frame shows at once.
    paint();
    return result;
}

void ucAniGIF::ClearAnimation() {
    // Bumped on every clear, so a frame tick whose paint led to a reload can notice it.
    ++loads_;
    killTimer();
    s_.Frames.clear();
    s_.FrameSpans.clear();
    s_.Palettes.clear();
    s_.PlayState = 0;
    s_.CurrentFrame = 0;
    // A deferred build that never came must not leave its mark on the next one.
    s_.FirstFrameMirrored = false;
    pixels_.clear();
    canvas_.release();
    stripWidth_ = stripHeight_ = 0;
    composed_ = {};
    setSurface({});
}

bool ucAniGIF::BuildFrames(bool firstCall) {
    const int n = static_cast<int>(s_.Frames.size());
    if (firstCall) {
        // A frame with disposal 0, 1 or 3 needs a canvas. If every frame has another disposal,
        // such as 2, no canvas is made and each frame is drawn alone.
        bool anyTransparent = false, stripAlone = true, askMask = false;
        std::int64_t totalWidth = 0;
        int maxHeight = 0;
        for (const GifFrame& f : s_.Frames) {
            totalWidth += f.width;
            maxHeight = std::max(maxHeight, f.height);
            anyTransparent = anyTransparent || f.transparent;
            if (f.disposal == 0 || f.disposal == 1)
                stripAlone = false;
            if (f.disposal == 2)
                askMask = true;
            if (f.disposal == 3)
                stripAlone = false, askMask = true;
        }
        const GifFrame& first = s_.Frames.front();
        if (n == 1) {
            totalWidth = first.width;
            maxHeight = first.height;
        } else if (!stripAlone) {
            // Frames that build on earlier ones are composed in a canvas of the image's size.
            const bool mask = askMask || first.transparent ||
                              (anyTransparent &&
                               (first.width != s_.ImageWidth || first.height != s_.ImageHeight));
            canvas_.CreateFrameDIB(s_.ImageWidth, s_.ImageHeight, mask);
        }
        // Frames without size fail the load.
        if (totalWidth < 1 || maxHeight < 1)
            return false;
        // The strip is the sum of all frame widths by the tallest height; each frame's position
        // (see buildFrame) places it there.
        stripWidth_ = static_cast<int>(totalWidth);
        stripHeight_ = maxHeight;
        pixels_.assign(static_cast<std::size_t>(n), {});
        // Frame 1 is built and the scales computed before anything is drawn.
        buildFrame(1);
        s_.CurrentFrame = 1;
        int w = innerWidth(), h = innerHeight();
        ScaleToFit(w, h, s_.DrawScaleX, s_.DrawScaleY);
        if (n == 1) {
            completeBuild();
            return true;
        }
        if (s_.DelayAnimation != 0) {
            // Frame 1 is mirrored now so it shows correctly before the rest are built.
            // FirstFrameMirrored stops completeBuild's FlipFrames from flipping it twice.
            FlipFrames(0, s_.Mirrored, true, false);
            s_.FirstFrameMirrored = true;
            // Sets PlayState 1 with the deferred route, and fails only when there is no runtime.
            if (StartTimer(2))
                return true;
            // No timer to wait for: the other frames are built now.
        }
        return BuildFrames(false);
    }
    // Built in order, because each position depends on the previous frame.
    for (int i = 2; i <= n; ++i) buildFrame(i);
    completeBuild();
    return true;
}

void ucAniGIF::buildFrame(int i) {
    GifFrame& f = s_.Frames[static_cast<std::size_t>(i - 1)];
    std::vector<std::uint8_t>& px = pixels_[static_cast<std::size_t>(i - 1)];
    px.assign(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
    const FrameSpan& span = s_.FrameSpans[static_cast<std::size_t>(i - 1)];
    // Only the bytes present are read; a frame cut short keeps index 0 where its data ends.
    const std::size_t from = static_cast<std::size_t>(std::max(span.offset, 1) - 1);
    if (from < s_.GifBytes.size() && !px.empty()) {
        // Cut to the bytes remaining after `from`.
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(span.length), s_.GifBytes.size() - from);
        DecodeGifImage(std::span<const std::uint8_t>(s_.GifBytes).subspan(from, length), f.width,
                       f.height, px.data());
    }
    // Example: frames 10, 20 and 5 wide get positions 0, 10 and 30.
    f.position = i == 1 ? 0
                        : s_.Frames[static_cast<std::size_t>(i - 2)].position +
                              s_.Frames[static_cast<std::size_t>(i - 2)].width;
}

void ucAniGIF::completeBuild() {
    // From here on the frames live only in pixels_; the bytes and spans are gone.
    s_.GifBytes = {};
    s_.FrameSpans = {};
    FlipFrames(0, s_.Mirrored, false, false);
    // Play starts on its own unless bit 2 of DelayAnimation is set.
    if ((s_.DelayAnimation & 2) == 0)
        StartTimer(1);
}

// ---- playback -------------------------------------------------------------------------------

int ucAniGIF::frameDelay(int i) const {
    // For example, a delay of 0 with a minimum of 50 waits 50.
    return std::max(s_.Frames[static_cast<std::size_t>(i - 1)].delay, s_.MinFrameDelay);
}

bool ucAniGIF::willPlay() const {
    // True while frames play, or while the build waits and will start play when it finishes.
    return s_.PlayState == 1 &&
           (route_ == Route::Frame || (route_ == Route::Deferred && (s_.DelayAnimation & 2) == 0));
}

void ucAniGIF::arm(Route route, int ms) {
    // One timer per runtime, created on first use. Its callback checks the flag, then follows
    // route_; with no route it only stops.
    if (!timerMade_) {
        std::shared_ptr<bool> alive = alive_;
        timer_ = runtime_->createTimer([this, alive] {
            if (!*alive)
                return;
            if (route_ == Route::Frame) {
                FrameTimerCallback();
            } else if (route_ == Route::Deferred) {
                DeferredBuildCallback();
            } else {
                killTimer();
            }
        });
        timerMade_ = true;
    }
    route_ = route;
    runtime_->startTimer(timer_, ms);
}

void ucAniGIF::killTimer() {
    if (timerMade_ && runtime_)
        runtime_->stopTimer(timer_);
    // Route None marks that no tick is pending; FrameTimerCallback's re-arm check relies on this.
    route_ = Route::None;
}

// Mode 0 stops; mode 1 plays frames; mode 2 arms the deferred build.
bool ucAniGIF::StartTimer(int mode) {
    if (mode == 0) {
        // Stopping while the other frames wait to be built builds them now: no frame is ever
        // left without its pixels.
        if (route_ == Route::Deferred)
            DeferredBuildCallback();
        killTimer();
        s_.PlayState = 0;
        return false;
    }
    // Already playing gives false without re-arming.
    if (s_.PlayState == 1)
        return false;
    s_.PlayState = 0;
    if (s_.CurrentFrame == 0)
        return false;
    if (mode == 1 && s_.Frames.size() < 2)
        return false;  // a single image is never animated
    if (!runtime_)
        return false;
    if (mode == 1) {
        arm(Route::Frame, frameDelay(s_.CurrentFrame));
    } else {
        arm(Route::Deferred, 20);
    }
    s_.PlayState = 1;
    return true;
}

void ucAniGIF::FrameTimerCallback() {
    // Clears route_, so a re-arm by any handler during the paint shows up as a route other than
    // None.
    killTimer();  // each arming is a one-shot
    const int n = static_cast<int>(s_.Frames.size());
    if (s_.CurrentFrame == 0 || n == 0) {
        s_.PlayState = 0;
        return;
    }
    bool pass = false;
    // Wrapping past the last frame counts as one pass.
    if (++s_.CurrentFrame > n) {
        s_.CurrentFrame = 1;
        pass = true;
    }
    bool ended = false;
    if (n > 1) {
        // A count lowered below the passes already played ends at the next pass as well.
        if (pass && s_.loops != 0 && ++s_.LoopsPlayed >= s_.loops) {
            // Stopped as by the stop action: nothing shows until the next load.
            ended = true;
            StartTimer(0);
            s_.CurrentFrame = 0;
            s_.LoopsPlayed = 0;
        }
    } else {
        // With one frame the tick ends play at once and counts one pass.
        ended = true;
        s_.LoopsPlayed = 1;
        s_.PlayState = 0;
    }
    // Saved before the paint, whose reportOver handler may reload or destroy the control.
    const std::uint64_t load = loads_;
    std::shared_ptr<bool> alive = alive_;
    if (!paint())
        return;
    if (ended) {
        raise(alive, LoopsEnded);
        return;
    }
    // A handler of the paint may have stopped, paused or reloaded the control.
    if (load != loads_ || s_.PlayState != 1 || route_ != Route::None || s_.CurrentFrame == 0)
        return;
    // Armed directly, because StartTimer returns early while PlayState is 1.
    route_ = Route::Frame;
    runtime_->startTimer(timer_, frameDelay(s_.CurrentFrame));
}

void ucAniGIF::DeferredBuildCallback() {
    killTimer();
    // PlayState 0 first, so completeBuild's StartTimer(1) is able to start play.
    s_.PlayState = 0;
    BuildFrames(false);
}

// ---- drawing --------------------------------------------------------------------------------

int ucAniGIF::innerWidth() const {
    return wholePixels(Width);
}

int ucAniGIF::innerHeight() const {
    return wholePixels(Height);
}

void ucAniGIF::ScaleToFit(int& w, int& h, float& scaleX, float& scaleY) {
    // With nothing loaded, the sizes and scales are left as they were.
    if (s_.CurrentFrame == 0)
        return;
    const FitResult r = fitImage(s_.Stretch, s_.ImageWidth, s_.ImageHeight, w, h);
    w = r.width;
    h = r.height;
    scaleX = r.scaleX;
    scaleY = r.scaleY;
}

void ucAniGIF::Resize() {
    if (s_.CurrentFrame == 0 || resizing_)
        return;
    int w = innerWidth(), h = innerHeight();
    ScaleToFit(w, h, s_.DrawScaleX, s_.DrawScaleY);
    // Writing Width and Height calls propertyChanged, which would call Resize again without this
    // guard.
    resizing_ = true;
    Width = w;
    Height = h;
    resizing_ = false;
    present();
}

FrameView ucAniGIF::view(int i) const {
    const GifFrame& f = s_.Frames[static_cast<std::size_t>(i - 1)];
    const auto& px = pixels_[static_cast<std::size_t>(i - 1)];
    // The pixels are passed only when the buffer holds exactly width x height indices, so drawing
    // never reads beyond it.
    const bool whole =
        px.size() == static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
    return {&f, whole && !px.empty() ? px.data() : nullptr,
            &s_.Palettes[static_cast<std::size_t>(f.palette)]};
}

void ucAniGIF::DrawCurrentFrame(int frame) {
    // Reset first, so an invalid frame such as 0 shows nothing.
    composed_ = {};
    if (frame < 1 || frame > static_cast<int>(s_.Frames.size()) || s_.ImageWidth < 1 ||
        s_.ImageHeight < 1)
        return;
    const int W = s_.ImageWidth, H = s_.ImageHeight;
    auto rgba = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(W) *
                                                            static_cast<std::size_t>(H) * 4);
    const FrameView v = view(frame);
    if (canvas_.exists()) {
        // A local Saved is enough, since a disposal-3 frame saves and restores within this one
        // call.
        GifCanvas::Saved saved;
        // The snapshot is taken before disposal, so this frame shows as drawn while the next one
        // starts from the disposed canvas.
        canvas_.ComposeFrame(frame, v, false, saved);
        canvas_.BlitFrame(v);
        canvas_.toRgba(rgba->data());
        if (v.frame->disposal == 2 || v.frame->disposal == 3)
            canvas_.ComposeFrame(frame, v, true, saved);
    } else {
        frameToRgba(v, W, H, rgba->data());
    }
    composed_ = ui::bitmapPicture(W, H, std::move(rgba));
}

void ucAniGIF::present() {
    if (composed_.isNull()) {
        setSurface({});
        return;
    }
    const int W = composed_.width, H = composed_.height;
    // Example: a 200-pixel width at scale 0.5 draws 100. The kept part is then cut to the
    // control's size, which is how mode 0 clips.
    const int dw = nearestInt(static_cast<float>(W) * s_.DrawScaleX);
    const int dh = nearestInt(static_cast<float>(H) * s_.DrawScaleY);
    const int cw = std::min(dw, innerWidth()), ch = std::min(dh, innerHeight());
    // An empty result, or one above the pixel cap, leaves the surface blank.
    if (cw < 1 || ch < 1 ||
        static_cast<std::int64_t>(cw) * static_cast<std::int64_t>(ch) > kMaxGifPixels) {
        setSurface({});
        return;
    }
    // Unscaled and uncut, the composed picture is used as it is.
    if (dw == W && dh == H && cw == W && ch == H) {
        setSurface(composed_);
        return;
    }
    auto scaled = std::make_shared<std::vector<std::uint8_t>>(
        scaleRgba(composed_.bytes->data(), W, H, dw, dh, cw, ch));
    setSurface(ui::bitmapPicture(cw, ch, std::move(scaled)));
}

bool ucAniGIF::paint() {
    DrawCurrentFrame(s_.CurrentFrame);
    present();
    // reportOver runs whenever the frame number shown equals ParsedFrameCount. paint returns false
    // only when that handler left the control destroyed.
    if (s_.CurrentFrame == s_.ParsedFrameCount)
        return raise(alive_, reportOver, static_cast<int>(s_.CurrentFrame));
    return true;
}

void ucAniGIF::FlipFrames(int fromStyle, int toStyle, bool firstOnly, bool withCanvas) {
    int start = 1;
    // The flag is used up even when the change is 0, so a later flip handles frame 1 as usual.
    if (s_.FirstFrameMirrored) {
        s_.FirstFrameMirrored = false;
        start = 2;
    }
    const int change = fromStyle ^ toStyle;
    if (change == 0)
        return;
    const int last = firstOnly ? 1 : static_cast<int>(s_.Frames.size());
    for (int i = start; i <= last; ++i) {
        GifFrame& f = s_.Frames[static_cast<std::size_t>(i - 1)];
        auto& px = pixels_[static_cast<std::size_t>(i - 1)];
        if (!px.empty())
            flipPixels(px.data(), f.width, f.height, 1, change);
        // Rectangles mirror within the screen. Example: with a screen 100 wide, left 10 and width
        // 30 become left 60.
        if (change & 1)
            f.left = s_.ImageWidth - (f.left + f.width);
        if (change & 2)
            f.top = s_.ImageHeight - (f.top + f.height);
    }
    if (withCanvas)
        canvas_.flip(change);
}

std::span<const std::uint8_t> ucAniGIF::framePixels(int i) const {
    // Numbers count from 1; an out-of-range number gives an empty span.
    if (i < 1 || i > static_cast<int>(pixels_.size()))
        return {};
    return pixels_[static_cast<std::size_t>(i - 1)];
}

}  // namespace media
