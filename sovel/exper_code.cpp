// The action of a program link: the try-out copy of an example program.

#include "exper_code.h"

#include <string>

#include "file_tab.h"
#include "sovel.h"

int Read_Str(std::FILE* in, std::string& pf) {
    pf.clear();
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
        if (c == End_of_data) return 0;
        pf += static_cast<char>(c);
        if (c == '\n') return 1;
        if (c == '\r') {
            const int next = std::getc(in);
            if (next == '\n') pf += '\n';
            else if (next != EOF) std::ungetc(next, in);
            return 1;
        }
    }
    return 0;
}

void Exper_Code() {
    Soob("Эксп_ПрФ", 1, 1, 700);
    const std::string source = Path_of(Progr_ist, LLL.S_File);
    std::FILE* in = Open_text(source.c_str(), 'r');
    if (in == nullptr) {
        Soob("НЕТ_ЭтПр", 1, 10, 1500);
        return;
    }
    // A main file path too long for the design can't be written: Pogkluch says so.
    Perep_FF copy(source.c_str(), Path_of(Progr_test, MAIN_test).c_str());
    copy.Pogkluch();
    copy.Perepis_F_F();
    std::fclose(in);
}
