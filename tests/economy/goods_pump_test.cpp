// The goods-picture download pump on the virtual clock, with the HTTP double: one picture at a
// time, stored only when a 2xx answer decodes as a GIF, every other outcome finishing its job.
#include "economy/goods_form.h"
#include "economy/goods_pictures.h"
#include "economy_fixture.h"

namespace economytest {
namespace {

class Pump : public EconomyTest {
  protected:
    Pump() {
        EXPECT_TRUE(load(catalogue({
            Item{"1", "金币", "d", "枚", "coin", "1", "0", "1"},
            Item{"3", "香烟", "d", "包", "smoke", "1", "0", "150"},
            Item{"7", "玉石", "d", "块", "jade", "1", "1", "500"},
        })));
        own({{3, 4}, {7, 1}});
        economy::splitGoodsInfo(c);
        c.FrmGoods();  // its load starts the pump
    }
    economy::GoodsForm& w() { return c.FrmGoods(); }
    fakes::HttpClient& http() { return tc.http; }
    // One tick is 50 ms on the virtual clock, which is Timer1's interval as the first test
    // asserts, so each call gives the pump exactly one step.
    void tick() { tc.rt.advance(50); }
    // Every URL asked of the HTTP double so far, in the order the requests were made.
    std::vector<std::string> urls() const {
        std::vector<std::string> u;
        for (const auto& call : tc.http.calls) u.push_back(call.url);
        return u;
    }
    // Turns text into raw bytes, used for answers and files that are not GIFs.
    static std::vector<std::uint8_t> bytes(const std::string& s) {
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }
};

// The three jobs run in catalogue order: coin, then smoke, then jade. Slot k of GoodsPicJobs
// matches Goods[k].
TEST_F(Pump, DownloadsOnePictureAtATimeAndShowsIt) {
    EXPECT_TRUE(w().Timer1.Enabled());
    EXPECT_EQ(w().Timer1.Interval(), 50);
    // The first tick starts the first request. While it is in flight, g_GoodsPicArrived is -1 and
    // CurGoodsPicJob.slot names the running job.
    tick();
    ASSERT_EQ(urls(), std::vector<std::string>{"http://127.0.0.1/res/coin.gif"});
    EXPECT_EQ(c.economy.g_GoodsPicArrived, -1);
    EXPECT_EQ(c.economy.CurGoodsPicJob.slot, 1);
    tick();
    tick();
    EXPECT_EQ(http().calls.size(), 1u);  // nothing else while it runs

    // The answer is delivered on the next clock step (advance(1)). It stores the file, sets
    // g_GoodsPicArrived to the finished slot, here 1, and marks the job done.
    http().succeed(gif(48, 48));
    tc.rt.advance(1);
    EXPECT_EQ(pictureFiles(), std::vector<std::string>{"coin.gif"});
    EXPECT_EQ(c.economy.g_GoodsPicArrived, 1);
    EXPECT_TRUE(c.economy.GoodsPicJobs[1].done);
    // Loading the stored picture into the catalogue waits for the following tick.
    tick();
    EXPECT_TRUE(c.economy.Goods[1].picLoaded);
    // The next job starts on the same tick.
    ASSERT_EQ(http().calls.size(), 2u);
    EXPECT_EQ(http().calls[1].url, "http://127.0.0.1/res/smoke.gif");
    http().succeed(gif(40, 40));
    tc.rt.advance(1);
    tick();
    // The stored picture is in the catalogue and on the bag's tile.
    EXPECT_TRUE(c.economy.Goods[2].picLoaded);
    EXPECT_EQ(w().iPic1[1].picture().width, 40);
    EXPECT_EQ(w().LblNum[0].Caption.get(), "香烟");
    EXPECT_EQ(w().iPic1[0].picture().width, 40);
    // The last job, then the queue is found empty and the pump stops.
    http().succeed(gif());
    tc.rt.advance(1);
    tick();
    EXPECT_TRUE(c.economy.Goods[3].picLoaded);
    EXPECT_EQ(c.economy.GoodsPicJobCount, 0);
    EXPECT_TRUE(w().Timer1.Enabled());
    tick();
    EXPECT_FALSE(w().Timer1.Enabled());
    EXPECT_EQ(http().calls.size(), 3u);
    // The file list is compared sorted, not in download order.
    EXPECT_EQ(pictureFiles(), (std::vector<std::string>{"coin.gif", "jade.gif", "smoke.gif"}));
}

// Each row pairs a label with the whole answer the double gives for the first request. Every one
// must finish the job with g_GoodsPicArrived 0 and no file.
TEST_F(Pump, OnlyAWholeGifFromA2xxAnswerIsStored) {
    struct Row {
        const char* name;
        platform::HttpResult result;
    };
    const Row rows[] = {
        {"404", {false, 404, {}, "not found"}},
        {"500", {false, 500, {}, "server error"}},
        {"a time-out", {false, 0, {}, "timed out"}},
        {"a page that is no GIF", {true, 200, bytes("<html>sorry</html>"), {}}},
        {"a GIF cut short",
         {true,
          200,
          [] {
              // Half of a valid GIF keeps its header but cannot decode, so it must not be stored.
              auto g = gif();
              g.resize(g.size() / 2);
              return g;
          }(),
          {}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh queue of the three pictures for each answer.
        economy::InitGoodsPicPaths(c);
        ASSERT_TRUE(economy::GetAllGoods(c));
        const std::size_t before = http().calls.size();
        tick();
        ASSERT_EQ(http().calls.size(), before + 1);
        EXPECT_EQ(http().calls.back().url, "http://127.0.0.1/res/coin.gif");
        http().answer(r.result);
        tc.rt.advance(1);
        EXPECT_EQ(c.economy.g_GoodsPicArrived, 0);
        EXPECT_TRUE(c.economy.GoodsPicJobs[1].done);
        EXPECT_TRUE(pictureFiles().empty());
        EXPECT_FALSE(c.economy.Goods[1].picLoaded);
    }
}

// A failed job does not start the next request on the same step. The next tick does.
TEST_F(Pump, A404FinishesTheJobAndTheNextStartsOnTheNextTick) {
    tick();
    http().answer({false, 404, {}, "not found"});
    tc.rt.advance(1);
    EXPECT_TRUE(c.economy.GoodsPicJobs[1].done);
    EXPECT_FALSE(c.economy.Goods[1].picLoaded);
    tick();
    ASSERT_EQ(http().calls.size(), 2u);
    EXPECT_EQ(http().calls[1].url, "http://127.0.0.1/res/smoke.gif");
}

// A file that only starts like a GIF does not count as a loaded picture, so GetAllGoods queues it
// again. The download then overwrites it in place.
TEST_F(Pump, ABrokenPictureOnDiskIsFetchedAgainAndReplaced) {
    writePicture("coin.gif", bytes("GIF89a broken"));
    EXPECT_TRUE(economy::GetAllGoods(c));
    EXPECT_FALSE(c.economy.Goods[1].picLoaded);
    tick();
    http().succeed(gif(30, 30));
    tc.rt.advance(1);
    tick();
    EXPECT_TRUE(c.economy.Goods[1].picLoaded);
    EXPECT_EQ(c.economy.Goods[1].picture.width, 30);
    EXPECT_EQ(pictureFiles(), std::vector<std::string>{"coin.gif"});  // no temporary file left
}

// A link at a picture's name reads as no picture and is replaced by the downloaded one; what it
// points to is never written or created.
TEST_F(Pump, ALinkAtAPictureNameIsReplacedNotWrittenThrough) {
    // Two link targets are used: an existing GIF outside the picture folder, and a path that does
    // not exist. Neither may be read, written or created.
    const support::TempDir outsideFolder{"ravolt-outside"};
    const std::string kept = outsideFolder / "kept.gif", missing = outsideFolder / "made.gif";
    const std::vector<std::uint8_t> keptBytes = gif(20, 20);
    ASSERT_TRUE(platform::writeFile(kept, keptBytes.data(), keptBytes.size()));
    const std::string coin = base + "/res/coin.gif";
    for (const std::string& target : {kept, missing}) {
        SCOPED_TRACE(target);
        // On the second pass this removes the regular file the first pass stored, so the link can
        // be made again.
        std::filesystem::remove(coin);
        std::filesystem::create_symlink(target, coin);
        economy::InitGoodsPicPaths(c);
        ASSERT_TRUE(economy::GetAllGoods(c));
        EXPECT_FALSE(c.economy.Goods[1].picLoaded) << "the linked picture is not read";
        const std::size_t before = http().calls.size();
        tick();
        ASSERT_EQ(http().calls.size(), before + 1);
        EXPECT_EQ(http().calls.back().url, "http://127.0.0.1/res/coin.gif");
        http().succeed(gif(30, 30));
        tc.rt.advance(1);
        // symlink_status looks at the name itself, so this proves the link was replaced by a file,
        // not followed.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(coin)));
        EXPECT_EQ(platform::readFile(kept, platform::FileOrigin::Own), keptBytes)
            << "the target is untouched";
        EXPECT_FALSE(std::filesystem::exists(missing)) << "no file made outside";
        // This reads the stored file directly to check it is the downloaded 30-pixel picture.
        ASSERT_TRUE(economy::LoadGoodsPicture(c, c.economy.Goods[1]));
        EXPECT_EQ(c.economy.Goods[1].picture.width, 30);
        EXPECT_EQ(pictureFiles(), std::vector<std::string>{"coin.gif"});
    }
}

// The catalogue is reloaded without the coin item while the coin transfer is running. The answer
// is still stored, and the next tick starts the next job instead of stalling.
TEST_F(Pump, AStoredPictureOfAnItemThatLeftTheCatalogueStillMovesThePumpOn) {
    tick();
    ASSERT_TRUE(load(catalogue({Item{"3", "香烟", "d", "包", "smoke", "1", "0", "150"}})));
    http().succeed(gif());
    tc.rt.advance(1);
    tick();
    EXPECT_EQ(pictureFiles(), std::vector<std::string>{"coin.gif"});
    EXPECT_EQ(c.economy.g_GoodsPicArrived, -1);  // the next job runs
    EXPECT_EQ(http().calls.size(), 2u);
}

// Three 404s finish every job. Two more ticks let the pump find the queue empty and stop.
TEST_F(Pump, ALoadAfterTheQueueRanDryStartsThePumpAgain) {
    for (int k = 0; k < 3; ++k) {
        tick();
        http().answer({false, 404, {}, "not found"});
        tc.rt.advance(1);
    }
    tick();
    tick();
    EXPECT_FALSE(w().Timer1.Enabled());
    // Loading a catalogue with a missing picture turns the stopped timer back on. Its job is the
    // fourth request.
    ASSERT_TRUE(load(catalogue({Item{"9", "钥匙", "d", "把", "key", "1", "0", "1"}})));
    EXPECT_TRUE(w().Timer1.Enabled());
    tick();
    ASSERT_EQ(http().calls.size(), 4u);
    EXPECT_EQ(http().calls[3].url, "http://127.0.0.1/res/key.gif");
}

// With the double offline, a request cannot start, so the job is marked done at once with
// g_GoodsPicArrived 0. The remaining jobs fail the same way, and the pump stops within the
// following ticks.
TEST_F(Pump, ATransferThatCannotStartFinishesItsJob) {
    http().offline = true;
    tick();
    EXPECT_TRUE(c.economy.GoodsPicJobs[1].done);
    EXPECT_EQ(c.economy.g_GoodsPicArrived, 0);
    tick();
    tick();
    tick();
    tick();
    EXPECT_FALSE(w().Timer1.Enabled());
}

// Unloading cancels the running request but leaves its job undone and resets g_GoodsPicArrived to
// 0.
TEST_F(Pump, UnloadingTheWindowCancelsTheTransferAndKeepsTheJob) {
    tick();
    ASSERT_EQ(http().calls.size(), 1u);
    c.FrmGoods.unload();
    EXPECT_TRUE(http().calls[0].cancelled);
    EXPECT_FALSE(c.economy.GoodsPicJobs[1].done);
    EXPECT_EQ(c.economy.g_GoodsPicArrived, 0);
    // Loaded again, the window takes the job up again.
    c.FrmGoods();
    tick();
    ASSERT_EQ(http().calls.size(), 2u);
    EXPECT_EQ(http().calls[1].url, "http://127.0.0.1/res/coin.gif");
}

// The window is unloaded first, so its load after GetAllGoods sees an empty queue. The first tick
// then stops the timer without any request.
TEST_F(Pump, ACatalogueWithAllItsPicturesQueuesNothing) {
    c.FrmGoods.unload();
    for (const char* n : {"coin.gif", "smoke.gif", "jade.gif"}) writePicture(n, gif());
    economy::InitGoodsPicPaths(c);
    EXPECT_TRUE(economy::GetAllGoods(c));
    EXPECT_EQ(c.economy.GoodsPicJobCount, 0);
    c.FrmGoods();
    tick();
    EXPECT_FALSE(w().Timer1.Enabled());
    EXPECT_TRUE(http().calls.empty());
}

}  // namespace
}  // namespace economytest
