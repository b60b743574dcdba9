// The headless presenter: keys from a script, virtual time, dumps on request.
#pragma once

#include <memory>
#include <string>

#include "core/presenter.h"

namespace pc::detail {

// Reads PC_KEYS / PC_KEYS_FILE and PC_DUMP_DIR; nullptr with `error` set when
// the script can't be read or is malformed.
std::unique_ptr<Presenter> make_headless(Model& model, std::string& error);

}  // namespace pc::detail
