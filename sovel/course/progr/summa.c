/* summa.c - читает два целых числа и печатает их сумму, разность,
   произведение, частное и остаток. Числа читает функция из vvod.h. */
#include <stdio.h>
#include "vvod.h"

int main(void)
{
    int a = vvod_celogo("Первое число: ");
    int b = vvod_celogo("Второе число: ");

    printf("%d + %d = %d\n", a, b, a + b);
    printf("%d - %d = %d\n", a, b, a - b);
    printf("%d * %d = %d\n", a, b, a * b);
    if (b != 0)
        printf("%d / %d = %d, остаток %d\n", a, b, a / b, a % b);
    else
        printf("На ноль делить нельзя!\n");
    return 0;
}
