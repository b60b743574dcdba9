// Runs one operation of FILE_TAB, the try-out or the song player in the
// folder it is started in, for the scenario tests:
//
//   tables_driver show LABEL FILE                 W_Tabl_
//   tables_driver message LABEL FILE P T D [G]    Soob_W_Tabl_, the result into result.txt
//   tables_driver gather RECEIVER FILE LABEL ...  F_Tabl_ for each triple
//   tables_driver line LABEL FILE                 Str_FORM, the line into result.txt
//   tables_driver open PATH R ERR                 Open_file, then what it reads into result.txt
//   tables_driver song FILE KEY [read]            Pesnja (KEY a code page 866 byte in hex, or a
//                                                 character), then the key read into result.txt
//   tables_driver tryout IST NAME TEST MAIN       Exper_Code with these parameters
//
// Each starts on a patterned screen and ends with status 0 after its
// operation, unless the operation ends the program itself.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "exper_code.h"
#include "file_tab.h"
#include "pc/console.h"
#include "sound_.h"
#include "sovel.h"
#include "str_zif.h"

namespace {

// Every cell its own character and colour, so that a test sees what a table
// covers and what it leaves.
void patterned_screen() {
    std::uint8_t* cells = pc::video_memory();
    for (int cell = 0; cell < 80 * 25; ++cell) {
        cells[cell * 2] = static_cast<std::uint8_t>('a' + cell % 26);
        cells[cell * 2 + 1] = static_cast<std::uint8_t>(0x10 + cell / 80 % 6);
    }
}

void save_result(const char* text, std::size_t n) {
    std::FILE* out = std::fopen("result.txt", "wb");
    std::fwrite(text, 1, n, out);
    std::fclose(out);
}

void copy_to(char (&field)[81], const char* value) { std::snprintf(field, sizeof field, "%s", value); }

int usage() {
    std::fputs("tables_driver: unknown case or wrong arguments\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view what = argv[1];
    patterned_screen();
    if (what == "show" && argc == 4) {
        W_Tabl_(argv[2], argv[3]);
    } else if (what == "message" && (argc == 7 || argc == 8)) {
        const int key = Soob_W_Tabl_(argv[2], argv[3], static_cast<std::int16_t>(std::atoi(argv[4])),
                                     static_cast<std::int16_t>(std::atoi(argv[5])),
                                     static_cast<std::int16_t>(std::atoi(argv[6])), argc == 8 ? argv[7][0] : 'N');
        char text[16];
        save_result(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%d", key)));
    } else if (what == "gather" && argc >= 5 && (argc - 2) % 3 == 0) {
        char c[80];
        for (int k = 2; k < argc; k += 3) F_Tabl_(argv[k], argv[k + 1], argv[k + 2], c);
        std::fflush(F_PRIEMNIK);
    } else if (what == "line" && argc == 4) {
        char sts[80];
        Str_FORM(argv[2], argv[3], sts);
        save_result(sts, std::strlen(sts));
    } else if (what == "open" && argc == 5) {
        std::FILE* f = Open_file(argv[2], argv[3][0], static_cast<std::int16_t>(std::atoi(argv[4])));
        char text[4096];
        std::size_t n = static_cast<std::size_t>(std::snprintf(text, sizeof text, "END=%d file=%d\n", END, f != nullptr));
        if (f != nullptr) {
            n += std::fread(text + n, 1, sizeof text - n, f);
            std::rewind(f);
            n += std::fread(text + n, 1, sizeof text - n, f);   // the same again after a rewind
            std::fclose(f);
        }
        save_result(text, n);
    } else if (what == "song" && (argc == 4 || argc == 5)) {
        const char* key = argv[3];
        Pesnja(argv[2], std::strlen(key) > 2 ? static_cast<char>(std::strtol(key, nullptr, 16)) : key[0]);
        if (argc == 5) {   // the key left for the caller
            char text[16];
            save_result(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%d", pc::getch())));
        }
    } else if (what == "tryout" && argc == 6) {
        copy_to(Progr_ist, argv[2]);
        copy_to(LLL.S_File, argv[3]);
        copy_to(Progr_test, argv[4]);
        copy_to(MAIN_test, argv[5]);
        Exper_Code();
    } else {
        return usage();
    }
    return 0;
}
