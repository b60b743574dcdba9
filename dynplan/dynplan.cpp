// dynplan: divides 250 units among four recipients in steps of 50 by dynamic
// programming, printing every table of the solution, then the optimal plan
// and its gain.
//
// Amounts are counted in levels: level i stands for 50 * i units.

#include <pc/console.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kLevels = 6;   // 0, 50, ..., 250 units
constexpr int kStep = 50;    // units per level
constexpr int kTotal = 250;  // units to divide

using Row = std::int16_t[kLevels];
using Table = std::int16_t[kLevels][kLevels];

}  // namespace

int main() {
    // Gain of giving level i to recipient k + 1.
    const std::int16_t prirost[kLevels][4] = {
        {0, 0, 0, 0},
        {15, 12, 17, 13},
        {32, 30, 33, 31},
        {39, 38, 40, 37},
        {46, 45, 47, 44},
        {52, 54, 60, 63},
    };

    // Row a: level a available; column j: level j given at the stage. Cells
    // right of the diagonal are never computed and stay 0.
    std::int16_t sk_1[kLevels] = {};
    Table xk = {};
    Table sk = {};
    Table f3z4 = {};
    Table f2z3 = {};
    Table f1z2 = {};
    // Best gain of a row and the amount that reaches it; a candidate replaces
    // them only when strictly greater, so the smallest amount wins a tie.
    Row z3 = {};
    Row x3 = {};
    Row z2 = {};
    Row x2 = {};
    Row z1 = {};
    Row x1 = {};
    std::int16_t x_rez[4] = {};

    // Sums of 16-bit values are computed as int; every one of them (at most
    // 250) fits back into 16 bits.
    const auto narrow = [](int v) { return static_cast<std::int16_t>(v); };

    for (int a = 0; a < kLevels; ++a) {
        sk_1[a] = narrow(kStep * a);
        // Recipients 3 and 4 together: 4 takes what 3 leaves.
        for (int j = 0; j <= a; ++j) {
            xk[a][j] = narrow(kStep * j);
            sk[a][j] = narrow(sk_1[a] - xk[a][j]);
            f3z4[a][j] = narrow(prirost[j][2] + prirost[a - j][3]);
            if (f3z4[a][j] > z3[a]) {
                z3[a] = f3z4[a][j];
                x3[a] = xk[a][j];
            }
        }
        for (int j = 0; j <= a; ++j) {
            f2z3[a][j] = narrow(prirost[j][1] + z3[a - j]);
            if (f2z3[a][j] > z2[a]) {
                z2[a] = f2z3[a][j];
                x2[a] = xk[a][j];
            }
        }
        for (int j = 0; j <= a; ++j) {
            f1z2[a][j] = narrow(prirost[j][0] + z2[a - j]);
            if (f1z2[a][j] > z1[a]) {
                z1[a] = f1z2[a][j];
                x1[a] = xk[a][j];
            }
        }
    }

    // The plan, read forward from the whole amount.
    x_rez[0] = x1[kLevels - 1];
    const int l1 = kLevels - 1 - x_rez[0] / kStep;
    x_rez[1] = x2[l1];
    const int l2 = l1 - x_rez[1] / kStep;
    x_rez[2] = x3[l2];
    x_rez[3] = narrow(kTotal - (x_rez[0] + x_rez[1] + x_rez[2]));

    const auto print_row = [](const char* heading, const Row& row) {
        std::printf("%s", heading);
        for (const std::int16_t cell : row) std::printf("\t%d  ", cell);
    };
    const auto print_table = [](const char* heading, const Table& table) {
        std::printf("%s", heading);
        for (const Row& row : table) {
            std::printf("\n");
            for (const std::int16_t cell : row) std::printf("\t%d  ", cell);
        }
    };

    std::printf("Dinamicheskoe programmirovanie\n");
    print_row("\n\n\t\t\tS(k-1)\n", sk_1);
    print_table("\n\n\t\t\tX(k)\n", xk);
    print_table("\n\n\t\t\tS(k)\n", sk);
    print_table("\n\n\t\t\tf3(x3)+z4(S3)\n", f3z4);
    print_row("\n\n\t\t\tz3(S2)\n", z3);
    print_row("\n\n\t\t\tx3(S2)\n", x3);
    print_table("\n\n\t\t\tf2(x2)+z3(S2)\n", f2z3);
    print_row("\n\n\t\t\tz2(S1)\n", z2);
    print_row("\n\n\t\t\tx2(S1)\n", x2);
    print_table("\n\n\t\t\tf1(x1)+z2(S1)\n", f1z2);
    print_row("\n\n\t\t\tz1(S0)\n", z1);
    print_row("\n\n\t\t\tx1(S0)\n", x1);
    std::printf("\n\n\t\t\tx_rezult\n");
    for (int i = 1; i <= 4; ++i) std::printf("\tx%d = %d  ", i, x_rez[i - 1]);
    std::printf("\n\t\t\tMaximum = %d", z1[kLevels - 1]);

    pc::getch();
    return 0;
}
