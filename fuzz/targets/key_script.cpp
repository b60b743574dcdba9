// The headless presenter's key script parser on any text.
#include "harness.h"
#include "headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = pc::detail::parse_key_script(text);
    if (!result.error.empty()) return 0;
    // A snap name becomes a file name in the dump folder: never a path.
    for (const auto& item : result.script.items) {
        if (item.kind != pc::detail::ScriptItem::Kind::Snap) continue;
        if (item.name.empty() || item.name[0] == '.' || item.name.find('/') != std::string::npos)
            fuzz::fail("snap name accepted that is no plain file name: " + item.name);
    }
    return 0;
}
