/* obmen.h - функция получает адреса двух чисел и меняет числа местами. */

static void obmen(int *a, int *b)
{
    int t = *a;

    *a = *b;
    *b = t;
}
