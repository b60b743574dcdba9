/* slova.c - читает строку и печатает её слова в обратном порядке.
   Слова ищет функция из slova.h. */
#include <stdio.h>
#include <string.h>
#include "slova.h"

int main(void)
{
    char stroka[200];
    char *slova[MAKS_SLOV];
    int n, i;

    printf("Введите строку: ");
    if (fgets(stroka, sizeof stroka, stdin) == NULL)
        return 1;
    stroka[strcspn(stroka, "\n")] = '\0';

    n = razbit_na_slova(stroka, slova);
    printf("Слов: %d\n", n);
    for (i = n - 1; i >= 0; i--)
        printf("%s%s", slova[i], i > 0 ? " " : "\n");
    return 0;
}
