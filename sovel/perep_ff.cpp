// Perep_FF: the main file written with its quoted includes rewritten to the
// generated names "bbb0." .. "bbb9." and an extension, and the included
// files copied under those names. Files are byte streams: every line keeps
// its own line end, and a byte 0xFF stands for the end of the data.

#include "perep_ff.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exper_code.h"
#include "pc/console.h"
#include "rasnoe_.h"
#include "sovel.h"

namespace {

constexpr int kMaxIncludes = 10;
constexpr std::size_t kMaxName = 80;      // what a name field Ni[k] holds
constexpr std::size_t kMaxExtension = 4;  // what fits the 9 characters of a generated name

// What the scan of one line found: an include directive in quotes (the
// positions of its two quotes, the name between them and the text after the
// name's first point), or not.
struct Directive {
    bool found = false;
    std::size_t open = 0;
    std::size_t close = 0;
    std::string name;
    std::string extension;
};

// The scan's states: 0 before "#", 1 before "i", 2 at "nclude", 3 before the
// opening quote, 4 in the name, 6 in its extension, 5 after the closing
// quote; negative stops.
Directive scan(std::string_view line) {
    Directive d;
    int s = 0;
    for (std::size_t j = 0; j < line.size() && s >= 0; ++j) {
        const char c = line[j];
        switch (s) {
            case 0: s = c == '#' ? 1 : c == ' ' ? 0 : -1; break;
            case 1: if (c == 'i') s = 2; break;
            case 2: s = line.substr(j, 6) == "nclude" ? 3 : -2; break;
            case 3: if (c == '"') { s = 4; d.open = j; } break;
            case 4:
            case 6:
                if (c == '"') {
                    s = 5;
                    d.close = j;
                    break;
                }
                d.name += c;
                if (s == 6) d.extension += c;
                if (c == '.') s = 6;
                break;
            case 5: if (c == '<') s = -3; break;
        }
    }
    d.found = s == 5;
    return d;
}

// The extension a generated name takes: the letters and digits the name's
// extension begins with, at most four. Anything else (a second point, a
// slash) would lead the copy out of the test folder or past its name field.
std::string cut_extension(const std::string& extension) {
    std::size_t n = 0;
    while (n < extension.size() && n < kMaxExtension && std::isalnum(static_cast<unsigned char>(extension[n])) != 0)
        ++n;
    return extension.substr(0, n);
}

// The folder of a path: up to and including its last "\" or "/".
std::string folder_of(const char* path) {
    const std::string p(path);
    const std::size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::FILE* open_to_read(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    return std::fopen(path.c_str(), "rb");
}

// Creates or empties path for writing, unless it is one of the files being read.
std::FILE* open_to_write(const std::string& path, const std::string& read1, const std::string& read2) {
    if (same_file(path, read1) || same_file(path, read2)) return nullptr;
    return std::fopen(path.c_str(), "wb");
}

void put(const std::string& text, std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace

Perep_FF::Perep_FF(const char* ist, const char* test) : N_podk(0), in_str{}, out_str{}, Ni{}, MM{} {
    for (int k = 0; k < kMaxIncludes; ++k) std::snprintf(MM[k], sizeof MM[k], "bbb%d.", k);
    Kop(in_str, ist);
    Kop(out_str, test);
}

void Perep_FF::Pogkluch() {
    std::FILE* in = open_to_read(in_str);
    if (in == nullptr) {
        pc::gotoxy(1, 25);
        std::printf("Файл для ЧТЕНИЯ открыть невозможно");
        pc::getch();
        pc::quit(1);
    }
    // Never the file being read: with the test folder equal to the program's,
    // emptying the main file would destroy the program.
    std::FILE* out = open_to_write(out_str, in_str, in_str);
    if (out == nullptr) {
        std::fclose(in);
        std::printf("Файл для ЗАПИСИ открыть невозможно\n");
        pc::getch();
        pc::quit(1);
    }

    std::string line;
    while (Read_Str(in, line) == 1) {
        const Directive d = scan(line);
        // Past the tenth directive, or with a name longer than its field, the
        // line stays as it is and nothing is copied for it.
        if (d.found && N_podk < kMaxIncludes && d.name.size() <= kMaxName) {
            if (!d.name.empty()) {
                std::snprintf(MM[N_podk], sizeof MM[N_podk], "bbb%d.%s", N_podk, cut_extension(d.extension).c_str());
                Kop(Ni[N_podk], d.name);
            }
            line = line.substr(0, d.open + 1) + MM[N_podk] + line.substr(d.close);
            ++N_podk;
        }
        put(line, out);
    }
    put(line, out);   // the text after the last line end
    std::fclose(in);
    std::fclose(out);
}

void Perep_FF::Perepis_F_F() {
    const std::string folder = folder_of(in_str);
    for (int k = N_podk - 1; k >= 0; --k) {
        const std::string from = folder + Ni[k];
        std::FILE* in = open_to_read(from);
        if (in == nullptr) {
            Soob("НЕТ_incl", 1, 1, 4300);
            return;
        }
        std::FILE* out = open_to_write(std::string(Progr_test) + MM[k], from, in_str);
        if (out == nullptr) {
            std::fclose(in);
            Soob("НЕ_Запис", 1, 1, 4300);
            return;
        }
        for (int c = std::getc(in); c != EOF; c = std::getc(in))
            if (c != End_of_data) std::fputc(c, out);
        std::fclose(in);
        std::fclose(out);
    }
}
