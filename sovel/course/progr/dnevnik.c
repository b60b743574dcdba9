/* dnevnik.c - дописывает строку в файл dnevnik.txt и печатает
   весь файл. Имя файла - в dnevnik.h. */
#include <stdio.h>
#include <string.h>
#include "dnevnik.h"

int main(void)
{
    char stroka[200];
    FILE *f;
    int nomer = 0;

    printf("Что записать в дневник? ");
    if (fgets(stroka, sizeof stroka, stdin) == NULL)
        return 1;
    /* Mode "a" creates a missing file and writes at its end, so earlier entries stay. */
    f = fopen(IMJA_FAJLA, "a");
    if (f == NULL) {
        printf("Не могу открыть %s для записи.\n", IMJA_FAJLA);
        return 1;
    }
    fputs(stroka, f);
    /* Closing flushes the buffered entry, so the listing read below includes it. */
    fclose(f);

    f = fopen(IMJA_FAJLA, "r");
    if (f == NULL) {
        printf("Не могу открыть %s для чтения.\n", IMJA_FAJLA);
        return 1;
    }
    printf("В дневнике:\n");
    /* fgets keeps the line feed it reads, so the format adds none; numbering starts at 1. */
    while (fgets(stroka, sizeof stroka, f) != NULL)
        printf("%3d: %s", ++nomer, stroka);
    fclose(f);
    return 0;
}
