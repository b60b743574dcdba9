// numarr: echoes preset and typed numbers, then reads a two-dimensional
// integer array and prints it element by element and as a table.

#include <pc/console.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// The array's capacity in rows and in columns.
constexpr std::int16_t kMaxSize = 10;

}  // namespace

int main() {
    // Cleared, so an element whose read fails shows 0.
    std::int16_t cot_vot[kMaxSize][kMaxSize] = {};

    pc::clrscr();

    std::int16_t vs = 3;
    std::int16_t vr = 2;
    float on = 123.345f;
    float ne = 654.89f;
    float tv = 34.765f;
    const auto echo = [&] {
        std::printf("\nВаши введенные числа");
        std::printf("\n%d", vs);
        std::printf("\n%d", vr);
        std::printf("\n%g", static_cast<double>(on));
        std::printf("\n%g", static_cast<double>(ne));
        std::printf("\n%g", static_cast<double>(tv));
    };
    echo();

    // A read that fails leaves its variable as it was.
    std::printf("\nВведите два целых числа\n");
    std::scanf("%hd", &vs);
    std::scanf("%hd", &vr);
    std::printf("\nВведите три числа с плав. точкой\n");
    std::scanf("%g", &on);
    std::scanf("%g", &ne);
    std::scanf("%g", &tv);
    echo();

    std::printf("\nВведите два целых числа-размерность массива\n");
    std::scanf("%hd", &vs);
    std::scanf("%hd", &vr);
    // Dimensions above the array's capacity are cut to 10, and the user is
    // told which were cut: a 12 x 3 entry reads and prints 10 x 3 elements. A
    // count of 0 or less gives no elements and is not named.
    const bool rows_cut = vs > kMaxSize;
    const bool columns_cut = vr > kMaxSize;
    vs = std::min(vs, kMaxSize);
    vr = std::min(vr, kMaxSize);
    if (rows_cut && columns_cut)
        std::printf("\nМассив не больше 10 x 10: размерность %d x %d", vs, vr);
    else if (rows_cut)
        std::printf("\nМассив не больше 10 x 10: строк %d", vs);
    else if (columns_cut)
        std::printf("\nМассив не больше 10 x 10: столбцов %d", vr);

    for (std::int16_t i = 0; i < vs; ++i) {
        for (std::int16_t j = 0; j < vr; ++j) {
            std::printf("\nвведите элемент массива mas[%d][%d]", i + 1, j + 1);
            std::scanf("%hd", &cot_vot[i][j]);
        }
    }

    for (std::int16_t a = 0; a < vs; ++a) {
        for (std::int16_t b = 0; b < vr; ++b) {
            std::printf("\n mas[%d][%d] = %d", a + 1, b + 1, cot_vot[a][b]);
        }
    }

    std::printf("\nYou massive!");
    for (std::int16_t c = 0; c < vs; ++c) {
        std::printf("\n");
        for (std::int16_t d = 0; d < vr; ++d) std::printf("\t %d", cot_vot[c][d]);
    }

    pc::getch();
    return 0;
}
