// The rules window; its controls come with the rules text.
#pragma once

#include "ui/form.h"

namespace table {

class RuleForm : public ui::Form {
  public:
    explicit RuleForm(ui::Desktop& desktop) : ui::Form(desktop, "rule") {}
};

}  // namespace table
