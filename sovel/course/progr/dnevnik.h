/* dnevnik.h - имя файла дневника */
#define IMJA_FAJLA "dnevnik.txt"
