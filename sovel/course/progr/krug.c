/* krug.c - длина окружности и площадь круга по радиусу.
   Число пи - в konst.h, объявления функций - в formuly.h,
   сами функции - в formuly.c. */
#include <stdio.h>
#include "konst.h"
#include "formuly.h"
#include "formuly.c"

int main(void)
{
    double r;

    printf("Радиус круга: ");
    if (scanf("%lf", &r) != 1 || r < 0) {
        printf("Радиус - число не меньше нуля.\n");
        return 1;
    }
    printf("Длина окружности: %.3f\n", dlina_okruzhnosti(r));
    printf("Площадь круга:    %.3f\n", ploshad_kruga(r));
    return 0;
}
