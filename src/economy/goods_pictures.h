// The goods pictures: read from the lobby's picture folder, and the ones missing there fetched
// one at a time over HTTP by the goods window's 50 ms pump and stored in that folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/client_fwd.h"
#include "economy/records.h"
#include "platform/services.h"

namespace economy {

// Whether the bytes are a GIF picture whose first frame decodes whole within the GIF
// control's limits.
bool IsDecodableGif(std::span<const std::uint8_t> bytes);
// The text with every byte but letters, digits, '-', '.', '_' and '~' written as %XX.
std::string PercentEncode(std::string_view text);

// Puts the item's picture file, when it exists and decodes, into the item; otherwise the item
// has no picture. Returns whether it has one.
bool LoadGoodsPicture(app::Client& client, GoodsRec& item);
// Queues the download of the item's picture (index `slot` of the catalogue) unless a job for
// the same picture is still pending.
void QueueGoodsPicture(app::Client& client, const GoodsRec& item, int slot);
// Starts the pump again when jobs are queued and the goods window is loaded.
void StartGoodsPicPump(app::Client& client);

// Takes the next pending job into CurGoodsPicJob; false (and an empty queue) when none is left.
bool NextGoodsPicJob(app::Client& client);
// The pump's tick: a stored picture goes into its items and the bag is drawn again; an idle
// pump starts the next job; an empty queue stops the timer.
void FrmGoods_Timer1_Timer(app::Client& client);
// The end of the current job's transfer: a 2xx answer that decodes as a GIF is stored (through
// a temporary file of its own, renamed into place); any other outcome finishes the job without
// a picture.
void Inetdownpic_Done(app::Client& client, const platform::HttpResult& result);
// Drops the running transfer, if any (the goods window's unload).
void CancelGoodsPicDownload(app::Client& client);

}  // namespace economy
