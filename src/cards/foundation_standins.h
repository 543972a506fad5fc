// Private stand-ins for the shared helpers the card core calls (flag conversion, the card
// picture table and the picture loader). Same names and results as the shared ones, so that
// swapping them for the real helpers is a matter of includes.
#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"

namespace app {
class Client;
}

namespace cards::detail {

// How many times value can be halved while above 1: 1->0, 2->1, 4->2, 8->3; 0 and below 0.
int GetLog2(int value);
// 1 doubled n times; n of 0 or below gives 1.
int GetPow2(int n);
// The resource number, as text, of card picture code 0..63 at the current scale; "" for none.
std::string CardPicId(const app::Client& client, int code);
// Shows resource `number` of `type` on the image; 1 on success, 0 (image unchanged) otherwise.
int LoadResGif(app::Client& client, int number, std::string_view type, ui::Image& target);
int LoadGifImage(app::Client& client, int number, ui::Image& target);

}  // namespace cards::detail
