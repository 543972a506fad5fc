// The program's numbered pictures, built into the executable.
#pragma once

#include "ui/resources.h"

namespace resources {

// Adds every numbered picture to the store under the type "GIF" (the sprite sheets are PNG
// data and four pictures JPEG data under the same type, as the program expects).
void registerAll(ui::ResourceStore& store);

}  // namespace resources
