// Points the C library's stdin and stdout, and the C++ standard streams, at the
// virtual console: unbuffered output at the cursor, input a line at a time.
#pragma once

namespace pc::detail {

void install_std_streams();

}  // namespace pc::detail
