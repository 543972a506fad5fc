/*
 * Loads the goods pictures from the goods resource folder and downloads the missing ones, one
 * transfer at a time, driven by the goods window's Timer1. QueueGoodsPicture appends jobs to
 * GoodsPicJobs, whose index 0 is never used, and StartGoodsPicPump enables the timer. Each tick
 * either loads a just-stored picture into its items or, when idle, lets NextGoodsPicJob pick the
 * first pending job and starts its HTTP request. g_GoodsPicArrived holds the pump's state: 0 idle,
 * -1 transfer running, 1 picture stored and waiting for the next tick; Inetdownpic_Done and
 * finishJob move it out of -1.
 */
#include "economy/goods_pictures.h"

#include <vector>

#include "app/client.h"
#include "economy/goods.h"
#include "economy/goods_form.h"
#include "media/gif_control.h"
#include "media/gif_decoder.h"
#include "media/gif_parser.h"
#include "platform/files.h"

namespace economy {

namespace {

// Name and extension are joined with nothing between them, so any separator must already be part
// of the extension.
std::string picturePath(const app::Client& client, const std::string& name,
                        const std::string& ext) {
    return platform::joinPath(client.economy.g_GoodsResDir, name + ext);
}

// The job's transfer has ended one way or the other: it is finished and the pump is idle,
// or holds the stored picture for its next tick.
void finishJob(app::Client& client, bool stored) {
    auto& e = client.economy;
    // A copy is taken because CurGoodsPicJob is cleared below, before the stored copy is needed.
    const GoodsPicJob job = e.CurGoodsPicJob;
    // The slot here is the queue index that NextGoodsPicJob wrote in, so this marks the queue
    // entry itself; slot 0 and out-of-range values mark nothing.
    if (job.slot >= 1 && static_cast<std::size_t>(job.slot) < e.GoodsPicJobs.size())
        e.GoodsPicJobs[static_cast<std::size_t>(job.slot)].done = true;
    e.CurGoodsPicJob = {};
    // An arrived value of 1 makes the next tick load the picture; 0 lets that tick start the next
    // job instead.
    if (stored) {
        e.g_GoodsPicStored = job;
        e.g_GoodsPicArrived = 1;
    } else {
        e.g_GoodsPicStored = {};
        e.g_GoodsPicArrived = 0;
    }
}

}  // namespace

// The GIF is accepted only if its format is sniffed as GIF, it parses with at least one frame, and
// the first frame and the canvas are within kMaxGifSide. The frame's data must also lie inside the
// bytes, and it must decode to exactly width times height pixels in a scratch buffer.
bool IsDecodableGif(std::span<const std::uint8_t> bytes) {
    auto info = ui::sniffPicture(bytes.data(), bytes.size());
    if (!info || info->format != ui::PictureFormat::Gif)
        return false;
    media::ParsedGif parsed;
    if (media::ParseGif(bytes, parsed, media::kMaxGifFrames) < 1 || parsed.FrameSpans.empty())
        return false;
    const media::GifFrame& f = parsed.Frames.front();
    if (f.width < 1 || f.height < 1 || f.width > media::kMaxGifSide ||
        f.height > media::kMaxGifSide || parsed.ImageWidth > media::kMaxGifSide ||
        parsed.ImageHeight > media::kMaxGifSide)
        return false;
    const media::FrameSpan& span = parsed.FrameSpans.front();
    // The span offset is 1-based: offset 1 with length 10 covers bytes 0 to 9 and needs at least
    // 10 bytes.
    if (span.offset < 1 || span.length < 1 ||
        static_cast<std::size_t>(span.offset - 1) + static_cast<std::size_t>(span.length) >
            bytes.size())
        return false;
    const std::size_t pixels =
        static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
    std::vector<std::uint8_t> out(pixels, 0);
    return media::DecodeGifImage(bytes.subspan(static_cast<std::size_t>(span.offset - 1),
                                               static_cast<std::size_t>(span.length)),
                                 f.width, f.height, out.data()) == pixels;
}

std::string PercentEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so each byte of a multi-byte UTF-8 character is encoded separately.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble first, then low: the byte '/' (0x2F) becomes "%2F" and a space becomes
            // "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool LoadGoodsPicture(app::Client& client, GoodsRec& item) {
    // Cleared first, so any failure below leaves the item without a stale picture.
    item.picture = {};
    item.picLoaded = false;
    if (!platform::isPlainFileName(item.picName) || item.picExt.empty())
        return false;
    // The pictures are the program's own, downloaded into <base>/res.
    auto bytes =
        platform::readFile(picturePath(client, item.picName, item.picExt),
                           platform::FileOrigin::Own, client.economy.g_GoodsPicLimits.maxBytes);
    if (!bytes || !IsDecodableGif(*bytes))
        return false;
    item.picture = ui::pictureFromBytes(std::move(*bytes));
    item.picLoaded = !item.picture.isNull();
    return item.picLoaded;
}

