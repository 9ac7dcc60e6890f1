# Every outside library the project uses, found once for all targets.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# Self-voicing: the desktop's speech service, through its client library.
pkg_check_modules(SPEECHD REQUIRED IMPORTED_TARGET speech-dispatcher)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
find_package(JPEG REQUIRED)
find_package(OpenGL REQUIRED)

# Debian's libimgui-dev ships a static library with the SDL2 and OpenGL3
# back ends but no CMake package.
find_library(IMGUI_LIBRARY imgui REQUIRED)
# Its font atlas calls stb_truetype and stb_rect_pack from Debian's libstb.
find_library(STB_LIBRARY stb REQUIRED)
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
add_library(tallow_imgui INTERFACE)
target_include_directories(tallow_imgui INTERFACE ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(tallow_imgui INTERFACE ${IMGUI_LIBRARY} ${STB_LIBRARY} PkgConfig::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})

if(TALLOW_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TALLOW_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
