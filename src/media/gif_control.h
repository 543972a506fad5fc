// ucAniGIF: the animated GIF control. It takes GIF data from a file, a byte array, an address
// or a picture, splits it into frames (gif_parser.h), decodes every frame's colour indices
// (gif_decoder.h), composes and draws the frame on show with its disposal and transparency
// (gif_compose.h), plays the frames with their delays and loop counts on the runtime's timers,
// mirrors and scales them, and gives the frame on show back as a single-frame GIF
// (gif_encoder.h).
//
// What the control shows is its surface (ui::UserControl): the composed image scaled by the
// stretch mode, drawn at the control's top-left; the rest of the control is transparent. A
// "paint" below is the control drawing its frame anew: at a load, at each step of playback and
// where the program asks for it (Refresh, the actions, the property setters).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "media/gif_compose.h"
#include "media/gif_parser.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "ui/picture.h"
#include "ui/user_control.h"

namespace media {

// What the control takes at most: a side of 4096 pixels, 64 M pixels in all its frames together
// and 2000 frames; larger images do not load. Files and downloads are read up to 16 MB; a
// download has 30 s.
inline constexpr int kMaxGifSide = 4096;
inline constexpr std::int64_t kMaxGifPixels = std::int64_t{64} << 20;
inline constexpr int kMaxGifFrames = 2000;
inline constexpr std::size_t kMaxGifFileBytes = std::size_t{16} << 20;
inline constexpr int kGifRemoteTimeoutMs = 30'000;

// The control's stored property set, as a window's design keeps it: keys in the order written.
using GifStoredValue = std::variant<std::int32_t, bool, std::vector<std::uint8_t>, ui::Picture>;
struct GifStoredProperties {
    std::vector<std::pair<std::string, GifStoredValue>> entries;
    const GifStoredValue* find(std::string_view key) const;
    void write(std::string key, GifStoredValue value);
};

// The control's state. Fields that are properties as well are read through the properties.
struct AniGifState {
    std::vector<std::uint8_t> GifBytes;  // released once every frame is built
    std::vector<GifFrame> Frames;        // frame 1 first; `position` holds the strip column
    std::vector<FrameSpan> FrameSpans;   // released once every frame is built
    std::vector<GifPalette> Palettes;
    std::int32_t ParsedFrameCount = 0;  // frames of the last parse of data; kept when emptied
    std::int32_t CurrentFrame = 0;      // 1-based; 0 shows nothing
    std::int32_t PlayState = 0;         // 0 stopped, 1 playing (or building), 2 paused
    std::int32_t LoopsPlayed = 0;
    std::int32_t loops = 0;  // passes to play, 0 for ever
    std::int32_t MinFrameDelay = 50;
    std::int32_t Stretch = 1;
    std::int32_t Mirrored = 0;  // bit 0 left-right, bit 1 top-bottom
    bool FirstFrameMirrored = false;
    std::int32_t DelayAnimation = 1;
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    float DrawScaleX = 0;
    float DrawScaleY = 0;
};

class ucAniGIF : public ui::UserControl {
  public:
    explicit ucAniGIF(std::string name = {});
    ucAniGIF(platform::Runtime& runtime, std::string name);
    // A copy (a control array's new element) has the properties and the services, no image.
    ucAniGIF(const ucAniGIF& o);
    ucAniGIF& operator=(const ucAniGIF&) = delete;
    ~ucAniGIF() override;

    // The services of the control's host: the runtime's timers carry playback and the deferred
    // build (without them a loaded image stays on its first frame and every frame is built at
    // the load), the HTTP service the remote load.
    void attach(platform::Runtime* runtime, platform::HttpClient* http = nullptr);

    // ---- properties
    // The frame on show as a single-frame GIF; null when nothing is shown.
    ui::Picture AnimatedGIF() const;
    // Loads the animation from the GIF bytes of a picture; a null picture empties the control.
    void setAnimatedGIF(const ui::Picture& aGif);
    int FrameCount() const;
    int ActualWidth() const { return s_.ImageWidth; }  // the host's units are pixels
    int ActualHeight() const { return s_.ImageHeight; }
    int Stretch() const { return s_.Stretch; }
    void setStretch(int newScale);
    int MinFrameDelay() const { return s_.MinFrameDelay; }
    void setMinFrameDelay(int Delay);
    int loops() const { return s_.loops; }
    void setLoops(int Count);
    int LoopsRemaining() const;
    int Mirrored() const { return s_.Mirrored; }
    void setMirrored(int MirrorStyle);
    int Action() const { return s_.PlayState; }
    void setAction(int Act);
    int DelayAnimation() const { return s_.DelayAnimation; }
    void setDelayAnimation(int Mode);
    const ui::Picture& MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const ui::Picture& MousePic);
    // Enabled and MousePointer are the control's own (ui::Control).

