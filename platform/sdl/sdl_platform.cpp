// The window platform: SDL2 window, OpenGL picture, Dear ImGui menus.
