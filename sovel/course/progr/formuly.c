/* formuly.c - формулы круга. Число PI берётся из konst.h,
   который подключают раньше этого файла. */

double dlina_okruzhnosti(double r)
{
    return 2 * PI * r;
}

double ploshad_kruga(double r)
{
    return PI * r * r;
}
