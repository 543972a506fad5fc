// The treasure-chest countdown after a hand: the player picks a chest in time, or one is
// opened for them.
#include "app/client.h"
#include "economy/props.h"

namespace economy {

namespace {

// The own seat has no chest to choose: no chip score and no second info text.
bool ownSeatHasNoChest(const State& e) {
    return e.PropChipScore[0] <= 0 && e.PropScoreInfo[0][1].empty();
}

}  // namespace

void ChestCountdown(app::Client& c) {
    State& e = c.economy;
    if (!e.g_bBaoCountdown)
        return;
    // Only whole seconds count: until the first one the first prompt stays.
    if (++e.g_BaoTicks < 20)
        return;
    e.g_BaoTicks = 0;
    --e.g_BaoSeconds;
    const std::string seconds = std::to_string(e.g_BaoSeconds);
    if (e.g_bPropClicked) {
        e.g_bBaoCountdown = false;
    } else if (ownSeatHasNoChest(e)) {
        ShowChestText(c, "请等待玩家打开宝箱\r\n" + seconds);
        if (e.g_BaoSeconds <= 2) {
            e.g_bBaoCountdown = false;
            UseProp(c, -1);
        }
    } else {
        ShowChestText(c, "请选择一个宝箱打开\r\n" + seconds);
        if (e.g_BaoSeconds <= 0) {
            e.g_bBaoCountdown = false;
            UseProp(c, RandomChest(c.svc.random.next()));
        }
    }
}

}  // namespace economy
