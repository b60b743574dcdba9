/* ramka.h - черта рамки для таблицы из n столбцов по 4 знака. */

static void cherta(int n)
{
    int k;

    printf("+");
    for (k = 0; k < 4 * n + 1; k++)
        printf("-");
    printf("+\n");
}
