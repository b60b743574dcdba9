"""resline's menu as it stands on the screen, for the tests of the program and
of the presenters that show it."""

MENU_ROWS = [  # rows 9 to 15
    "               ╔════════════════════════════════════════════════╗",
    "               ║  Zapusk upravliaushei EVM               1      ║",
    "               ║  Graphic Uypr(Upz)                      2      ║",
    "               ║  Exit                                   3      ║",
    "               ║  About                                  4      ║",
    "               ╚════════════════════════════════════════════════╝",
    "                 Vvedite nomer operacii────────────────────> ",
]
MENU_FIRST_ROW = 9
