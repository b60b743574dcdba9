// poscols: reads a matrix of reals, prints it, counts its elements that are
// not negative and lists the columns that hold no negative element.

#include <pc/console.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::int16_t kMaxRows = 15;
constexpr std::int16_t kMaxCols = 10;

}  // namespace

int main() {
    std::int16_t l = 0;
    std::int16_t c = 0;
    // Cleared, so an element whose read fails holds 0.
    float a[kMaxRows][kMaxCols] = {};
    std::int16_t d[kMaxCols] = {};

    // Asks for a size until one in 1..max is typed. A line that holds no
    // number at the point of the read is dropped to its end, so the next
    // prompt waits for a new line instead of failing on the same characters
    // forever. False when the input has ended.
    const auto read_size = [](const char* prompt, std::int16_t max, std::int16_t& size) {
        do {
            pc::clrscr();
            std::printf("%s", prompt);
            const int got = std::scanf("%hd", &size);
            if (got == EOF) return false;
            if (got == 0) {
                int ch = 0;
                while ((ch = std::getchar()) != '\n' && ch != EOF) {
                }
            }
        } while (size < 1 || size > max);
        return true;
    };

    // Without input there is no matrix to work on.
    if (!read_size("\nInput size 0<L<=15 of your matrix: ", kMaxRows, l)) return 0;
    if (!read_size("\nInput size 0<C<=10 of your matrix: ", kMaxCols, c)) return 0;

    pc::clrscr();
    std::printf("Input you matrix[%d][%d]:\n", l, c);
    for (std::int16_t i = 0; i < l; ++i) {
        for (std::int16_t j = 0; j < c; ++j) {
            std::printf("Input a[%d][%d]", i + 1, j + 1);
            std::scanf("%f", &a[i][j]);
        }
    }

    std::printf("You matrix :\n");
    for (std::int16_t i = 0; i < l; ++i) {
        std::printf("\n\t");
        for (std::int16_t j = 0; j < c; ++j) std::printf("%10g", static_cast<double>(a[i][j]));
    }

    std::int16_t count_vect = 0;
    std::int16_t flag = 0;
    std::int16_t count_matrix = 0;
    for (std::int16_t i = 0; i < c; ++i) {
        flag = 0;
        for (std::int16_t j = 0; j < l; ++j) {
            if (a[j][i] < 0) {
                flag = 1;
                ++count_matrix;
            }
        }
        if (flag != 1) d[count_vect++] = static_cast<std::int16_t>(i + 1);
    }

    if (l * c - count_matrix == 0) {
        std::printf("\nВсе элементы матрицы отрицательны");
    } else {
        std::printf("\nОбщее кол-во полож. элементов в исходной матрице: %d", l * c - count_matrix);
    }

    if (count_vect == 0) {
        std::printf("\nИскомых столбцов не обнаружено. Размерность вектора d = 0");
    } else {
        std::printf("\nВектор d[%d] = ", count_vect);
        for (std::int16_t i = 0; i < count_vect; ++i) std::printf("    %d", d[i]);
    }

    std::printf("\nPress any key to exit");
    pc::getch();
    return 0;
}
