#include "terminal.h"

namespace pc::detail {

std::unique_ptr<Presenter> make_terminal(Model&, std::string& error) {
    error = "the terminal presenter is not built yet; use PC_BACKEND=plain";
    return nullptr;
}

}  // namespace pc::detail
