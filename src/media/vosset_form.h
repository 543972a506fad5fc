// The sound settings window; its controls come with the sound settings.
#pragma once

#include "ui/form.h"

namespace media {

class VosSetForm : public ui::Form {
  public:
    explicit VosSetForm(ui::Desktop& desktop) : ui::Form(desktop, "VosSet") {}
};

}  // namespace media
