/* privet.h - текст, который печатает privet.c */
#define PRIVET "Здравствуй, мир!"
