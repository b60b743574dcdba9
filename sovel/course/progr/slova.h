/* slova.h - разбивка строки на слова.
   Пробелы между словами заменяются нулевыми знаками '\0', а в массив
   slova кладутся указатели на начала слов, не больше MAKS_SLOV. */
#define MAKS_SLOV 50

static int razbit_na_slova(char *s, char *slova[])
{
    int n = 0;

    while (*s != '\0' && n < MAKS_SLOV) {
        while (*s == ' ')
            *s++ = '\0';
        if (*s == '\0')
            break;
        slova[n++] = s;
        while (*s != ' ' && *s != '\0')
            s++;
        if (*s == ' ')                     /* конец слова */
            *s++ = '\0';
    }
    return n;
}
