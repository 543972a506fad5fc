// The reconnect window: never shown, it hosts the timers that drive a reconnection.
#pragma once

#include "app/client_fwd.h"
#include "platform/runtime.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace protocol {

class ReconnectForm : public ui::Form {
  public:
    ReconnectForm(ui::Desktop& desktop, platform::Runtime& rt);

    ui::Label lbReconnect{"lbReconnect"};
    ui::Label lbTime{"lbTime"};
    ui::Image pbReconnect{"pbReconnect"};
    ui::Image pbCancel{"pbCancel"};
    ui::Timer TimerReconnect;
    ui::Timer TimerCount;
};

void frmReconnect_Form_Load(app::Client& c, ReconnectForm& f);
void frmReconnect_TimerReconnect_Timer(app::Client& c);
void frmReconnect_TimerCount_Timer(app::Client& c);
// The window goes, with its timers (the program's end).
void UnloadReconnectWindow(app::Client& c);

}  // namespace protocol
