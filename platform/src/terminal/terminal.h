// The terminal presenter: ncursesw, full screen, the cells in their colours,
// keys decoded into keyboard codes; the graphics screen in a window.
#pragma once

#include <memory>
#include <string>

#include "core/presenter.h"

namespace pc::detail {

// nullptr with `error` when the terminal can't be used (unknown TERM...).
std::unique_ptr<Presenter> make_terminal(Model& model, std::string& error);

}  // namespace pc::detail
