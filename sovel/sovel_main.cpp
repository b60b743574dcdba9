/*
 * Hands control to Rabota and returns its exit status.
 */
#include "sovel.h"

int main() { return Rabota(); }
