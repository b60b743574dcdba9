#include "tutor.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "ekran.h"
#include "file_tab.h"
#include "harness.h"
#include "inp_klaw.h"
#include "pc/console.h"
#include "sovel.h"

namespace fuzz::tutor {

const std::string& course_file(const std::string& name) {
    static std::map<std::string, std::string> files;
    auto [it, added] = files.try_emplace(name);
    if (added) {
        std::ifstream in(std::string(FUZZ_COURSE_DIR) + "/" + name, std::ios::binary);
        if (!in) fail("the installed course lacks " + name);
        it->second.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return it->second;
}

void install_data_files() {
    scratch::write(Sovel_txt, course_file(Sovel_txt));
    scratch::write(Sovel_ns_txt, course_file(Sovel_ns_txt));
}

namespace {

// The lesson file and the receiver the tutor keeps open. Closed at the end
// too: the leak checker sees the cookie of a text file still open at exit
// as lost (its fopencookie keeps it where the checker does not look).
void close_files() {
    if (LLL.LER) std::fclose(LLL.LER);
    if (F_PRIEMNIK) std::fclose(F_PRIEMNIK);
    LLL.LER = F_PRIEMNIK = nullptr;
}

}  // namespace

void reset() {
    static const bool closing_at_exit = std::atexit(close_files) == 0;
    (void)closing_at_exit;
    close_files();
    // The save level back at its start: a run that ended inside a message
    // left it raised (or lowered).
    const int level = MVK_statik('Z') - 1;
    MVK_statik('V');
    for (int l = level; l > 1; --l) MVK_statik('V');
    for (int l = level; l < 1; ++l) MVK_statik('Z');
    LLL = Sovel{};
    St = Stac{};
    EY = 25;
    Dlina_Buf = 24;
    Schag = 20;
    XX = 1;
    YY = EY;
    Zweta_Fon_Simv = 90;
    Kl_Yes_No = Regim = Help_K = 0;
    SS = 0;
    UU = 0;
    Kop(Oglawlen, "uroki/oglavl.txt");
    Kop(Textes, "uroki/");
    Kop(Progr_ist, "progr/");
    Kop(Progr_test, "test/");
    Kop(MAIN_test, "main_test.c");
    pc::textmode(pc::C80);
}

}  // namespace fuzz::tutor
