/* konst.h - постоянные программы krug.c */
#define PI 3.14159265358979
