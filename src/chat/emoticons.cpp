// The seats' emoticons stay 3 s (60 ticks of the main timer); leaving the table forgets them.
#include "app/client.h"
#include "chat/chat.h"

namespace chat {

void CountEmoticonTick(app::Client& c) {
    ++c.chat.DBQS_Num;
}

void ForgetEmoticons(app::Client& c) {
    c.chat.DBQS_flag = false;
    c.chat.DBQS_Num = 0;
    c.chat.DBQ_click_time = 0;
}

void ExpireSeatEmoticons(app::Client& c) {
    State& chat = c.chat;
    if (chat.DBQS_flag && chat.DBQS_Num >= 60) {
        ClearSeatEmoticons(c);
        chat.DBQS_flag = false;
        chat.DBQS_Num = 0;
    }
    if (chat.DBQS_Num >= 60)
        chat.DBQS_Num = 0;
}

bool SeatEmoticonsAtRest(const app::Client& c) {
    return !c.chat.DBQS_flag;
}

void ClearSeatEmoticons(app::Client& c) {
    c.MainForm().ucAni_BBQS.forEach([](int, media::ucAniGIF& face) { face.setAnimatedGIF({}); });
}

}  // namespace chat
