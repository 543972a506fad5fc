// The chat history window.
#pragma once

#include "ui/form.h"

namespace chat {

class Talk : public ui::Form {
  public:
    explicit Talk(ui::Desktop& desktop);
    ui::ListBox Text1{"Text1"};  // chat and system lines, newest last
};

}  // namespace chat
