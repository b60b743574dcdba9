/* vvod.h - ввод целого числа с подсказкой.
   Функция спрашивает снова, пока не введут число. */

static int vvod_celogo(const char *podskazka)
{
    int chislo;
    int c;

    for (;;) {
        printf("%s", podskazka);
        if (scanf("%d", &chislo) == 1)
            return chislo;
        if (feof(stdin)) {
            printf("\nВвод кончился, беру 0.\n");
            return 0;
        }
        /* Не число: пропускаем остаток строки и спрашиваем снова. */
        while ((c = getchar()) != '\n' && c != EOF)
            ;
        printf("Это не целое число. Ещё раз.\n");
    }
}
