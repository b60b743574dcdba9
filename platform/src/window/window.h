// The window presenter: the whole program in an SDL2 window, with sound.
#pragma once

#include <memory>
#include <string>

#include "core/presenter.h"

namespace pc::detail {

// nullptr with `error` when no display can be reached.
std::unique_ptr<Presenter> make_window(Model& model, std::string& error);

}  // namespace pc::detail
