// Picture resources: the picture-id tables for the screen scale and the loaders that put a
// numbered resource on a control. Loading works from memory and accepts GIF (first frame),
// JPEG and BMP; anything else (the PNG sprite sheets, unknown data, a missing resource)
// fails silently and leaves the target as it was.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/client_fwd.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/picture.h"

namespace foundations {

// Fills the six picture-id tables from client.foundations.g_ScaleX: full-scale pictures at exactly
// 1.0, the reduced set otherwise.
void InitPicIds(app::Client& client);

// The picture of resource `number` of type `typeName` (type matched without regard to case);
// a null picture when there is none or its format is not GIF, JPEG or BMP.
ui::Picture LoadResGifPicture(app::Client& client, int number, std::string_view typeName);

// Any control with a picture: ui::Image, ui::PictureBox, ui::Form.
template <class T>
concept PictureTarget = requires(T& target, const ui::Picture& p) {
    target.setPicture(p);
};

// Shows the resource on the target: 1 on success, 0 on failure (target unchanged).
template <PictureTarget T>
std::int16_t LoadResGif(app::Client& client, int number, std::string_view typeName, T& target) {
    ui::Picture p = LoadResGifPicture(client, number, typeName);
    if (p.isNull())
        return 0;
    target.setPicture(p);
    return 1;
}

// The same, for callers that hold the target in a variable.
template <PictureTarget T>
std::int16_t LoadResGifTo(app::Client& client, int number, std::string_view typeName, T& target) {
    return LoadResGif(client, number, typeName, target);
}

// LoadResGif(number, "GIF", image); a failure leaves the image's old picture.
void LoadGifImage(app::Client& client, int number, ui::Image& image);

// The GIF picture whose number a picture-id table entry holds as decimal text: 1 when shown, 0
// when the entry is empty or not a number or the picture fails (the image keeps its picture).
std::int16_t LoadPicIdGif(app::Client& client, const std::string& id, ui::Image& image);

}  // namespace foundations
