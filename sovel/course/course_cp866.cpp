// course_cp866 [--max-line N] IN OUT: writes the UTF-8 course file IN as the
// code page 866 file OUT, with the table the presenters show it through.
//
// It refuses, naming the line and the column: malformed UTF-8, a character
// with no code page 866 byte, one that becomes byte 0xFF (the try-out reads
// that byte as the end of the data), a control character other than the line
// feed (CR, tabs and the like would shift the fixed columns the tutor reads),
// a last line without its line feed (the tutor never reads it), and, with
// --max-line, a line longer than N characters. On a refusal OUT is left as
// it was.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/cp866.h"

namespace {

struct Refusal {
    std::size_t line = 0, column = 0;
    std::string what;
};

// The code page 866 bytes of `text`, or the first reason to refuse it.
std::optional<Refusal> convert(std::string_view text, std::size_t max_line, std::string& out) {
    std::size_t line = 1, column = 1, pos = 0;
    auto refuse = [&](std::string what) { return Refusal{line, column, std::move(what)}; };
    while (pos < text.size()) {
        auto code = pc::detail::next_utf8(text, pos);
        if (!code) return refuse("malformed UTF-8");
        if (*code == U'\n') {
            out += '\n';
            ++line;
            column = 1;
            continue;
        }
        if (*code < 0x20 || *code == 0x7F) return refuse("a control character");
        auto byte = pc::detail::unicode_to_cp866(*code);
        if (!byte) return refuse("a character that code page 866 does not have");
        if (*byte == 0xFF) return refuse("a character that becomes byte 0xFF, the try-out's end of data");
        if (max_line != 0 && column > max_line)
            return refuse("the line is longer than " + std::to_string(max_line) + " characters");
        out += static_cast<char>(*byte);
        ++column;
    }
    if (!text.empty() && text.back() != '\n') return refuse("the last line has no line feed");
    return std::nullopt;
}

int usage() {
    std::cerr << "usage: course_cp866 [--max-line N] IN OUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t max_line = 0;
    int arg = 1;
    if (argc == 5 && std::string_view(argv[1]) == "--max-line") {
        char* end = nullptr;
        max_line = std::strtoul(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || max_line == 0) return usage();
        arg = 3;
    } else if (argc != 3) {
        return usage();
    }
    const std::filesystem::path in = argv[arg], out = argv[arg + 1];

    std::ifstream source(in, std::ios::binary);
    if (!source) {
        std::cerr << in.string() << ": cannot be read\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(source), {}};
    std::string bytes;
    if (auto refusal = convert(text, max_line, bytes)) {
        std::cerr << in.string() << ':' << refusal->line << ':' << refusal->column << ": "
                  << refusal->what << '\n';
        return 1;
    }

    // Written beside OUT and renamed, so OUT is either the old file or the whole new one.
    std::error_code error;
    if (!out.parent_path().empty()) std::filesystem::create_directories(out.parent_path(), error);
    auto partial = out;
    partial += ".partial";
    {
        std::ofstream target(partial, std::ios::binary | std::ios::trunc);
        target << bytes;
        if (!target.flush()) {
            std::cerr << partial.string() << ": cannot be written\n";
            return 1;
        }
    }
    std::filesystem::rename(partial, out, error);
    if (error) {
        std::cerr << out.string() << ": " << error.message() << '\n';
        std::filesystem::remove(partial, error);
        return 1;
    }
    return 0;
}
