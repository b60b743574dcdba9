/* tablica.c - таблица умножения от 1 до n в рамке.
   Черту рамки рисует функция из ramka.h. */
#include <stdio.h>
  #include "ramka.h"

int main(void)
{
    int n, i, j;

    printf("Таблица умножения до какого числа (1-12)? ");
    if (scanf("%d", &n) != 1 || n < 1 || n > 12) {
        printf("Нужно целое число от 1 до 12.\n");
        return 1;
    }
    cherta(n);
    for (i = 1; i <= n; i++) {
        printf("|");
        for (j = 1; j <= n; j++)
            printf("%4d", i * j);
        printf(" |\n");
    }
    cherta(n);
    return 0;
}
