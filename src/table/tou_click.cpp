// A click on a seat's avatar: the chat box prepares a whisper to that player.
#include "app/client.h"
#include "chat/chat_input.h"
#include "table/main_window.h"

namespace table {

void Tou_Click(app::Client& client, int index) {
    chat::Tou_Click(client, index);
}

}  // namespace table
