#include "window.h"

namespace pc::detail {

std::unique_ptr<Presenter> make_window(Model&, std::string& error) {
    error = "the window presenter is not built yet; use PC_BACKEND=plain";
    return nullptr;
}

}  // namespace pc::detail
