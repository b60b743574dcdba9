/* formuly.h - объявления (прототипы) функций из formuly.c */
double dlina_okruzhnosti(double r);
double ploshad_kruga(double r);
