// Runs the reader from a state a key script can't reach on its own. The case
// "failed-return": the place recorded before the contents file is in a lesson
// file that has gone (start line 5, bar row 3).
#include <cstdio>
#include <cstring>

#include "sovel.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "failed-return") != 0) {
        std::fprintf(stderr, "usage: reader_driver failed-return\n");
        return 2;
    }
    Start();
    St.Schreibe_Stac("texts/gone.txt", 0);
    YY = 3;
    St.Schreibe_Stac(Oglawlen, 5);
    YY = EY;
    UR(1, 0);
    Cikl_Klaw();
    return 0;
}
