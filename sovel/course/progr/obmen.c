/* obmen.c - обмен значений двух переменных через указатели. */
#include <stdio.h>
#include "obmen.h"

int main(void)
{
    int x = 3, y = 8;

    printf("До обмена:    x = %d, y = %d\n", x, y);
    obmen(&x, &y);
    printf("После обмена: x = %d, y = %d\n", x, y);
    printf("Адрес x: %p, адрес y: %p\n", (void *)&x, (void *)&y);
    return 0;
}
