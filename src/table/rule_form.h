// The rules window: the title and the text of rule.ini from the program folder.
#pragma once

#include "ui/control.h"
#include "ui/form.h"

namespace table {

class RuleForm : public ui::Form {
  public:
    explicit RuleForm(ui::Desktop& desktop);

    ui::Label Label1{"Label1"};  // the title
    ui::Label Label2{"Label2"};  // the rules text, wrapped, not scrolled
};

}  // namespace table
