// The plain presenter, for pipes and files: text goes out as a UTF-8 stream
// without positions or colours; keys and lines come from standard input.
#pragma once

#include <memory>

#include "core/presenter.h"

namespace pc::detail {

std::unique_ptr<Presenter> make_plain();

}  // namespace pc::detail
