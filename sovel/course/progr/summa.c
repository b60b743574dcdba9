/* summa.c - читает два целых числа и печатает их сумму, разность,
   произведение, частное и остаток. Числа читает функция из vvod.h. */
#include <stdio.h>
#include <limits.h>
#include "vvod.h"

int main(void)
{
    int a = vvod_celogo("Первое число: ");
    int b = vvod_celogo("Второе число: ");

    printf("%d + %d = %d\n", a, b, a + b);
    printf("%d - %d = %d\n", a, b, a - b);
    printf("%d * %d = %d\n", a, b, a * b);
    if (b == 0)
        printf("На ноль делить нельзя!\n");
    else if (a == INT_MIN && b == -1)      /* частное больше INT_MAX */
        printf("%d / %d не помещается в int!\n", a, b);
    else
        printf("%d / %d = %d, остаток %d\n", a, b, a / b, a % b);
    return 0;
}
