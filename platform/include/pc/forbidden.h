// Included ahead of every program source. Programs reach the screen, the
// keyboard and the speaker only through the platform; a program that includes
// ncurses or SDL fails to compile here, at the first use of these names.
#pragma once

#pragma GCC poison initscr newterm endwin SDL_Init SDL_InitSubSystem SDL_CreateWindow SDL_OpenAudioDevice