    // ---- methods
    bool LoadAnimatedGIF_File(const std::string& FileName);
    void LoadAnimatedGIF_Remote(const std::string& RemotePath);
    bool LoadAnimatedGIF_Array(std::span<const std::uint8_t> Bytes);
    // The raw bytes of an array of any plain element type.
    template <class T>
    requires(
        std::is_trivially_copyable_v<T> &&
        !std::is_same_v<T, std::uint8_t>) bool LoadAnimatedGIF_Array(std::span<const T> Bytes) {
        auto raw = std::as_bytes(Bytes);
        return LoadAnimatedGIF_Array(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
    }
    void Refresh();

    // ---- the stored property set
    void ReadProperties(const GifStoredProperties& bag);
    void WriteProperties(GifStoredProperties& bag) const;

    // ---- events (Click, MouseDown, MouseUp and MouseMove are the control's own)
    std::function<void()> LoopsEnded;
    std::function<void(float gifWidth, float gifHeight, bool& Cancel)> RemoteLoadComplete;
    std::function<void()> RemoteLoadFailure;
    std::function<void(int curFrame)> reportOver;
    // A stored property changed: "AnimatedGIF", "Enabled", "Stretch", "Delay", "Loops",
    // "Mirrored", "DelayAnimation", "MouseIcon".
    std::function<void(const std::string& name)> PropertyChanged;

    // ---- what the control holds, for its callers and tests
    const AniGifState& state() const { return s_; }
    // Frame i's colour indices (1-based; width x height, rows from the top, mirrored as
    // shown); empty before the frame is built.
    std::span<const std::uint8_t> framePixels(int i) const;
    bool hasCanvas() const { return canvas_.exists(); }
    bool hasMask() const { return canvas_.hasMask(); }
    // The frames' strip: the built frames side by side at their columns.
    int stripWidth() const { return stripWidth_; }
    int stripHeight() const { return stripHeight_; }
    // The frame on show as last composed: ImageWidth x ImageHeight, a Bitmap, before scaling
    // and clipping; null when nothing is shown.
    const ui::Picture& composedImage() const { return composed_; }
    bool remotePending() const { return remote_ != 0; }

  protected:
    void propertyChanged(const void* which) override;

  private:
    enum class Route { None, Frame, Deferred };

    // Loading, building and playback.
    int LoadGifBytes();
    void ClearAnimation();
    bool StartTimer(int mode);
    void FrameTimerCallback();
    void DeferredBuildCallback();
    bool BuildFrames(bool firstCall);
    void buildFrame(int i);
    void completeBuild();
    bool withinCaps() const;
    // Drawing.
    void DrawCurrentFrame(int frame);
    void ScaleToFit(int& w, int& h, float& scaleX, float& scaleY);
    void FlipFrames(int fromStyle, int toStyle, bool firstOnly, bool withCanvas);
    void Resize();
    bool paint();
    void present();
    FrameView view(int i) const;
    int innerWidth() const;
    int innerHeight() const;
    // Timers and services.
    void arm(Route route, int ms);
    void killTimer();
    int frameDelay(int i) const;
    bool willPlay() const;
    void onRemote(const platform::HttpResult& r);
    void cancelRemote();
    void notify(const char* name);
    bool afterLoad(int frames);

    AniGifState s_;
    ui::Picture mouseIcon_;
    std::vector<std::vector<std::uint8_t>> pixels_;
    GifCanvas canvas_;
    int stripWidth_ = 0;
    int stripHeight_ = 0;
    ui::Picture composed_;
    bool resizing_ = false;

    platform::Runtime* runtime_ = nullptr;
    platform::HttpClient* http_ = nullptr;
    platform::TimerId timer_ = 0;
    bool timerMade_ = false;
    Route route_ = Route::None;
    platform::HttpClient::Request remote_ = 0;
    // Handlers may empty, reload or destroy the control: what runs after them checks these.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t loads_ = 0;
};

}  // namespace media
