#include "chat/talk_form.h"

namespace chat {

Talk::Talk(ui::Desktop& desktop) : ui::Form(desktop, "Talk") {
    add(Text1);
}

}  // namespace chat
