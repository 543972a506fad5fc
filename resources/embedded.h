// The program's numbered pictures, built into the executable.
#pragma once

#include "ui/resources.h"

namespace resources {

// The type of the main window's own pictures (resources/design.tsv), numbered apart from the
// program's pictures.
inline constexpr const char* kDesignType = "DESIGN";

// Adds every numbered picture to the store under the type "GIF" (the sprite sheets are PNG
// data and four pictures JPEG data under the same type, as the program expects), and the main
// window's own pictures under kDesignType.
void registerAll(ui::ResourceStore& store);

}  // namespace resources
