/* privet.c - первая программа: печатает приветствие.
   Текст приветствия лежит в своём файле privet.h. */
#include <stdio.h>
#include "privet.h"

int main(void)
{
    printf("%s\n", PRIVET);
    printf("Это моя первая программа на Си.\n");
    return 0;
}