void QueueGoodsPicture(app::Client& client, const GoodsRec& item, int slot) {
    auto& e = client.economy;
    if (!platform::isPlainFileName(item.picName) || item.picExt.empty())
        return;
    // Only jobs not yet done count as duplicates, so a finished picture can be queued again later.
    for (std::size_t k = 1; k < e.GoodsPicJobs.size(); ++k) {
        const GoodsPicJob& j = e.GoodsPicJobs[k];
        if (!j.done && j.picName == item.picName && j.picExt == item.picExt)
            return;
    }
    GoodsPicJob job;
    job.goodsId = item.id;
    job.url = e.g_GoodsResUrl + PercentEncode(item.picName) + PercentEncode(item.picExt);
    job.picName = item.picName;
    job.picExt = item.picExt;
    job.slot = slot;
    e.GoodsPicJobs.push_back(std::move(job));
    // The count leaves out the unused entry 0.
    e.GoodsPicJobCount = static_cast<int>(e.GoodsPicJobs.size() - 1);
}

void StartGoodsPicPump(app::Client& client) {
    if (client.economy.GoodsPicJobCount <= 0)
        return;
    // With the window not loaded the jobs stay queued until this is called again.
    if (GoodsForm* w = client.FrmGoods.ifLoaded(); w && !w->Timer1.Enabled())
        w->Timer1.setEnabled(true);
}

bool NextGoodsPicJob(app::Client& client) {
    auto& e = client.economy;
    // With a count of 0 nothing is reset, so a stored picture still waiting for the tick is kept.
    if (e.GoodsPicJobCount == 0)
        return false;
    e.g_GoodsPicArrived = 0;
    e.CurGoodsPicJob = {};
    for (std::size_t i = 1; i < e.GoodsPicJobs.size(); ++i) {
        const GoodsPicJob& j = e.GoodsPicJobs[i];
        if (!j.picName.empty() && !j.done && !j.picExt.empty()) {
            e.CurGoodsPicJob = j;
            // The slot is replaced by the queue index, so the caller's catalogue slot is not what
            // finishJob later marks.
            e.CurGoodsPicJob.slot = static_cast<int>(i);
            e.CurGoodsPicJob.startTime = client.runtime().nowMs();
            return true;
        }
    }
    // No pending job was found: a count of 0 makes the next tick disable the timer.
    e.GoodsPicJobCount = 0;
    return false;
}

void FrmGoods_Timer1_Timer(app::Client& client) {
    auto& e = client.economy;
    GoodsForm& w = client.FrmGoods();
    if (e.g_GoodsPicArrived > 0) {
        const GoodsPicJob stored = e.g_GoodsPicStored;
        // Every item showing that picture gets it (items may share a picture name).
        bool found = false;
        // Catalogue entries run from 1 to GoodsNum.
        for (int i = 1; i <= e.GoodsNum; ++i) {
            GoodsRec& g = e.Goods[static_cast<std::size_t>(i)];
            if (g.picName == stored.picName && g.picExt == stored.picExt) {
                LoadGoodsPicture(client, g);
                found = true;
            }
        }
        if (found) {
            // The page is read back because ShowMyGoodsPage may correct it to the range that
            // exists.
            std::int16_t page = CurrentGoodsPage(client);
            ShowMyGoodsPage(client, page);
        }
        e.g_GoodsPicArrived = 0;
        e.g_GoodsPicStored = {};
    }
    if (e.GoodsPicJobCount > 0) {
        // A running transfer (-1) blocks this, so only one request is in flight at a time.
        if (e.g_GoodsPicArrived == 0 && NextGoodsPicJob(client)) {
            // Set before the request starts, so a tick arriving during the request cannot start a
            // second one.
            e.g_GoodsPicArrived = -1;
            CancelGoodsPicDownload(client);
            w.m_PicRequest = client.svc.http.get(
                e.CurGoodsPicJob.url, e.g_GoodsPicLimits,
                [&client](const platform::HttpResult& r) { Inetdownpic_Done(client, r); });
            // A transfer that cannot start finishes its job; the next tick takes the next one.
            if (w.m_PicRequest == 0)
                finishJob(client, false);
        }
    } else {
        // Runs once the count has dropped to 0, which NextGoodsPicJob does when it finds no
        // pending job.
        w.Timer1.setEnabled(false);
    }
}

void Inetdownpic_Done(app::Client& client, const platform::HttpResult& result) {
    auto& e = client.economy;
    if (GoodsForm* w = client.FrmGoods.ifLoaded())
        w->m_PicRequest = 0;
    const GoodsPicJob& job = e.CurGoodsPicJob;
    bool stored = false;
    // The body is stored only for a successful 2xx answer whose job has a plain file name and
    // whose bytes pass the same decode check used on loading.
    if (result.ok && result.status >= 200 && result.status < 300 && !job.picName.empty() &&
        platform::isPlainFileName(job.picName) && IsDecodableGif(result.body))
        stored = platform::writeFile(picturePath(client, job.picName, job.picExt),
                                     result.body.data(), result.body.size());
    finishJob(client, stored);
}

void CancelGoodsPicDownload(app::Client& client) {
    GoodsForm* w = client.FrmGoods.ifLoaded();
    if (!w || w->m_PicRequest == 0)
        return;
    client.svc.http.cancel(w->m_PicRequest);
    w->m_PicRequest = 0;
}

}  // namespace economy
